// The project stream: the settings lines, the identification line, the
// window keywords and the nested blocks, written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "animation/AnimGlobals.h"
#include "app/cameras/TorvaCameraManager.h"
#include "core/AFileIO.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "materials/ImageMap.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/SceneText.h"
#include "tests/app/SceneManagerTestSupport.h"
#include "tests/core/ScratchFolder.h"

using namespace apptest;
using Strings = std::vector<std::string>;
using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;

namespace {

// Checks that the text a scene manager writes for a project or for the preferences can be read
// back, and what single lines do to the state they land in. The usual path is to change settings,
// write them with stateText, put a fresh manager in place, read the text from memory or through a
// file, and compare the second text or the values. That state is spread over the manager, its
// renderer and scene, the application's preferences, text and camera managers, and some statics.
// One test cuts the text short and predicts each status with a small line parser of its own.
class SceneFileTest : public SceneManagerTest {
 protected:
  AnimGlobals* timing() { return dynamic_cast<AnimGlobals*>(manager->scene->getAnimGlobals()); }

  // Settings that differ from every default, so that a line that is not
  // written or not read shows in the text read back.
  void changeEverySetting() {
    TorvaRenderer& r = *manager->GetRenderer();
    r.SetRenderSize(720, 486);
    r.SetRenderResolution(2);
    r.SetRenderMethod(2);
    r.SetRenderWhat(3);
    r.SetRenderFields(2);
    r.SetPixelAspect(4);
    r.SetRenderDPI(150);
    r.SetAntialiasLevel(9);
    r.SetAlphaCheckersOn(true);
    r.SetRenderTitleSafe(true);
    r.SetRender4x3Inside16x9(true);
    r.SetUseAlphaMask(false);
    r.SetRenderShadows(false);
    r.SetShowPaths(true);
    r.SetPathDisplayType(2);
    r.SetBGColor(Color(0.25f, 0.5f, 0.75f, 0));
    r.SetCompositeBackgroundMedia(true);
    // A failed ASSERT returns from this helper alone, which is why the helper must return void.
    // The calling test goes on with the settings made so far.
    ASSERT_NE(timing(), nullptr);
    timing()->setMotionBlurPasses(6);
    timing()->setMotionBlurShutter(90);
    TorvaPrefs& p = app.prefs;
    p.SetDefaultGroup(3);
    p.SetShadowQuality(1024);
    p.SetDuplicationOffset({10, 20, 30});
    p.SetGroundPlane(false, -12);
    p.SetNumUndos(9);
    p.SetAdvancedGLLighting(true);
    p.HighQualityGLTextures = true;
    p.HideGLRenderWindows = false;
    p.ShowTexturesECW = true;
    p.RetainTexturesBetweenRenders = true;
    p.RealtimeSliders = false;
    p.SetHardShadingAngle(33.5);
    manager->SetOptionsWindowInfo(30, 60, 800, 600);
    manager->SetAnimWindowInfo(40, 700, 900, 200);
    manager->SetIsAnimAdvanced(true);
    app.textManager.SetTextDialogPos(100, 120);
    app.textManager.SetTextDialogSize(400, 300);
    // The quotes inside the name make the writer escape them and the reader undo the escapes; a
    // plain name would not show a mistake in either.
    app.textManager.SetLastFontUsed("Say \"Hi\" Bold");
    new MaterialX(manager->scene, "gold");
    manager->scene->saveAll = true;  // written although nothing uses it
    TorvaCameraManager& cameras = *app.GetCameraManager();
    // These two come on top of the current view, so the text read back must give three views, with
    // these at indices 1 and 2 in the order they are made here.
    cameras.CreateView("Front")->eye = {1, 2, 3};
    cameras.CreateView("Top")->distance = 250;
    AFileSpec plate("/plates/plate.jpg", 0, 0);
    manager->SetBGMedia(&plate, nullptr);
  }

  // Reads a project text from a file, as a load does; the reading loop's status.
  int readThroughFile(const std::string& text) {
    // Each call overwrites the same file, so the cut-off test can come through here many times
    // without filling the folder.
    writeFile(scratch / "project.qra", text);
    AFileSpec location((scratch / "project.qra").c_str(), 0, 0);
    AFileIO io(manager, false);
    // -100 lies apart from the statuses the tests expect of a read (0, -1 and -2), so a file that
    // could not be opened cannot pass for a read that failed as expected.
    if (io.openInput(&location) != 0) return -100;
    return io.processCommands();
  }

  // A fresh manager (its scene empty) and preferences in their defaults.
  TorvaSceneManager* freshManager() {
    // Preferences, dialog place and camera views belong to the application, not to the manager. If
    // they were left as they are, a setting whose line was never read would still hold its old
    // value, and the round trip would pass all the same.
    app.prefs = TorvaPrefs();
    app.textManager.ResetDialogPlace();
    app.GetCameraManager()->ClearScene();
    manager = new TorvaSceneManager;
    app.AdoptSceneManager(manager);
    // The scene has to be there before anything is read: with a null scene a "begin SceneX" line
    // fails with -1.
    manager->scene = new SceneX("project");
    return manager;
  }

  ScratchFolder scratch;
};

// The second text is compared with the first as a whole, so a line that is lost, changed or moved
// on either way shows up. Comparing texts alone would miss a writer and a reader that agree on the
// wrong place for a value, hence the checks on single values at the end.
TEST_F(SceneFileTest, AProjectReadAndWrittenAgainGivesTheSameText) {
  changeEverySetting();
  const std::string first = stateText(*manager, false);
  ASSERT_EQ(lines(first).front(), "Version \"Orbixandrel Mac-Qam Scene Format 4.0\"");

  freshManager();
  ASSERT_EQ(read(first), 0);
  // The flag belongs to the scene object, and this is a new one. Without it the unused "gold"
  // material would be missing from the second text although it was read.
  manager->scene->saveAll = true;
  EXPECT_EQ(stateText(*manager, false), first);
  // A few values checked where they land, not only through the writer.
  EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 2);
  EXPECT_FALSE(manager->GetRenderer()->GetRenderShadows());
  // The shadow setting is held twice, as the renderer's own value and as a bit in its parameters,
  // and the read must bring both into step. The shadow map size below comes from the ShadowQuality
  // preference.
  EXPECT_EQ(manager->GetRenderer()->GetRenderParams().flags & RenderParams::kShadows, 0);
  EXPECT_EQ(manager->GetRenderer()->GetRenderParams().shadowMapSize, 1024);
  EXPECT_EQ(app.prefs.GetNumUndos(), 9);
  // The angle and the slider setting were made through the preferences but take effect in statics
  // of other classes, so the read has to carry them that far.
  EXPECT_DOUBLE_EQ(Object::getDefaultHardShadingAngle(), 33.5);
  EXPECT_FALSE(qrEvent::m_RealtimeSliders);
  EXPECT_STREQ(app.textManager.GetLastFontUsed(), "Say \"Hi\" Bold");
  EXPECT_EQ(timing()->getMotionBlurPasses(), 6);
  // The background map comes with the scene block and keeps its image's alpha.
  ASSERT_NE(manager->GetBGMedia(), nullptr);
  EXPECT_TRUE(manager->GetBGMedia()->premultiplied);
  const TorvaCameraManager& cameras = *app.GetCameraManager();
  ASSERT_EQ(cameras.GetViewCount(), 3);
  EXPECT_STREQ(cameras.GetView(0)->name, TorvaCameraManager::kCurrentViewName);
  EXPECT_STREQ(cameras.GetView(1)->name, "Front");
  EXPECT_EQ(cameras.GetView(1)->eye.z, 3);
  EXPECT_EQ(cameras.GetView(2)->distance, 250);
  EXPECT_NE(manager->scene->material("gold"), nullptr);
  int x, y, w, h;
  manager->GetAnimWindowInfo(x, y, w, h);
  EXPECT_EQ((Strings{std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h)}),
            (Strings{"40", "700", "900", "200"}));
  EXPECT_TRUE(manager->GetIsAnimAdvanced());
}

// Files are read through the scene API's own block reader.
TEST_F(SceneFileTest, AProjectFileReadsBackToTheSameText) {
  changeEverySetting();
  const std::string first = stateText(*manager, false);
  freshManager();
  ASSERT_EQ(readThroughFile(first), 0);
  manager->scene->saveAll = true;
  EXPECT_EQ(stateText(*manager, false), first);
}

// One token of a project line: a word, or a quoted text up to its closing
// quote (a backslash takes the next character along).
struct Token {
  std::string text;  // as it stands, quotes included
  bool quoted = false;
  // Stays true for a plain word, so false always means an open quote. value() relies on it: "ab"
  // with both quotes has four characters and gives substr(1, 2), while the same text without its
  // closing quote has three and gives substr(1, 2) again, "ab" both times. A lone quote gives the
  // empty text.
  bool closed = true;  // a quoted text that reaches its closing quote
  // The text inside the quotes as it stands (escapes not undone).
  std::string value() const { return quoted ? text.substr(1, text.size() - 1 - (closed ? 1 : 0)) : text; }
};

// Splits at spaces outside quotes and keeps quotes and backslashes in the tokens, so that a cut
// line can be compared with the whole one character by character. A line that is empty or all
// spaces gives no tokens.
std::vector<Token> tokens(const std::string& line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    Token t;
    const size_t start = i;
    if (line[i] == '"') {
      t.quoted = true;
      t.closed = false;
      // The loop's own step runs once more after the closing quote is found, which leaves i just
      // behind it, where the token ends.
      for (++i; i < line.size() && !t.closed; ++i) {
        if (line[i] == '\\')
          ++i;
        else if (line[i] == '"')
          t.closed = true;
      }
      i = std::min(i, line.size());
    } else {
      while (i < line.size() && line[i] != ' ') ++i;
    }
    t.text = line.substr(start, i - start);
    out.push_back(t);
  }
  return out;
}

// The text must be used up by the number: "-12" leaves the stream at its end and counts, "40x"
// stops before the x and does not. An empty text is no number.
bool isNumber(const std::string& text) {
  double value = 0;
  std::istringstream in(text);
  return !text.empty() && (in >> value) && in.eof();
}

// What reading the project cut off at `cut` answers, from where the cut
// falls. The stream reads line by line: a cut between lines ends a read
// that went well, and so does a cut inside a keyword that is none of its
// block's keywords (the word is skipped). A keyword whose values are not
// all there fails (-1); one whose last value is cut reads that much of it:
// a number while it holds a digit (else -1), a name or word as it is, a
// class word of a "begin" or "end" line only whole (-1), an identification
// only whole (it reads as a version from the future, -2). Where the cut
// falls inside quotes, only the reader from memory sees the text end with
// the line (the test's memory block ends in a line break); a file ends
// inside the quotes (-1). A scene block ends quietly with its data, for
// the load checks that every block was closed, but a camera view stays
// open on the stream from its whole "begin" line on: a cut anywhere inside
// one fails (-1).
int expectedStatus(const std::string& text, size_t cut, bool fromFile,
                   const std::map<std::string, const Registry*>& keywords) {
  // A cut right behind a line break belongs to the next line, with nothing of it read yet. In
  // "ab\ncd" a cut at 3 finds the break at 2 and starts the line at 3; a cut at 2 finds none, and
  // npos + 1 wraps to 0. Cut 0 is handled apart because cut - 1 would wrap.
  const size_t lineStart = cut == 0 ? 0 : text.rfind('\n', cut - 1) + 1;
  // On a last line without a break find gives npos, the largest value, so min falls back to the
  // end of the text.
  const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
  const std::string line = text.substr(lineStart, lineEnd - lineStart);
  const std::string prefix = text.substr(lineStart, cut - lineStart);
  // The blocks the lines before the cut left open, innermost last.
  std::vector<std::string> open;
  // Each line before lineStart ends in a break, so find always succeeds here and the loop moves on
  // to exactly lineStart.
  for (size_t at = 0; at < lineStart;) {
    const size_t end = text.find('\n', at);
    const std::vector<Token> words = tokens(text.substr(at, end - at));
    // Blocks open and close on lines of exactly two words. An "end" takes the innermost block off
    // without comparing names, which is enough because the text comes whole from the writer.
    if (words.size() == 2 && words[0].text == "begin") open.push_back(words[1].text);
    if (words.size() == 2 && words[0].text == "end" && !open.empty()) open.pop_back();
    at = end + 1;
  }
  const std::vector<Token> have = tokens(prefix), whole = tokens(line);
  const bool lineWhole = prefix == line && !whole.empty();
  // This has to come before the keyword rules, since inside a view even a cut between two lines
  // fails. The one good cut is at the end of the view's "end" line; lineWhole also promises that
  // whole[0] exists.
  if (std::find(open.begin(), open.end(), "TorvaCameraView") != open.end())
    return lineWhole && whole[0].text == "end" ? 0 : -1;
  // The line is complete, so the rules below would answer 0, but from here on the view is open and
  // the text ends without closing it. A cut inside this line is left to the "begin" rule further
  // down.
  if (lineWhole && whole.size() == 2 && whole[0].text == "begin" && whole[1].text == "TorvaCameraView") return -1;
  if (have.empty()) return 0;
  // Outside all blocks the words are the manager's own, so its class name picks the table.
  const std::string block = open.empty() ? "TorvaSceneManager" : open.back();
  const auto table = keywords.find(block);
  if (table == keywords.end()) {
    ADD_FAILURE() << "no keyword table for " << block;
    // The failure is already recorded; 1 is a status that no other path here answers, so the
    // caller's comparison does not match by chance.
    return 1;
  }
  // The start of a keyword is mostly no keyword itself: "RenderFie" is not in the table, so the
  // word is skipped and the read ends well. An entry without data counts as unknown too.
  const RegisteredName* keyword = table->second->getThis(have[0].text.c_str());
  if (!keyword || !keyword->data) return 0;
  // Either the cut left a shorter word that happens to be a keyword, or values are missing:
  // "RenderSize 720" has two of its three tokens and fails.
  if (have[0].text != whole[0].text || have.size() < whole.size()) return -1;
  const Token& last = have.back();
  if (last.text == whole.back().text) return 0;
  // The order of these checks matters. An open quote in a file fails even if all the text inside
  // it is there, so this must come before the next line, which accepts that same cut from memory.
  if (last.quoted && !last.closed && fromFile) return -1;
  if (last.value() == whole.back().value()) return 0;  // only its closing quote cut off
  if (have[0].text == "Version") return -2;
  if (have[0].text == "begin" || have[0].text == "end") return -1;
  // "-12" cut to "-" has no digit and fails, while "-1" reads as a number, though a different one.
  // Whether a number is expected is judged from the whole line's value, as the cut one may no
  // longer look like it.
  if (isNumber(whole.back().value())) return last.value().find_first_of("0123456789") != std::string::npos ? 0 : -1;
  return 0;
}

// Compares the status alone, not the values, so settings left by an earlier cut do no harm and the
// manager is kept for all cuts. The cuts run from the empty text to one character short of the
// whole, which the round trips cover.
TEST_F(SceneFileTest, AProjectCutOffAnywhereReadsWhatItsCutLeaves) {
  changeEverySetting();
  const std::string text = stateText(*manager, false);
  // The keyword tables of the classes whose blocks the project holds.
  std::map<std::string, const Registry*> keywords;
  // The loop below deletes this scene, so the reference and the objects reached through it are
  // good only until then. What is kept is the address of each class's registry, which must outlast
  // the objects.
  SceneX& whole = *manager->scene;
  for (const CommandEnabler* c : std::initializer_list<const CommandEnabler*>{
           manager, &whole, whole.getAnimGlobals(), whole.imageFile(0), whole.imageMap(0), whole.material("gold")}) {
    ASSERT_NE(c, nullptr);
    keywords[c->className()] = &c->commandRegistry();
  }
  DiagnosticsCapture diagnostics;  // the cut identification lines' reports
  for (bool file : {false, true}) {
    // Files cost more to make: every fifth cut of them.
    for (size_t cut = 0; cut < text.size(); cut += file ? 5 : 1) {
      // Blocks read by one cut must not meet those of the next. Once a scene has a camera, for
      // one, a further scene block goes to the light bin's scene instead.
      delete manager->scene;
      manager->scene = new SceneX("project");
      app.GetCameraManager()->ClearScene();
      const std::string part = text.substr(0, cut);
      const int status = file ? readThroughFile(part) : read(part);
      const size_t lineStart = cut == 0 ? 0 : text.rfind('\n', cut - 1) + 1;
      EXPECT_EQ(status, expectedStatus(text, cut, file, keywords))
          << (file ? "file" : "memory") << ", cut " << cut << " after \"" << text.substr(lineStart, cut - lineStart)
          << "\"";
    }
  }
}

TEST_F(SceneFileTest, TheConstructorTurnsShadowsOnAndReadsMacFiles) {
  // Set to the other platform's value first, so that the 1 found below must come from the
  // constructor.
  CommandIO::filePlatform = 0;
  TorvaSceneManager fresh;
  EXPECT_TRUE(fresh.GetRenderer()->GetRenderShadows());
  EXPECT_NE(fresh.GetRenderer()->GetRenderParams().flags & RenderParams::kShadows, 0);
  EXPECT_EQ(CommandIO::filePlatform, 1);
  EXPECT_STREQ(fresh.className(), "TorvaSceneManager");
}

// The lines each form writes, in order (no Set-Up window, no text dialog place).
TEST_F(SceneFileTest, EachFormWritesItsLinesInOrder) {
  const Strings settings = {"RenderSize", "RenderResolution", "RenderMethod",
                            "RenderWhat", "RenderFields",     "PixelAspect"};
  const Strings guides = {"RenderDPI",        "AntiAliasLevel",    "RenderAlphaCheckers",
                          "RenderActionSafe", "RenderTitleSafe",   "RenderLowerThird",
                          "RenderUpperThird", "Render12FieldGrid", "Render4x3Inside16x9"};
  // A standalone application leaves out three lines: the ShowTexturesECW and ShowTexturesComp pair
  // and RetainTexturesBetweenRenders. They are put in at their places rather than at the end
  // because the order is compared too.
  auto prefsLines = [](bool standalone) {
    Strings out = {"DefaultGroup", "ShadowQuality",      "DuplicationOffset",     "GroundPlane",
                   "NumberUndos",  "AdvancedGLLighting", "HighQualityGLTextures", "HideGLRenderWindows"};
    if (!standalone) out.insert(out.end(), {"ShowTexturesECW", "ShowTexturesComp"});
    out.insert(out.end(), {"ShowTexturesSetup", "SaveMode"});
    if (!standalone) out.push_back("RetainTexturesBetweenRenders");
    out.insert(out.end(), {"RealtimeSliders", "AlertUsersOfOffscreenWindows"});
    return out;
  };
  auto join = [](std::initializer_list<Strings> parts) {
    Strings out;
    for (const Strings& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto projectLines = [&](bool standalone) {
    return join({{"Version"},
                 settings,
                 {"MotionBlurPasses", "MotionBlurShutter"},
                 guides,
                 {"UseAlphaMask", "RenderShadows", "ShowPaths", "DisplayPathType", "HardShadingAngle",
                  "BackgroundColor", "UseBackgroundMedia"},
                 prefsLines(standalone),
                 {"begin"}});
  };
  // Unlike a project, this form has no Version line, no motion blur and no path, alpha mask or
  // shadow lines. It adds CompBackgroundMedia and one RecentProject line for each of the two
  // projects added below.
  const Strings preferences =
      join({settings,
            guides,
            {"HardShadingAngle", "BackgroundColor", "UseBackgroundMedia", "CompBackgroundMedia"},
            prefsLines(false),
            {"RecentProject", "RecentProject", "begin"}});
  struct Case {
    const char* name;
    bool prefsScene, standalone;
    Strings want;
  } cases[] = {{"project", false, false, projectLines(false)},
               {"standalone project", false, true, projectLines(true)},
               {"preferences", true, false, preferences}};

  AFileSpec a("/projects/a.qra", 0, 0), b("/projects/b \"two\".qra", 0, 0);
  app.prefs.AddRecentProject(&a);
  app.prefs.AddRecentProject(&b);
  for (const Case& c : cases) {
    manager->scene->prefsScene = c.prefsScene;
    // The setting is static and outlives this test; the last case has it false, so the loop leaves
    // it off for the tests that follow.
    TorvaSceneManager::SetStandaloneApplication(c.standalone);
    const std::string text = stateText(*manager, false);
    Strings words = keywords(text);
    // Cuts the list behind the first "begin", as the words inside the blocks are not part of this
    // comparison. It needs a "begin" in each form's text.
    words.erase(std::find(words.begin(), words.end(), "begin") + 1, words.end());
    EXPECT_EQ(words, c.want) << c.name;
    const Strings all = lines(text);
    const auto sceneLine = std::find(all.begin(), all.end(), "begin SceneX");
    ASSERT_NE(sceneLine, all.end()) << c.name;
    EXPECT_EQ(all.back(), "end SceneX") << c.name;
    if (!c.prefsScene) continue;
    // The preferences form keeps only the timing block in its sceneLine block.
    EXPECT_EQ(sceneLine[1], "begin AnimGlobals");
    EXPECT_EQ(all[all.size() - 2], "end AnimGlobals");
    EXPECT_NE(text.find("UseBackgroundMedia 0\n"), std::string::npos);
    EXPECT_NE(text.find("CompBackgroundMedia 0\n"), std::string::npos);
  }
}

TEST_F(SceneFileTest, ThePreferencesFormCarriesTheRecentProjects) {
  AFileSpec a("/projects/a.qra", 0, 0), b("/projects/b \"two\".qra", 0, 0);
  app.prefs.AddRecentProject(&a);
  app.prefs.AddRecentProject(&b);
  manager->scene->prefsScene = true;
  const std::string text = stateText(*manager, false);
  // Emptied after writing, so that the two projects found later can come from the text alone. They
  // must return in the order they were added, the second with the quotes in its path intact.
  app.prefs.ClearRecentProjects();
  manager->loadingPrefs = true;
  ASSERT_EQ(read(text), 0);
  ASSERT_EQ(app.prefs.GetRecentProjectCount(), 2);
  EXPECT_EQ(app.prefs.GetRecentProject(0)->path(), "/projects/a.qra");
  EXPECT_EQ(app.prefs.GetRecentProject(1)->path(), "/projects/b \"two\".qra");
}

TEST_F(SceneFileTest, TheIdentificationLineSetsVersionOlderFlagAndPlatform) {
  struct Case {
    const char* text;
    int status, major, minor;
    bool older;
    int platform;
  } cases[] = {
      {"Orbixandrel Mac Scene Format 3.0", 0, 3, 0, true, 1},
      {"Orbixandrel WIN32-Qam Scene Format 4.0", 0, 4, 0, false, 0},
      {"Orbixandrel Version 1.0", 0, 1, 0, true, 1},
      {"Orbixandrel AfterEffects WIN32 Version 2.1", 0, 2, 1, true, 0},
      {"Orbixandrel Mac Scene Format 2.5", 0, 2, 5, true, 1},
      {"Orbixandrel Mac-Qam Scene Format 4.0", 0, 4, 0, false, 1},
      {"Orbixandrel Mac-Qam Scene Format 5.0", -2, 5, 0, false, 7},
      {"Some other program", -2, 4, 0, false, 7},
  };
  for (const Case& c : cases) {
    // The presets make untouched values visible. 7 is neither platform's number, so finding it
    // again shows that a refused line left the platform alone, and olderFile starts true so that a
    // false must have been written. A 5.0 file still stores its version before it is refused; an
    // unknown program leaves 4.0 standing.
    manager->fileVersionMajor = 4, manager->fileVersionMinor = 0;
    manager->olderFile = true;
    CommandIO::filePlatform = 7;
    DiagnosticsCapture diagnostics;
    EXPECT_EQ(read(std::string("Version \"") + c.text + "\"\n"), c.status) << c.text;
    EXPECT_EQ(manager->GetFileVersionMajor(), c.major) << c.text;
    EXPECT_EQ(manager->GetFileVersionMinor(), c.minor) << c.text;
    EXPECT_EQ(manager->IsOlderFile(), c.older) << c.text;
    EXPECT_EQ(CommandIO::filePlatform, c.platform) << c.text;
    EXPECT_EQ(diagnostics.contains("created with a newer version"), c.status == -2) << c.text;
  }
}

TEST_F(SceneFileTest, AVersionFromTheFutureIsReportedWithoutAnAlertInQuietUse) {
  struct Case {
    bool prefs;
    const char* message;
  } cases[] = {{false, "File version error. This file was created with a newer version of the software."},
               {true,
                "Prefs file version error. The 'Halvoren Kinemastral Prefs' file was created with a newer version "
                "of the software."}};
  // The loadingPrefs flag chooses the wording. In both cases reading stops at the refused line, so
  // RenderFields keeps its default of 4 instead of taking the 2 that follows.
  for (const Case& c : cases) {
    manager->loadingPrefs = c.prefs;
    DiagnosticsCapture diagnostics;
    // The lines after the refused one are not read.
    EXPECT_EQ(read("Version \"Orbixandrel Mac-Qam Scene Format 5.0\"\nRenderFields 2\n"), -2);
    EXPECT_EQ(diagnostics.messages(), Strings{c.message});
    EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 4);
  }
}

TEST_F(SceneFileTest, RenderValuesOfZeroOrBelowTakeTheirDefaults) {
  TorvaRenderer& r = *manager->GetRenderer();
  using Get = unsigned char (TorvaRenderer::*)() const;
  // Values land in an unsigned char, so 258 becomes 258 - 256 = 2 and a quoted "262" becomes 6.
  // The test for zero or below comes before that narrowing: -3 gives the default 1, not 253.
  struct Case {
    const char* line;
    Get get;
    int want;
  } cases[] = {
      {"RenderFields 0", &TorvaRenderer::GetRenderFields, 4},
      {"RenderFields 258", &TorvaRenderer::GetRenderFields, 2},
      {"RenderWhat -3", &TorvaRenderer::GetRenderWhat, 1},
      {"RenderWhat 2", &TorvaRenderer::GetRenderWhat, 2},
      {"PixelAspect 0", &TorvaRenderer::GetPixelAspect, 1},
      {"PixelAspect 3", &TorvaRenderer::GetPixelAspect, 3},
      {"RenderMethod -1", &TorvaRenderer::GetRenderMethod, 1},
      {"AntiAliasLevel \"262\"", &TorvaRenderer::GetAntialiasLevel, 6},
  };
  for (const Case& c : cases) {
    // Starting values that differ from the wanted ones in the cases below, so that a line which
    // changed nothing would be noticed.
    r.SetRenderFields(3), r.SetRenderWhat(3), r.SetPixelAspect(5), r.SetRenderMethod(3);
    ASSERT_EQ(read(c.line), 0) << c.line;
    EXPECT_EQ((r.*c.get)(), c.want) << c.line;
  }
}

TEST_F(SceneFileTest, WindowPlacesAreKeptWhileTheWindowsAreClosed) {
  // A place gets a y of at least 44, so 20 becomes 44 and 100 stays, while a size has no such
  // floor and keeps -5. Fractions are dropped (500.7 gives 500), far negative values become 0,
  // 1e300 stops at the largest int, and nan as a y ends at 44.
  struct Case {
    const char* line;
    bool anim;
    int x, y, w, h;
  } cases[] = {
      {"OptionsWindowPos 10 20", false, 10, 44, 0, 0},
      {"OptionsWindowPos -2000000 100", false, 0, 100, 0, 0},
      {"OptionsWindowSize 500.7 -5", false, 0, 0, 500, -5},
      {"AnimationWindowPos 7 8", true, 7, 44, 0, 0},
      {"AnimationWindowSize 300 -3000000", true, 0, 0, 300, 0},
      {"OptionsWindowPos 1e300 nan", false, 2147483647, 44, 0, 0},
  };
  for (const Case& c : cases) {
    // All four numbers are compared, the zeros too, so nothing may be left over from the case
    // before.
    freshManager();
    ASSERT_EQ(read(c.line), 0) << c.line;
    int x, y, w, h;
    c.anim ? manager->GetAnimWindowInfo(x, y, w, h) : manager->GetOptionsWindowInfo(x, y, w, h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.x, c.y, c.w, c.h})) << c.line;
    // These flags stand for places handed to an open window. Here the numbers are merely kept, so
    // both must stay false.
    EXPECT_FALSE(manager->optionsWindowInfoSet || manager->animWindowInfoSet) << c.line;
  }
  ASSERT_EQ(read("AnimationWindowIsAdvanced 1"), 0);
  EXPECT_TRUE(manager->GetIsAnimAdvanced());
  EXPECT_FALSE(manager->animWindowAdvancedRead);
}

TEST_F(SceneFileTest, WindowPlacesGoToTheOpenWindows) {
  FakeOptionsWindow window;
  window.frame = {5, 50, 640, 480};
  window.animFrame = {1, 2, 3, 4};
  window.animOpen = true;
  app.optionsWindow = &window;
  ASSERT_EQ(read("OptionsWindowPos 10 20\nOptionsWindowSize 700 500\nAnimationWindowPos 60 70\n"
                 "AnimationWindowIsAdvanced 1\n"),
            0);
  // The y of 20 is raised to 44 on this way as well. The animation window is given a place but no
  // size, so its width and height stay 3 and 4.
  EXPECT_EQ(window.frame, (TorvaOptionsWindow::Frame{10, 44, 700, 500}));
  EXPECT_EQ(window.animFrame, (TorvaOptionsWindow::Frame{60, 70, 3, 4}));
  EXPECT_TRUE(manager->optionsWindowInfoSet);
  EXPECT_TRUE(manager->animWindowInfoSet);
  EXPECT_TRUE(manager->animWindowAdvancedRead);
  // With the windows open the manager notes that the word was read, but its own value stays as it
  // was; the same goes for the window rectangle, which still reads as zeros below.
  EXPECT_FALSE(manager->GetIsAnimAdvanced());
  int x, y, w, h;
  manager->GetOptionsWindowInfo(x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 0, 0}));
  // The window is a local of this test, so the application must let go of it before the test ends.
  app.optionsWindow = nullptr;
}

TEST_F(SceneFileTest, HoldingControlKeepsTheFilesWindowPlaces) {
  platform::HeadlessScreen screen{320, 240};
  screen.keyDown(platform::HostKey::LeftSuper);
  EventRecord event;
  // The modifiers are asked for after an event has been fetched, and the check that follows makes
  // sure the key counts as control; otherwise the zeros below would prove nothing.
  GetNextEvent(everyEvent, &event);
  ASSERT_NE(GetCurrentKeyModifiers() & controlKey, 0u);
  ASSERT_EQ(read("OptionsWindowPos 10 50\nAnimationWindowSize 30 40\nOuterWindowPos 5 6\nTextDialogPos 7 8\n"), 0);
  int x, y, w, h;
  manager->GetOptionsWindowInfo(x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{0, 0}));
  manager->GetAnimWindowInfo(x, y, w, h);
  EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{0, 0}));
  EXPECT_FALSE(manager->outerWindowInfoSet);
  long tx = 0, ty = 0;
  app.textManager.GetTextDialogPos(tx, ty);
  EXPECT_EQ(tx, 0);

  screen.keyUp(platform::HostKey::LeftSuper);
  GetNextEvent(everyEvent, &event);
  // The same kinds of lines now take effect, which shows that the key held them back. The outer
  // window follows a rule of its own: x -1500 becomes 0, but y 6 is not raised to 44.
  ASSERT_EQ(read("OptionsWindowPos 10 50\nOuterWindowPos -1500 6\nTextDialogPos 7 8\n"), 0);
  manager->GetOptionsWindowInfo(x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{10, 50}));
  EXPECT_TRUE(manager->outerWindowInfoSet);
  EXPECT_EQ((std::vector<int>{manager->outerX, manager->outerY}), (std::vector<int>{0, 6}));
  app.textManager.GetTextDialogPos(tx, ty);
  EXPECT_EQ((std::vector<long>{tx, ty}), (std::vector<long>{7, 8}));
}

TEST_F(SceneFileTest, ViewerWordsNeedTheSetUpWindow) {
  // Without the window the words are read and left, even unknown ones.
  EXPECT_EQ(read("ViewerMode \"NOSUCH\"\nViewerTool \"ZOOM\"\nRenderFields 2\n"), 0);
  EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 2);

  FakeOptionsWindow window;
  app.optionsWindow = &window;
  EXPECT_EQ(read("ViewerMode \"LIGHT\"\nViewerTool \"SCALE\"\nObjectAxisMode \"1\"\n"), 0);
  EXPECT_EQ(window.mode, 2);
  EXPECT_EQ(window.tool, 6);
  EXPECT_TRUE(window.axis);
  // With a window to take it, an unknown word is an error; the same line passed above, where there
  // was no window.
  EXPECT_EQ(read("ViewerMode \"NOSUCH\"\n"), -1);
  EXPECT_EQ(read("ViewerTool \"light\"\n"), -1);

  // And the writer takes them from it, with its rectangle.
  window.mode = 1, window.tool = 3;
  window.frame = {12, 60, 800, 600};
  const Strings written = lines(stateText(*manager, false));
  // The three viewer lines come directly behind the Version line, so elements 1 to 3 are compared.
  // They are written only because a window is there to ask.
  EXPECT_EQ(Strings(written.begin() + 1, written.begin() + 4),
            (Strings{"ViewerMode \"CAMERA\"", "ViewerTool \"DOLLY\"", "ObjectAxisMode \"1\""}));
  EXPECT_NE(std::find(written.begin(), written.end(), "OptionsWindowPos 12 60"), written.end());
  EXPECT_NE(std::find(written.begin(), written.end(), "OptionsWindowSize 800 600"), written.end());
  app.optionsWindow = nullptr;
}

// A window given a size but never a place is written where a read would put
// it, so that a project saved, read and saved again keeps its window lines.
TEST_F(SceneFileTest, AWindowWithoutAPlaceIsWrittenBelowTheMenuBar) {
  ASSERT_EQ(read("OptionsWindowSize 1000 1\nAnimationWindowSize 300 200\n"), 0);
  const Strings first = lines(stateText(*manager, false));
  EXPECT_NE(std::find(first.begin(), first.end(), "OptionsWindowPos 0 44"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "AnimationWindowPos 0 44"), first.end());
  std::string text;
  for (const std::string& line : first) text += line + "\n";
  // Read into the same manager on purpose: the written place 0 44 must come back as 0 44 and not
  // move further down with each save.
  ASSERT_EQ(read(text), 0);
  const Strings second = lines(stateText(*manager, false));
  EXPECT_NE(std::find(second.begin(), second.end(), "OptionsWindowPos 0 44"), second.end());
  EXPECT_NE(std::find(second.begin(), second.end(), "AnimationWindowPos 0 44"), second.end());
}

// CompBackgroundMedia 0 is no order to turn the background off, so a value of true survives it,
// whereas UseBackgroundMedia sets it either way.
TEST_F(SceneFileTest, CompBackgroundMediaOnlyTurnsTheBackgroundOn) {
  struct Case {
    const char* line;
    bool before, after;
  } cases[] = {
      {"CompBackgroundMedia 0", true, true},   {"CompBackgroundMedia 1", false, true},
      {"CompBackgroundMedia 0", false, false}, {"UseBackgroundMedia 0", true, false},
      {"UseBackgroundMedia 1", false, true},
  };
  TorvaRenderer& r = *manager->GetRenderer();
  for (const Case& c : cases) {
    r.SetCompositeBackgroundMedia(c.before);
    ASSERT_EQ(read(c.line), 0) << c.line;
    EXPECT_EQ(r.GetCompositeBackgroundMedia(), c.after) << c.line;
  }
}

TEST_F(SceneFileTest, ASceneBlockLandsInTheLightBinSceneOnceTheSceneHasACamera) {
  SceneX source("source");
  new MaterialX(&source, "gold");
  source.saveAll = true;  // written although nothing uses it
  const std::string block = sceneText(source);
  struct Case {
    const char* name;
    bool camera, prefs, intoCurrent;
  } cases[] = {{"no camera", false, false, true},
               {"with a camera", true, false, false},
               {"preferences with a camera", true, true, true}};
  for (const Case& c : cases) {
    freshManager();
    if (c.camera) new CameraX(manager->scene, "Camera");
    manager->loadingPrefs = c.prefs;
    // The line behind the block shows that reading goes on in the manager afterwards, whichever
    // scene took the block.
    ASSERT_EQ(read(block + "RenderFields 2\n"), 0) << c.name;
    EXPECT_EQ(manager->scene->material("gold") != nullptr, c.intoCurrent) << c.name;
    SceneX* bin = manager->GetLightBinScene();
    // A bin scene that was never made and one without the material count alike as "did not land
    // here".
    EXPECT_EQ(bin && bin->material("gold"), !c.intoCurrent) << c.name;
    EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 2) << c.name;
  }
}

TEST_F(SceneFileTest, BeginNeedsAKnownClassAndAScene) {
  EXPECT_EQ(read("begin ObjectP\nRenderFields 2\n"), -1);
  // Still the default, so the failed "begin" ended the read before the next line.
  EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 4);
  delete manager->scene;
  manager->scene = nullptr;
  EXPECT_EQ(read("begin SceneX\nend SceneX\n"), -1);
}

TEST_F(SceneFileTest, SwatchBlocksAreReadPastWithoutSwatchBins) {
  const std::string text =
      "begin TorvaMaterialStyle\n Name \"Gold\"\n begin SceneX\n  begin MaterialX\n  end MaterialX\n end SceneX\n"
      "end TorvaMaterialStyle\nbegin TorvaLightingStyle\n Name \"x\"\nend TorvaLightingStyle\nRenderFields 2\n";
  // The pointer is put back before the status is asserted, because a failed ASSERT leaves the test
  // at once and would otherwise leave the teardown without an application.
  SetApp(nullptr);  // no application: no bins to take the swatches
  const int status = read(text);
  SetApp(&app);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 2);
  // The material inside the skipped swatch must not leak into the project's scene, so the nested
  // blocks have to be passed over together with the outer one.
  EXPECT_EQ(manager->scene->materialCount(), 0);
}

TEST_F(SceneFileTest, OldKeywordsAreReadAndLeft) {
  EXPECT_EQ(read("BlurOption 2\nBlurRadius 1.5\nBlurContrast 0.5\nShowObjectStyleNamesAndNotes 1\n"
                 "MaterialSwatchScroll 3\nLightingStyleSwatchScroll 4\n"),
            0);
  EXPECT_TRUE(manager->showObjectStyleNamesAndNotes);
  EXPECT_EQ(manager->materialSwatchScroll, 3);
  EXPECT_EQ(manager->lightingStyleSwatchScroll, 4);
  // The keyword needs its value: alone on the line it fails instead of adding an empty project.
  EXPECT_EQ(read("RecentProject"), -1);
}

}  // namespace
