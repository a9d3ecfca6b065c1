#include "app/styles/TorvaLightingStyleManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/undo/VeskUndo.h"
#include "core/Diagnostics.h"
#include "app/styles/TorvaSwatchControl.h"
#include "scene/LightX.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/styles/StylesTestSupport.h"
#include "ui/toolkit/qrDragCtl.h"

namespace {

using Bin = TorvaStyleList<TorvaLightingStyle>;

// Connects the app's lighting style manager with the window defined here. The window is a member
// of the fixture, so the app may point at it only between SetUp and TearDown.
class LightingStyleTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    manager = app.lightingStyleManager.get();
    app.optionsWindow = &window;
  }
  // The drag contents are global and hold a swatch's address, so they are zeroed before ClearList
  // empties the bin. The window pointer goes last of the fixture's own state, so the manager still
  // has its window while the bin is emptied.
  void TearDown() override {
    qrDragCtl::m_DragContents = 0;
    manager->bin->ClearList();
    app.optionsWindow = nullptr;
    AppTest::TearDown();
  }

  Bin& bin() { return *manager->bin; }

  // A swatch of that name in bin row `row` (-1: out of the grid).
  TorvaLightingStyle* swatch(const char* name, int row) {
    // The style is handed to the bin by AddStyle and is not deleted here. Its name tag is made in
    // the scene's own member registry; one conflict test below swaps in a tag without a registry
    // to check the difference.
    auto* s = new TorvaLightingStyle(&scene, nullptr);
    s->SetNameTag(NameTag(&scene.memberRegistry(), name), nullptr);
    // A swatch out of the grid has -1 for both row and column, so a negative row forces the column
    // to -1 as well. The placed ones all stand in column 0.
    bin().AddStyle(s, row, row < 0 ? -1 : 0);
    return s;
  }
  // Each character becomes a swatch of its own in the next row: "ABCD" gives A in row 0 up to D in
  // row 3.
  void fill(const char* names) {
    int row = 0;
    for (const char* c = names; *c; ++c) {
      const char name[2] = {*c, 0};
      swatch(name, row++);
    }
  }
  // The names in list order, each with its row.
  std::string layout() {
    // The walk follows the list and not the grid, so a test sees reordering of the list as well as
    // changed rows. "A0 C2 U-1" means A in row 0, nothing in row 1, C in row 2 and U out of the
    // grid.
    std::string out;
    for (int i = 0; i < bin().count; ++i)
      out += (out.empty() ? "" : " ") + std::string(bin().data[i]->GetName()) + std::to_string(bin().data[i]->GetRow());
    return out;
  }
  // Joins the name and state of each swatch whose state is not 0, in list order and without
  // blanks: "B1" is swatch B in state 1, and an empty string means that nothing is selected.
  std::string selected() {
    std::string out;
    for (int i = 0; i < bin().count; ++i)
      if (bin().data[i]->GetSelectionState() != 0)
        out += std::string(bin().data[i]->GetName()) + std::to_string(bin().data[i]->GetSelectionState());
    return out;
  }
  // A drag carries the swatch's address as an integer. Tests must set it before calling
  // HandleStyleDrag, since that call receives just the two cells; a null swatch gives 0, which
  // stands for nothing dragged.
  static void dragging(TorvaStyle* s) { qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(s); }

  static LightX* light(SceneX& in, const char* name, double intensity) {
    auto* l = new LightX(&in, name);
    l->setIntensity(intensity);
    return l;
  }
  struct Lamp {
    const char* name;
    double intensity;
  };
  // A scene of lights named after the style, which the style owns.
  static SceneX& lightsOf(TorvaLightingStyle& style, const char* name, std::initializer_list<Lamp> lamps) {
    auto* lights = new SceneX(name);
    for (const Lamp& l : lamps) light(*lights, l.name, l.intensity);
    style.SetLightScene(lights);
    return *lights;
  }
  static std::string lightNames(const SceneX& s) { return listNames(s, &SceneX::lightCount, &SceneX::light); }
  // Gives -1 when the scene has no light of that name or it is not a LightX, a value none of the
  // tests uses as an intensity, so a missing light cannot pass for a dark one.
  static double intensity(const SceneX& s, const char* name) {
    auto* l = dynamic_cast<LightX*>(s.light(name));
    return l ? l->getIntensity() : -1;
  }
  std::string undoState() {
    // Both counts start at -1, so a call that fills in nothing shows up as "u-1 r-1" and is not
    // mistaken for an empty history, "u0 r0".
    int u = -1, r = -1;
    VeskUndoState(&scene, &u, &r);
    return "u" + std::to_string(u) + " r" + std::to_string(r);
  }

  stylestest::SwatchTabsWindow window;
  TorvaLightingStyleManager* manager = nullptr;
};

TEST_F(LightingStyleTest, ApplyingAStyleIsOneUndoStepThatTakesTheSceneBackExactly) {
  light(scene, "Key", 1.0);
  light(scene, "Fill", 0.5);
  // The style's second light bears the scene's first light's name.
  auto style = std::make_unique<TorvaLightingStyle>(&scene, nullptr);
  // Lights pair up by position and not by name: Key, the scene's first light, takes 0.25 from
  // Back, and Fill takes 0.75 from the style's Key. Pairing by name would give Key 0.75. The
  // style's first light must also become Key while its second still bears that name, which is the
  // clash this order sets up.
  SceneX& lights = lightsOf(*style, "Evening", {{"Back", 0.25}, {"Key", 0.75}});

  const std::string before = apptest::sceneText(scene);
  ASSERT_TRUE(manager->ApplyLightingStyle(style.get(), &scene));
  EXPECT_EQ(lightNames(scene), "Key Fill");
  EXPECT_EQ(intensity(scene, "Key"), 0.25);
  EXPECT_EQ(intensity(scene, "Fill"), 0.75);
  // The style's lights took the scene's names, none twice.
  EXPECT_EQ(lightNames(lights), "Key Fill");
  EXPECT_EQ(window.calls, "lightInit viewer ");

  // Both texts are kept because undo must bring back the whole scene and redo must reach the same
  // result again, not just the two intensities.
  const std::string after = apptest::sceneText(scene);
  EXPECT_EQ(undoState(), "u1 r0");
  VeskUndo(&scene);
  EXPECT_EQ(apptest::sceneText(scene), before);
  VeskRedo(&scene);
  EXPECT_EQ(apptest::sceneText(scene), after);
}

TEST_F(LightingStyleTest, AStyleThatCannotLightTheSceneChangesNothing) {
  light(scene, "Key", 1.0);
  light(scene, "Fill", 0.5);
  TorvaLightingStyle withFew(&scene, nullptr), withEnough(&scene, nullptr), empty(&scene, nullptr);
  SceneX& few = lightsOf(withFew, "Few", {{"Sun", 0.3}});
  // This style has enough lights for the scene and appears only with a null target, so that case
  // can fail for no other reason than the missing scene.
  SceneX& enough = lightsOf(withEnough, "Enough", {{"Sun", 0.3}, {"Moon", 0.1}});
  const struct {
    const char* what;
    TorvaLightingStyle* style;
    SceneX* target;
  } cases[] = {
      {"no style", nullptr, &scene},
      {"no scene", &withEnough, nullptr},
      {"a style without lights", &empty, &scene},
      {"fewer lights than the scene", &withFew, &scene},
  };
  // One snapshot serves all the cases, since a refused call may leave neither a change in the
  // scene nor an undo step. A change that slipped through would make the later cases fail too.
  const std::string before = apptest::sceneText(scene);
  for (const auto& c : cases) {
    EXPECT_FALSE(manager->ApplyLightingStyle(c.style, c.target)) << c.what;
    EXPECT_EQ(apptest::sceneText(scene), before) << c.what;
    EXPECT_EQ(undoState(), "u0 r0") << c.what;
    EXPECT_EQ(lightNames(few), "Sun") << c.what;
    EXPECT_EQ(lightNames(enough), "Sun Moon") << c.what;
  }
}

// A drop of one bin swatch onto another: the dragged one goes before its
// target, and the bin stays without holes.
TEST_F(LightingStyleTest, ADropOnASwatchInsertsTheDraggedOneBeforeIt) {
  // The dragged swatch is taken out first and the gap closes. For A on C, the rest is B C D, and A
  // goes in before C, giving B A C D with rows 0 to 3. A drop of C on itself changes no order but
  // still counts as handled.
  const struct {
    const char* dragged;
    const char* target;
    const char* layout;
  } cases[] = {
      {"D", "B", "A0 D1 B2 C3"},
      {"A", "C", "B0 A1 C2 D3"},
      {"B", "A", "B0 A1 C2 D3"},
      {"C", "C", "A0 B1 C2 D3"},
  };
  for (const auto& c : cases) {
    bin().ClearList();
    fill("ABCD");
    // Cleared after the bin is filled, so the log compared below holds just what the drop itself
    // caused, a single "styles+ ".
    window.calls.clear();
    TorvaSwatchControl source(1, TorvaSwatchControl::kLightingStyleDrag);
    TorvaSwatchControl target(2, TorvaSwatchControl::kLightingStyleDrag);
    // A target that holds a swatch asks for insertion before it. The tests for empty cells leave
    // the style unset and give a display position instead.
    target.SetStyle(bin().GetNamedStyle(c.target), false);
    dragging(bin().GetNamedStyle(c.dragged));
    EXPECT_TRUE(manager->HandleStyleDrag(&source, &target)) << c.dragged << " on " << c.target;
    EXPECT_EQ(layout(), c.layout) << c.dragged << " on " << c.target;
    EXPECT_EQ(bin().GetRows(), 4);
    EXPECT_EQ(window.calls, "styles+ ");
  }
}

TEST_F(LightingStyleTest, DropsFromOrOntoOtherKindsOfCellAreRefused) {
  fill("AB");
  TorvaSwatchControl styleCell(1, TorvaSwatchControl::kLightingStyleDrag);
  TorvaSwatchControl lightCell(2, TorvaSwatchControl::kLightDrag);
  TorvaSwatchControl target(3, TorvaSwatchControl::kLightingStyleDrag);
  target.SetStyle(bin().GetNamedStyle("A"), false);
  // Each case breaks one condition and keeps the others valid. The light cell is tried on both
  // ends, because the kind of source and the kind of target both have to match.
  const struct {
    const char* what;
    TorvaSwatchControl* source;
    TorvaSwatchControl* target;
    TorvaStyle* dragged;
  } cases[] = {
      {"no source", nullptr, &target, bin().GetNamedStyle("B")},
      {"a light cell as source", &lightCell, &target, bin().GetNamedStyle("B")},
      {"a light cell as target", &styleCell, &lightCell, bin().GetNamedStyle("B")},
      {"nothing dragged", &styleCell, &target, nullptr},
  };
  for (const auto& c : cases) {
    dragging(c.dragged);
    EXPECT_FALSE(manager->HandleStyleDrag(c.source, c.target)) << c.what;
    EXPECT_EQ(layout(), "A0 B1") << c.what;
    EXPECT_EQ(window.calls, "") << c.what;
  }
}

TEST_F(LightingStyleTest, ADropOnAnEmptyCellMovesTheSwatchThereAndSelectsIt) {
  fill("ABCD");
  bin().SetSelection(bin().GetNamedStyle("A"), false);
  // The tab shows the bin from row 1 on, so a display row has to be raised by one before it names
  // a bin row.
  window.scroll[TorvaOptionsWindow::kLightingStyleTab] = 1;
  TorvaSwatchControl source(1, TorvaSwatchControl::kLightingStyleDrag);
  TorvaSwatchControl empty(2, TorvaSwatchControl::kLightingStyleDrag);
  // The second cell shown, bin row 2 with the tab scrolled by one: taken
  // by C, so C leaves the grid and B takes its place.
  empty.SetDisplayPos(1, 0);
  dragging(bin().GetNamedStyle("B"));
  EXPECT_TRUE(manager->HandleStyleDrag(&source, &empty));
  // B moves to row 2 and pushes C out to -1. Rows 0, 2 and 3 are then filled by A, B and D, and
  // closing the hole at row 1 gives A0 B1 D2. C stays in the list behind the placed ones.
  EXPECT_EQ(layout(), "A0 B1 D2 C-1");
  // A was selected before the drop; the moved swatch takes the selection over from it.
  EXPECT_EQ(selected(), "B1");
  EXPECT_EQ(window.calls, "styles+ stylesSelection styles+ ");

  // Past the end of the bin: the swatch moves to the end.
  empty.SetDisplayPos(4, 0);
  dragging(bin().GetNamedStyle("A"));
  EXPECT_TRUE(manager->HandleStyleDrag(&source, &empty));
  EXPECT_EQ(layout(), "B0 D1 A2 C-1");
  EXPECT_EQ(selected(), "A1");
}

TEST_F(LightingStyleTest, ADoubleClickLightsTheCurrentSceneAndClearsTheSelection) {
  light(scene, "Key", 1.0);
  TorvaLightingStyle* noon = swatch("Noon", 0);
  lightsOf(*noon, "Noon", {{"Sun", 0.4}});
  swatch("Dusk", 1);
  bin().SetSelection(noon, false);
  TorvaSwatchControl cell(1, TorvaSwatchControl::kLightingStyleDrag);
  dragging(noon);
  // A null target is how a double click reaches the manager: the dragged style lights the current
  // scene in one undo step, and the bin's layout stays as it was.
  EXPECT_TRUE(manager->HandleStyleDrag(&cell, nullptr));
  EXPECT_EQ(intensity(scene, "Key"), 0.4);
  EXPECT_EQ(undoState(), "u1 r0");
  EXPECT_EQ(selected(), "");
  EXPECT_EQ(bin().GetSelectedCount(), 0);
  EXPECT_EQ(layout(), "Noon0 Dusk1");
}

TEST_F(LightingStyleTest, DeletingTheBinTakesTheChosenSwatches) {
  // Deleting the selection without files leaves a hole, so C stays in row 2 and the bin counts 3
  // rows. With files the rest closes up: C moves to row 1 and 2 rows remain. When the whole bin
  // goes, the unplaced U goes too, whatever the file flag says.
  const struct {
    bool onlySelected, withFiles;
    const char* layout;
    int rows;
  } cases[] = {
      {true, false, "A0 C2 U-1", 3},
      {true, true, "A0 C1 U-1", 2},
      {false, false, "", 0},
      {false, true, "", 0},
  };
  for (const auto& c : cases) {
    bin().ClearList();
    fill("ABCD");
    swatch("U", -1);
    bin().SetSelection(bin().GetNamedStyle("B"), false);
    // The second argument adds to the selection; the call before it, with false, starts a new one.
    // B and D are therefore both chosen.
    bin().SetSelection(bin().GetNamedStyle("D"), true);
    window.calls.clear();
    manager->DeleteStyleBin(c.onlySelected, c.withFiles);
    EXPECT_EQ(layout(), c.layout) << c.onlySelected << c.withFiles;
    EXPECT_EQ(bin().GetRows(), c.rows) << c.onlySelected << c.withFiles;
    EXPECT_EQ(bin().GetSelectedCount(), 0) << c.onlySelected << c.withFiles;
    EXPECT_EQ(window.calls, "styles+ styles+ ");
  }
}

TEST_F(LightingStyleTest, ADropWithTheCopyModifierPlacesACopyAndKeepsTheOriginal) {
  fill("AB");
  // The original gets a light scene of its own so that the test can check that the copy arrives
  // with lights and not just with a name.
  lightsOf(*bin().GetNamedStyle("A"), "A", {{"Sun", 0.4}});
  TorvaSwatchControl source(1, TorvaSwatchControl::kLightingStyleDrag);
  source.SetCopyFlag(true);
  TorvaSwatchControl empty(2, TorvaSwatchControl::kLightingStyleDrag);
  empty.SetDisplayPos(2, 0);
  dragging(bin().GetNamedStyle("A"));
  EXPECT_TRUE(manager->HandleStyleDrag(&source, &empty));
  ASSERT_EQ(bin().count, 3);
  TorvaLightingStyle* copy = bin().GetStyleForPos(2, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_STRNE(copy->GetName(), "A");
  // The copy's name is chosen by the program, so the expected text is built from the name read
  // back; the test requires only that it differs from A.
  EXPECT_EQ(layout(), std::string("A0 B1 ") + copy->GetName() + "2");
  EXPECT_EQ(selected(), std::string(copy->GetName()) + "1");
  ASSERT_NE(copy->GetLightSceneX(), nullptr);
  EXPECT_EQ(intensity(*copy->GetLightSceneX(), "Sun"), 0.4);
}

// Libraries of lighting styles, written and appended through files.
class LightingStyleLibraryTest : public LightingStyleTest {
 protected:
  // A style named `name` in bin row `row` whose one light "Sun" has the
  // intensity.
  TorvaLightingStyle* style(const char* name, int row, double sun) {
    TorvaLightingStyle* s = swatch(name, row);
    lightsOf(*s, name, {{"Sun", sun}});
    return s;
  }
  // Saves the bin as a library and empties the bin.
  std::string saveLibrary() {
    const std::string path = folder + "/styles.qrls";
    // The writer and the manager share one open file: the library is saved into it and the close
    // must then report 0. The bin is emptied only afterwards, because saving reads the styles from
    // it.
    stylestest::LibraryFile out(path, true, FourCC("QRLS"));
    manager->SaveLibrary(out.get());
    EXPECT_EQ(out.close(), 0);
    bin().ClearList();
    return path;
  }
  void append(const std::string& path, bool replace) {
    stylestest::LibraryFile in(path, false);
    // A failed ASSERT leaves only this helper, not the calling test, whose own checks then run
    // against a bin that nothing was added to.
    ASSERT_TRUE(in.isOpen());
    manager->AppendLibrary(in.get(), replace);
  }
  // The styles cell by cell ("-" for an empty one), each with its sun's
  // intensity; then the ones out of the grid.
  std::string cells() {
    std::string out;
    auto put = [&](TorvaLightingStyle* s) {
      // A style without a light scene prints "?", and one whose scene lacks a "Sun" prints -1, so
      // the two kinds of loss can be told apart in a failure.
      char sun[32] = "?";
      if (s && s->GetLightSceneX()) std::snprintf(sun, sizeof sun, "%g", intensity(*s->GetLightSceneX(), "Sun"));
      out += (out.empty() ? "" : " ") + (s ? std::string(s->GetName()) + "=" + sun : std::string("-"));
    };
    // Empty rows are printed as "-", so holes stay visible, unlike in layout(). The unplaced
    // styles follow in a second pass, as no grid position finds them.
    for (int r = 0; r < bin().RecalcRowCount(); ++r) put(bin().GetStyleForPos(r, 0));
    for (int i = 0; i < bin().count; ++i)
      if (bin().data[i]->GetRow() < 0) put(bin().data[i]);
    return out;
  }

  stylestest::InterfaceTexts texts;
  std::string folder = stylestest::scratchFolder("lighting-style-library");
};

TEST_F(LightingStyleLibraryTest, ALibraryHoldsThePlacedStylesAndAppendsBelowTheBin) {
  style("Noon", 0, 0.5);
  style("Dusk", 1, 0.25);
  style("Kept", -1, 0.75);
  const std::string path = saveLibrary();
  const std::string text = stylestest::readText(path);
  EXPECT_EQ(text.find("SceneX \"Kept\""), std::string::npos);
  EXPECT_EQ(text.find("name \"Kept\""), std::string::npos) << text;

  style("Dawn", 0, 0.1);
  // Leaving row 1 empty shows that appending counts from the last used row and does not fill
  // holes: the library starts in row 3, with Noon there and Dusk in row 4.
  style("Late", 2, 0.9);
  window.calls.clear();
  append(path, false);
  // Read in file order from the row after the bin's last row on.
  EXPECT_EQ(cells(), "Dawn=0.1 - Late=0.9 Noon=0.5 Dusk=0.25");
  EXPECT_EQ(window.calls, "styles+ ");
  // Nothing of the read is left over: the library scene went with it.
  EXPECT_EQ(manager->libraryScene, nullptr);
}

TEST_F(LightingStyleLibraryTest, ALibraryThatCannotBeWrittenIsReported) {
  style("Noon", 0, 0.5);
  const std::string path = folder + "/read-only.qrls";
  // The file has to exist before it can be opened for reading, so an empty one is written first.
  stylestest::writeText(path, "");
  // A file open for reading takes no bytes.
  stylestest::LibraryFile in(path, false);
  ASSERT_TRUE(in.isOpen());
  app.SetQuiet(true);
  DiagnosticsCapture messages;
  manager->SaveLibrary(in.get());
  EXPECT_TRUE(messages.contains("The lighting style library could not be saved."));
}

TEST_F(LightingStyleLibraryTest, AppendingWithReplaceEmptiesTheBinFirst) {
  style("Noon", 0, 0.5);
  const std::string path = saveLibrary();
  style("Dawn", 0, 0.1);
  // An unplaced style goes as well when the bin is replaced, and the library then starts in row 0
  // again.
  style("Kept", -1, 0.2);
  append(path, true);
  EXPECT_EQ(cells(), "Noon=0.5");
}

// The answer to the one name-conflict question of an append decides for
// every conflicting style; the others are appended whatever it is.
TEST_F(LightingStyleLibraryTest, TheConflictAnswerDecidesOnlyForTheConflictingStyles) {
  // The library brings Noon and Evening, and the bin holds its own Evening in row 0 and Dawn in
  // row 1. Noon has no conflict and lands in row 2 each time. Replacing puts the new Evening with
  // 0.75 into the old one's row 0; renaming keeps the old one and adds Evening.1 in row 3.
  const struct {
    const char* what;
    int button;        // 0: quiet use, which answers "Ignore new"
    bool foreignName;  // the old style's name is not in the scene's registry
    const char* cells;
  } cases[] = {
      {"ignore new", 0, false, "Evening=0.1 Dawn=0.2 Noon=0.5"},
      {"replace old", 1, false, "Evening=0.75 Dawn=0.2 Noon=0.5"},
      {"rename new", 2, false, "Evening=0.1 Dawn=0.2 Noon=0.5 Evening.1=0.75"},
      {"rename new, old name elsewhere", 2, true, "Evening=0.1 Dawn=0.2 Noon=0.5 Evening.1=0.75"},
  };
  style("Noon", 0, 0.5);
  style("Evening", 1, 0.75);
  const std::string path = saveLibrary();
  for (const auto& c : cases) {
    bin().ClearList();
    TorvaLightingStyle* old = style("Evening", 0, 0.1);
    // A tag made without a registry keeps the name out of the scene's own names, so the conflict
    // has to be found against the bin's styles.
    if (c.foreignName) old->SetNameTag(NameTag(nullptr, "Evening"), nullptr);
    style("Dawn", 1, 0.2);
    stylestest::AlertUser user;
    app.SetQuiet(c.button == 0);
    // The press is arranged before the append, because the question comes up while append is still
    // running.
    if (c.button) user.willPress(c.button);
    DiagnosticsCapture messages;
    append(path, false);
    EXPECT_EQ(cells(), c.cells) << c.what;
    user.settle();
  }
}

TEST_F(LightingStyleLibraryTest, TheConflictQuestionComesOncePerAppend) {
  style("Evening", 0, 0.75);
  style("Dawn", 1, 0.5);
  const std::string path = saveLibrary();
  style("Evening", 0, 0.1);
  style("Dawn", 1, 0.2);
  // In quiet use the question lands among the captured messages and is answered with "Ignore new",
  // so it can be counted. Both library styles conflict here: asking per style would give 2, and
  // both old intensities must survive.
  app.SetQuiet(true);
  DiagnosticsCapture messages;
  append(path, false);
  int asked = 0;
  for (const std::string& m : messages.messages())
    asked += m.find("Some incoming (new) lighting styles have the same name") != std::string::npos;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(cells(), "Evening=0.1 Dawn=0.2");
}

}  // namespace
