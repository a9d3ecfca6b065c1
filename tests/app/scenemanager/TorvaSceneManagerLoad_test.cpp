// New scenes from nothing, the start-up scene, the preferences and project
// files, and what a project that fails to load leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimTrackSegment.h"
#include "scene/UndoX.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "materials/ImageFile.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "render/driver/TorvaRenderer.h"
#include "tests/app/SceneLifeTestSupport.h"

using namespace apptest;

namespace {

// About 0.898. The fresh scene test expects this value in the red, green and blue of the
// background alike.
constexpr float kGrey = 58880.0f / 65535.0f;

// Adds two ways to write a project text and one check for a kept scene to the shared fixture. The
// tests take a good project from here and then age it, cut it or extend it as text.
class SceneLoadTest : public SceneLifeTest {
 protected:
  // A saved project of the animated scene, as text.
  std::string savedProjectText() {
    // Leaves two things behind that callers use: the animated scene in the manager, and
    // "source.qra" in the project folder. The status is checked with EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    makeAnimatedScene();
    const std::string path = projectPath("source.qra");
    EXPECT_EQ(saveProject(path), 0);
    return readText(path);
  }

  // The same project as an older version wrote it, saved as "old.qra".
  std::string olderProject() {
    std::string text = savedProjectText();
    // The 24 is the length of "Mac-Qam Scene Format 4.0". The new text is 20 characters long, so
    // what follows moves up by four. If the saved header no longer held these words, find would
    // give npos and replace would throw.
    text.replace(text.find("Mac-Qam Scene Format 4.0"), 24, "Mac Scene Format 3.0");
    // The search starts from the top each time and ends because each replacement removes one
    // match. The 17 counts the keyword, the space, and "4.0" with its two quotes.
    for (size_t at = text.find("animVersion \"4.0\""); at != std::string::npos; at = text.find("animVersion \"4.0\""))
      text.replace(at, 17, "animVersion \"3.0\"");
    const std::string path = projectPath("old.qra");
    writeText(path, text);
    return path;
  }

  // The scene that must survive a failed open: a box and a light bin scene.
  void expectOldSceneKept(SceneX* scene, SceneX* lightBin, const std::string& what) {
    // Compares pointers, so an equal scene built anew would fail too: the very objects from before
    // the open must still be in place.
    EXPECT_EQ(manager->GetScene(), scene) << what;
    EXPECT_EQ(manager->GetLightBinScene(), lightBin) << what;
    // A failed ASSERT leaves this helper but not the test that called it. It guards the object
    // lookup on the next line from a null scene.
    ASSERT_NE(manager->GetScene(), nullptr) << what;
    EXPECT_NE(manager->GetScene()->object("Box"), nullptr) << what;
    // The renderer holds its own scene pointer, so it has to be checked apart from the manager's.
    EXPECT_EQ(manager->GetRenderer()->GetScene(), scene) << what;
  }
};

TEST_F(SceneLoadTest, AFreshSceneTakesTheDefaults) {
  // The ground plane is the one setting here expected to come from the preferences: the grid flag
  // must end up off and the height 7. The renderer values set below must instead give way to the
  // defaults.
  app.prefs.SetGroundPlane(false, 7);
  TorvaRenderer& renderer = *manager->GetRenderer();
  // Each renderer value is moved off its default first, so that finding the default later proves
  // that NewScene set it. The size, for example, goes from 100 by 50 to 640 by 480, and the shadow
  // map from 64 to 512.
  renderer.SetRenderSize(100, 50);
  renderer.SetAntialiasLevel(2);
  renderer.SetRenderMethod(2);
  renderer.SetUseAlphaMask(false);
  renderer.SetRenderShadows(false);
  renderer.GetViewerParams().drawMode = 0;
  renderer.GetRenderParams().shadowMapSize = 64;

  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0) << "no preferences: a fresh scene";
  SceneX* scene = manager->GetScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->getName(), "Untitled");
  EXPECT_NE(scene->camera("dflt_cam"), nullptr);
  ASSERT_NE(manager->GetLightBinScene(), nullptr);
  EXPECT_STREQ(manager->GetLightBinScene()->getName(), TorvaSceneManager::kLightBinSceneName);
  EXPECT_EQ(renderer.GetScene(), scene);

  double w = 0, h = 0;
  renderer.GetRenderSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(renderer.GetAntialiasLevel(), 6);
  EXPECT_EQ(renderer.GetRenderMethod(), TorvaRenderer::kSoftwareMethod);
  EXPECT_TRUE(renderer.GetUseAlphaMask());
  EXPECT_EQ(renderer.GetViewerParams().drawMode, 2);
  EXPECT_TRUE(renderer.GetRenderShadows());
  // Shadows show up in two places, the renderer's own switch and a flag in its render parameters.
  // Both must be on after the reset.
  EXPECT_TRUE(renderer.GetRenderParams().flags & RenderParams::kShadows);
  EXPECT_EQ(renderer.GetRenderParams().shadowMapSize, 512);
  EXPECT_FLOAT_EQ(renderer.GetBGColor().r, kGrey);
  EXPECT_FLOAT_EQ(renderer.GetBGColor().g, kGrey);
  EXPECT_FLOAT_EQ(renderer.GetBGColor().b, kGrey);
  EXPECT_FALSE(renderer.GetViewerParams().overlayFlags & ViewerParams::kGroundGrid);
  EXPECT_EQ(renderer.GetViewerParams().groundHeight, 7);
  EXPECT_EQ(timing()->getMotionBlurPasses(), 8);
}

TEST_F(SceneLoadTest, ClearingTakesTheSceneAndItsLightBinAway) {
  makeAnimatedScene();
  // The manager, the renderer and the application are each asked for the scene afterwards, since a
  // pointer left in one of them would refer to a scene that was cleared.
  manager->ClearScene(true);
  EXPECT_EQ(manager->GetScene(), nullptr);
  EXPECT_EQ(manager->GetLightBinScene(), nullptr);
  EXPECT_EQ(manager->GetRenderer()->GetScene(), nullptr);
  EXPECT_EQ(app.GetScene(), nullptr);
  manager->ClearScene(true);  // nothing left to clear
}

// Read, written, read and written again: the same text.
TEST_F(SceneLoadTest, AProjectSavedAndOpenedSavesToTheSameText) {
  const std::string made = savedProjectText();
  // The 46 characters run from the V of Version to the closing quote. Leading blanks are skipped
  // first, so the check does not depend on indentation.
  ASSERT_EQ(made.substr(made.find_first_not_of(' '), 46), "Version \"Orbixandrel Mac-Qam Scene Format 4.0\"");

  // Opening renames the scene to "source.qra", so the text made before this step is not used for
  // the comparison. The two texts compared are both saved after an open.
  ASSERT_EQ(openProject(projectPath("source.qra")), 0);
  EXPECT_STREQ(manager->GetScene()->getName(), "source.qra");
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
  ASSERT_GE(app.prefs.GetRecentProjectCount(), 1);
  EXPECT_EQ(app.prefs.GetRecentProject(0)->path(), projectPath("source.qra"));
  // The scene takes its file's name: the copies keep it.
  std::filesystem::create_directories(projectPath("first"));
  std::filesystem::create_directories(projectPath("again"));
  // The copies share a file name and differ in folder. With different file names the scene's name
  // would differ between the two texts, and the comparison would fail for that reason alone.
  ASSERT_EQ(saveProject(projectPath("first/source.qra")), 0);

  ASSERT_EQ(openProject(projectPath("first/source.qra")), 0);
  ASSERT_EQ(saveProject(projectPath("again/source.qra")), 0);
  EXPECT_EQ(firstDifference(readText(projectPath("again/source.qra")), readText(projectPath("first/source.qra"))), "");
}

TEST_F(SceneLoadTest, TheFirstRunReadsTheStartupSceneWritesThePreferencesAndDeletesIt) {
  makeAnimatedScene();
  // 123 serves as a marker: finding it again later shows that the timing came through the start-up
  // file and then through the preferences.
  timing()->setFrameEnd(123);
  ASSERT_EQ(saveProject(startupPath()), 0);
  EXPECT_EQ(app.prefs.GetRecentProjectCount(), 0) << "the start-up scene is no project";
  manager->ClearScene(true);
  // The start-up scene is read when there are no preferences yet, so the test first makes sure
  // that saving it did not write any.
  ASSERT_FALSE(exists(prefsPath()));

  EXPECT_EQ(manager->NewScene(nullptr, false, false, false), 1) << "there were no preferences to read";
  EXPECT_FALSE(exists(startupPath()));
  ASSERT_TRUE(exists(prefsPath()));
  // A project's text carries a Version line, as the round trip test checks. Its absence here tells
  // the two forms apart.
  EXPECT_EQ(readText(prefsPath()).find("Version"), std::string::npos) << "written in the preferences form";
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_STREQ(manager->GetScene()->getName(), "Untitled");
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr) << "the start-up scene is the first scene";
  EXPECT_EQ(timing()->getFrameEnd(), 123);

  // Read at most once: the next new scene comes from the preferences.
  EXPECT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  // The box came with the start-up scene. Preferences carry settings such as the timing but no
  // objects, so the box is gone while frame end 123 stays.
  EXPECT_EQ(manager->GetScene()->object("Box"), nullptr);
  EXPECT_EQ(timing()->getFrameEnd(), 123) << "the preferences keep the start-up scene's timing";
}

TEST_F(SceneLoadTest, AStartupSceneWithoutTheDefaultCameraGivesAFreshScene) {
  // A scene block that is well formed but has no "dflt_cam". The file is still used up and the
  // preferences are still written, but the scene that results is a fresh one with the camera,
  // named "Untitled" and not "startup".
  writeText(startupPath(), "begin SceneX\n name \"startup\"\nend SceneX\n");
  EXPECT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  EXPECT_FALSE(exists(startupPath()));
  EXPECT_TRUE(exists(prefsPath()));
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_NE(manager->GetScene()->camera("dflt_cam"), nullptr);
  EXPECT_STREQ(manager->GetScene()->getName(), "Untitled");
}

TEST_F(SceneLoadTest, PreferencesWithoutAProjectGiveANewSceneWithTheirSettings) {
  makeAnimatedScene();
  app.prefs.SetNumUndos(9);
  manager->GetRenderer()->SetRenderSize(320, 240);
  timing()->setFrameEnd(77);
  ASSERT_EQ(manager->SavePrefsScene(), 0);

  // Moves the live values away from the saved ones. The 9 undos and the 320 by 240 size found
  // after NewScene can then have come from the preferences file and not from memory.
  app.prefs.SetNumUndos(2);
  manager->GetRenderer()->SetRenderSize(10, 10);
  EXPECT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  SceneX* scene = manager->GetScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->getName(), "Untitled");
  EXPECT_EQ(scene->object("Box"), nullptr) << "a new scene, not the one the preferences were saved from";
  EXPECT_NE(scene->camera("dflt_cam"), nullptr);
  EXPECT_EQ(app.prefs.GetNumUndos(), 9);
  double w = 0, h = 0;
  manager->GetRenderer()->GetRenderSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  EXPECT_EQ(timing()->getFrameEnd(), 77);
}

TEST_F(SceneLoadTest, AMissingProjectIsReportedAndTheSceneStays) {
  makeAnimatedScene();
  SceneX* scene = manager->GetScene();
  SceneX* lightBin = manager->GetLightBinScene();
  DiagnosticsCapture messages;
  // Status 1 stands for a file that could not be opened; the damaged projects further down give
  // other codes for contents that could not be read.
  EXPECT_EQ(openProject(projectPath("missing.qra")), 1);
  expectOldSceneKept(scene, lightBin, "missing");
  // The message gives the file name without its folder, after a carriage return.
  EXPECT_TRUE(messages.contains("Unable to open:\rmissing.qra"));
}

TEST_F(SceneLoadTest, OpeningFromTheDialogWritesThePreferencesFirstAndCancelKeepsTheScene) {
  makeAnimatedScene();
  SceneX* scene = manager->GetScene();
  // The false makes the fake dialog act as if the user cancelled, while the true further down
  // makes it choose the file. The prompt it was given is kept in asked.
  FakeFileSpec cancelled(projectPath("source.qra"), false);
  EXPECT_FALSE(manager->LoadScene(cancelled, false));
  EXPECT_EQ(cancelled.asked, "Select Kinemastral Scene file");
  EXPECT_EQ(manager->GetScene(), scene);
  EXPECT_FALSE(exists(prefsPath()));

  FakeFileSpec missing(projectPath("missing.qra"), true);
  EXPECT_FALSE(manager->LoadScene(missing, false));
  // The file chosen does not exist, so the load fails, yet the preferences are there: they are
  // written before the project is opened. After the cancel above they were not.
  EXPECT_TRUE(exists(prefsPath()));
  EXPECT_EQ(manager->GetScene(), scene);
}

TEST_F(SceneLoadTest, AMissingProjectWithNoSceneBeforeGivesAFreshSceneAndAFailure) {
  // With no earlier scene to keep, a failed open still has to leave a usable one. The status must
  // report the failure even though a scene exists afterwards.
  EXPECT_NE(openProject(projectPath("missing.qra")), 0);
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_NE(manager->GetScene()->camera("dflt_cam"), nullptr);
}

// Damaged projects, each made from a good one: never a crash, a failure
// status and the scene that was there kept.
TEST_F(SceneLoadTest, AProjectThatFailsToLoadKeepsTheSceneThatWasThere) {
  const std::string good = savedProjectText();
  // These three positions mark where the good text is cut. They are asserted before use because
  // substr with npos would return the whole, undamaged project.
  const size_t sceneStart = good.find("begin SceneX");
  const size_t boxStart = good.find("ObjectP", sceneStart);
  const size_t sceneEnd = good.rfind("end SceneX");
  ASSERT_NE(sceneStart, std::string::npos);
  ASSERT_NE(boxStart, std::string::npos);
  ASSERT_NE(sceneEnd, std::string::npos);
  std::string newer = good;
  // The first "4.0" in the text is the one in the version line, which opens the file. The later
  // animVersion entries keep theirs.
  newer.replace(newer.find("4.0"), 3, "5.0");
  std::string unknownBlock = good;
  unknownBlock.insert(sceneStart, "begin NoSuchThing\nend NoSuchThing\n");

  struct Case {
    const char* what;
    std::string text;
    int status;  // 0: any failure
  };
  // The cuts move steadily deeper into the file. Adding 6 to the position of "RenderSize" leaves
  // "Render", and adding 13 to the scene's start keeps "begin SceneX" and its line end. The last
  // case lacks just the closing line and what follows it.
  const Case cases[] = {
      {"newer version", newer, -2},
      {"unknown block", unknownBlock, -1},
      {"empty", "", 0},
      {"cut inside the version line", good.substr(0, 20), 0},
      {"cut inside a keyword", good.substr(0, good.find("RenderSize") + 6), 0},
      {"cut before the scene", good.substr(0, sceneStart), 0},
      {"cut after the scene's begin line", good.substr(0, sceneStart + 13), 0},
      {"cut inside the box", good.substr(0, boxStart + 30), 0},
      {"cut before the scene's end", good.substr(0, sceneEnd), 0},
  };
  makeAnimatedScene();
  // Taken once for the whole loop. As a failed open must not replace the scene, the same two
  // pointers have to hold for case after case.
  SceneX* scene = manager->GetScene();
  SceneX* lightBin = manager->GetLightBinScene();
  for (const Case& c : cases) {
    DiagnosticsCapture messages;
    const std::string path = projectPath("damaged.qra");
    writeText(path, c.text);
    const int status = openProject(path);
    if (c.status != 0)
      EXPECT_EQ(status, c.status) << c.what;
    else
      EXPECT_NE(status, 0) << c.what;
    expectOldSceneKept(scene, lightBin, c.what);
    // A refused file must not leave its version behind: after the 5.0 project the manager still
    // has to report 4.
    EXPECT_EQ(manager->GetFileVersionMajor(), 4) << c.what;
  }
  // A folder cannot be read as a project.
  DiagnosticsCapture messages;
  EXPECT_EQ(openProject(projectsFolder()), 1);
  expectOldSceneKept(scene, lightBin, "folder");
}

// A new scene read from a file that gives no scene block is refused with
// a message, whichever front end reads it: the blank scene it would leave
// is no project. The scene block without the settings still reads.
TEST_F(SceneLoadTest, AFileWithoutASceneBlockIsNoProject) {
  // Goes back from "begin SceneX" to the start of its line, so that the settings part ends with a
  // full line and the scene part keeps its indentation.
  const std::string good = savedProjectText();
  const size_t sceneStart = good.rfind('\n', good.find("begin SceneX")) + 1;
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "Scene error: the file is empty; it holds no project."},
      {"blank lines", "\n  \n\t\n", "Scene error: the file holds no scene; it is not a project."},
      {"settings alone", good.substr(0, sceneStart), "Scene error: the file holds no scene; it is not a project."},
  };
  const std::string path = projectPath("read.qra");
  // Opens the file anew on each call, so it reads whatever was last written to the path. It calls
  // LoadSceneFromFile directly, without the openProject helper the other tests use.
  auto load = [&] {
    AFileSpec location(path.c_str(), 0, 0);
    AFile file(&location);
    EXPECT_EQ(file.openFileRead(TorvaSceneManager::kFileBufferSize), 0);
    return manager->LoadSceneFromFile(file, false, true, true, true);
  };
  for (const Case& c : cases) {
    writeText(path, c.text);
    DiagnosticsCapture messages;
    EXPECT_EQ(load(), -1) << c.what;
    EXPECT_TRUE(messages.contains(c.message)) << c.what << ": " << ::testing::PrintToString(messages.messages());
  }
  // The same text cut the other way: the scene block and what follows, without the settings before
  // it.
  writeText(path, good.substr(sceneStart));
  EXPECT_EQ(load(), 0);
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
}

// A project names its images by file name alone when they lie beside it:
// opened from a program started in another folder, it still finds them.
TEST_F(SceneLoadTest, AnImageBesideTheProjectIsFoundWhereverTheProgramRuns) {
  std::string text = savedProjectText();
  // The position just after the "begin SceneX" line, so the image block lands inside the scene and
  // is read as part of it.
  const size_t body = text.find('\n', text.find("begin SceneX")) + 1;
  text.insert(body, "  begin ImageFile\n   name \"ImageFile.1\"\n   image \"Title.tga,0,0\"\n  end ImageFile\n");
  writeText(projectPath("title.qra"), text);
  // One letter is no real image. The test asks whether the file is found, not whether it can be
  // decoded.
  writeText(projectPath("Title.tga"), "t");
  // The search for images runs (quiet use skips it); no dialog is shown.
  manager->SetQuiet(false);
  ASSERT_EQ(openProject(projectPath("title.qra")), 0);
  auto* image = dynamic_cast<ImageFile*>(manager->GetScene()->imageFile("ImageFile.1"));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->isMissing());
  EXPECT_EQ(image->getFSpec().path(), projectPath("Title.tga"));
}

TEST_F(SceneLoadTest, AFailedProjectGivesBackTheSettingsAndCameraViews) {
  makeAnimatedScene();
  manager->GetRenderer()->SetRenderSize(300, 200);
  TorvaCameraManager* cameras = app.GetCameraManager();
  cameras->AppendView(new TorvaCameraView(nullptr, "Side"));
  const int views = cameras->GetViewCount();

  // Settings read before the line that fails.
  const std::string text = "RenderSize 99 99\nVersion \"Orbixandrel Mac-Qam Scene Format 9.9\"\n";
  writeText(projectPath("bad.qra"), text);
  EXPECT_NE(openProject(projectPath("bad.qra")), 0);

  double w = 0, h = 0;
  manager->GetRenderer()->GetRenderSize(w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(cameras->GetViewCount(), views);
}

TEST_F(SceneLoadTest, AnOlderProjectIsOfferedConversionOnceAndReadsAsTheCurrentVersion) {
  const std::string old = olderProject();

  DiagnosticsCapture messages;
  ASSERT_EQ(openProject(old), 0);
  // Counts the messages that hold the offer; each comparison adds 1 or 0. A second offer during
  // the same open would make it 2.
  int offers = 0;
  for (const std::string& m : messages.messages())
    offers += m.find("older version of the software") != std::string::npos;
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(manager->GetFileVersionMajor(), 4);
  EXPECT_EQ(manager->GetFileVersionMinor(), 0);
  // Quiet use answers no button: the tracks stay as they were read.
  auto* track = dynamic_cast<AnimTrack*>(manager->GetScene()->animTrack(0));
  ASSERT_NE(track, nullptr);
  ASSERT_GT(track->getSegmentCount(), 0);
  // The file version reads as 4.0 while the segment still says 3: the manager's version and the
  // version kept in each segment are separate.
  EXPECT_EQ(track->getSegment(0)->versionMajor, 3);
}

// In interactive use the user answers the offer: "Convert" (Return) brings
// the tracks to the current version, "Later" (Command-period) keeps them.
TEST_F(SceneLoadTest, TheUsersAnswerToTheConversionOfferDecides) {
  const std::string old = olderProject();

  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  app.SetQuiet(false);
  struct Case {
    bool command;
    platform::HostKey key;
    int version;
  };
  // Both cases open the same file. The second expects version 3 after the first has converted, so
  // a conversion may change the tracks in memory but not the file on disk.
  for (const Case c : {Case{false, platform::HostKey::Return, 4}, Case{true, platform::HostKey::Period, 3}}) {
    SCOPED_TRACE(c.version);
    platform::HeadlessScreen screen{640, 480};
    // The keys are sent before the open, so they are waiting when the offer appears. Left Ctrl is
    // held around the period to act as the Command key.
    if (c.command) screen.keyDown(platform::HostKey::LeftCtrl);
    screen.typeKey(c.key);
    if (c.command) screen.keyUp(platform::HostKey::LeftCtrl);
    ASSERT_EQ(openProject(old), 0);
    auto* track = dynamic_cast<AnimTrack*>(manager->GetScene()->animTrack(0));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getSegment(0)->versionMajor, c.version);
  }
  app.SetQuiet(true);
  SetDeliverableResourceFolder("");
}

// The off-screen check, with a Set-Up window that keeps its rectangle.
class FrameWindow : public TorvaOptionsWindow {
 public:
  Frame GetFrame() const override { return frame; }
  void SetFrame(const Frame& f) override { frame = f; }
  Frame frame;
};

TEST_F(SceneLoadTest, TheOffscreenCheckMeasuresTheWindowAndRespectsThePreference) {
  FrameWindow window;
  // The application now points to a window on this function's stack, so the pointer has to be
  // cleared before the function returns.
  app.optionsWindow = &window;
  struct Case {
    TorvaOptionsWindow::Frame frame;
    bool alertOn;
    bool asked;
  };
  // The second and last rows share a frame and differ in the preference alone, which shows that
  // the preference silences the question. A left edge of 20000 is also far out, but counts as not
  // placed and raises no question.
  const Case cases[] = {
      {{100, 100, 800, 500}, true, false},   {{5000, 100, 800, 500}, true, true},  // left beyond the screen
      {{20000, 100, 800, 500}, true, false},                                       // never placed
      {{100, -5, 800, 500}, true, true},                                           // above the screen
      {{5000, 100, 800, 500}, false, false},
  };
  makeAnimatedScene();
  for (const Case& c : cases) {
    window.frame = c.frame;
    app.prefs.AlertUsersOfOffscreenWindows = c.alertOn;
    // InitScene sets this flag when it checks the windows, so it is cleared for each case to have
    // the check run again.
    manager->windowsChecked = false;
    DiagnosticsCapture messages;
    manager->InitScene(false);
    EXPECT_EQ(messages.contains("may be offscreen"), c.asked) << c.frame.left << "," << c.frame.top;
    // The flag must be set when the alert is on. With the alert off, either value passes.
    EXPECT_TRUE(manager->windowsChecked || !c.alertOn);
  }
  app.optionsWindow = nullptr;
}

TEST_F(SceneLoadTest, InitialisingSetsTheUndoDepthAndTheRenderedScene) {
  makeAnimatedScene();
  app.prefs.SetNumUndos(3);
  // Takes the scene away from the renderer first, so that finding it there afterwards can only be
  // the work of InitScene.
  manager->GetRenderer()->SetScene(nullptr, TorvaRenderer::kScene);
  manager->InitScene(false);
  EXPECT_EQ(manager->GetRenderer()->GetScene(), manager->GetScene());
  EXPECT_EQ(manager->GetScene()->getUndoredo()->getStacksize(), 3);
}

}  // namespace
