// The light manager: the seven standard lights pushed into a holding scene
// and popped back, the light bin's swatches made from scene lights, the
// drags and double-clicks of the light tab, deleting the bin, and light
// libraries saved and appended.
#include "app/styles/TorvaLightManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaSwatchControl.h"
#include "core/AFile.h"
#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "scene/LightX.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/SceneManagerTestSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrDragCtl.h"

namespace apptest {
namespace {

// Drives the light manager through its public calls and checks the result in the bin list, in the
// light bin scene and in the fake window's log. Tests make lights in the current scene, and
// AddLight copies them into the light bin scene, so many tests count the lights of both. Drags go
// through one static slot: drag() stores the swatch, and then HandleStyleDrag is called with a
// source and a target control. The library tests use a derived fixture that saves the bin to a
// file in the scratch folder and appends it again.
constexpr unsigned long kLightLibraryType = 0x51524C4C;  // 'QRLL'
constexpr unsigned long kCreator = 0x48564E31;           // 'HVN1'

// The right light tab as the manager sees it: an active light swatch kept
// out of the bin, its editor cell, fifteen bin cells, and a log of the
// refreshes it was asked for.
class FakeLightWindow : public FakeOptionsWindow {
 public:
  FakeLightWindow() {
    // Tells each control its place on screen. The bin cell it stands for also depends on the tab's
    // scroll: with scroll 1, the control at (0,1) stands for bin cell (1,1).
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) cells[r][c].SetDisplayPos(r, c);
  }
  TorvaLightStyle* GetActiveLightStyle() const override { return active; }
  TorvaSwatchControl* GetLightEditorControl() const override { return const_cast<TorvaSwatchControl*>(&editor); }
  // Row must be 0 to 2 and col 0 to 4, since they index the array unchecked. The cast is needed
  // because the getter is const while the manager changes the control it gets.
  TorvaSwatchControl* GetLightBinCell(int row, int col) const override {
    return const_cast<TorvaSwatchControl*>(&cells[row][col]);
  }
  // Every refresh appends a word and a space to `calls`, so a test can clear the log before a step
  // and search it afterwards.
  void SetupLightStyleControls(bool) override { calls += "setup "; }
  void UpdateLightSelection() override { calls += "selection "; }
  void ResetLightScrollBar() override { calls += "resetScroll "; }
  void LightTabRefreshViewer() override { calls += "lightTab "; }

  // Null until makeActive fills it; the fixture's TearDown deletes it, not this window.
  TorvaLightStyle* active = nullptr;
  TorvaSwatchControl editor{10990, TorvaSwatchControl::kLightDrag};
  // The first number runs row by row, r * 5 + c + 1: cell (2,4) gets 15.
  TorvaSwatchControl cells[3][5] = {
      {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}},
      {{6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}},
      {{11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}},
  };
};

class LightManagerTest : public SceneManagerTest {
 protected:
  void SetUp() override {
    SceneManagerTest::SetUp();
    // AddLight puts its copies into this scene, so it must exist before a test fills the bin.
    manager->lightBinScene = new SceneX(TorvaSceneManager::kLightBinSceneName);
    // Swatch files a drag writes land in a scratch folder.
    namespace fs = std::filesystem;
    folder = std::string(HALVOREN_TEST_TMP) + "/light-manager";
    // Emptied before it is made again, so that no test reads a library left by an earlier one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    AFileSpec root(folder.c_str(), 0, 0);
    TorvaSceneManager::SetSwatchRootFolder(&root);
    // Room for ten steps in the current scene; the editor-drop test counts its undo steps there.
    VeskUndoStacksize(current(), 10);
  }
  void TearDown() override {
    // The drag slot is static and outlives the fixture; left set, it would hand the next test a
    // pointer to a deleted swatch.
    qrDragCtl::m_DragContents = 0;
    // Cleared before the active swatch and the bin go, so that clearing the bin cannot refresh a
    // window already being taken down.
    app.optionsWindow = nullptr;
    delete window.active;
    window.active = nullptr;
    // The bin's swatches unlock lights of the light bin scene.
    lights().ClearScene();
    // The root folder belongs to the class, not to this fixture, so the scratch folder must be
    // taken back here.
    TorvaSceneManager::SetSwatchRootFolder(nullptr);
    SceneManagerTest::TearDown();
  }

  TorvaLightManager& lights() { return *app.lightManager; }
  TorvaStyleList<TorvaLightStyle>& bin() { return *lights().bin; }
  // Reads manager->scene afresh on every call, so it follows a test that points the manager at
  // another scene for a while.
  SceneX* current() { return manager->scene; }
  SceneX* binScene() { return manager->lightBinScene; }

  // The light joins `in` as it is constructed, and the scene counts it from then on; callers do
  // not delete the pointer. The status call sets the disabled flag, which is why an enabled light
  // passes 0.
  static LightX* newLight(SceneX* in, const std::string& name, double intensity, bool enabled = true) {
    auto* light = new LightX(in, name.c_str());
    light->setIntensity(intensity);
    light->setStatus(enabled ? 0 : 1, DAGNode::kDisabled);
    return light;
  }
  // Null when the member is not a LightX. Tests use the result unchecked, so i must be below the
  // scene's light count.
  static LightX* lightOf(SceneX* in, int i) { return dynamic_cast<LightX*>(in->light(i)); }

  // Bin swatches for new lights of the current scene, named and lit by
  // the given intensities, placed at the first free cells.
  std::vector<TorvaLightStyle*> fillBin(const std::vector<std::string>& names) {
    std::vector<TorvaLightStyle*> out;
    for (size_t i = 0; i < names.size(); ++i) {
      // The intensity tells later which swatch is which: the second name gets 0.2, the seventh
      // 0.7.
      const double intensity = 0.1 * static_cast<double>(i + 1);
      // A light of that name is used again and its intensity reset, so a test may fill the bin
      // several times without doubling the lights of the current scene.
      auto* light = dynamic_cast<LightX*>(current()->light(names[i].c_str()));
      if (light)
        light->setIntensity(intensity);
      else
        light = newLight(current(), names[i], intensity);
      // Entry i of the result belongs to names[i]. The pointers go stale once the swatches are
      // deleted from the bin.
      out.push_back(lights().AddLight(light, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree));
    }
    return out;
  }

  // The bin in list order, "name@row,col" each.
  std::string binText() {
    std::string out;
    for (int i = 0; i < bin().count; ++i) {
      TorvaLightStyle* s = bin().GetListStyle(i);
      // The separator goes in front of every entry but the first, giving "A@0,0 B@0,1", and an
      // empty bin gives an empty string.
      out += (out.empty() ? "" : " ") + std::string(s->GetName()) + "@" + std::to_string(s->GetRow()) + "," +
             std::to_string(s->GetCol());
    }
    return out;
  }

  // Kept out of SetUp because the push, pop and plain bin tests do without this window; a test of
  // drags or cell refreshes calls it first.
  void openWindow() { app.optionsWindow = &window; }
  // The active light swatch: a swatch of a light of the current scene.
  TorvaLightStyle* makeActive(LightX* light) {
    // Overwrites the old pointer without deleting it, so a test that makes a second active swatch
    // must delete the first one before the call.
    window.active = new TorvaLightStyle(current(), light, ePutKeepExisting);
    // The editor cell shows the same swatch that GetActiveLightStyle answers, so a drag from the
    // editor and the active light agree.
    window.editor.SetStyle(window.active, false);
    return window.active;
  }
  // The slot holds an integer. The swatch is converted to TorvaStyle* first, so a reader must cast
  // back to that same type. A null swatch stores 0, an empty drag.
  static void drag(TorvaStyle* swatch) { qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(swatch); }
  // A bin cell control showing what the bin holds there (none when empty).
  TorvaSwatchControl& cell(int r, int c) {
    // The same r and c pick the window's control and the bin's cell, which is right only while the
    // light tab is not scrolled. A scrolled test takes its control from window.cells instead.
    TorvaSwatchControl& control = window.cells[r][c];
    // Set again on every call, because a drag or a deletion may have changed what the bin holds at
    // that cell.
    control.SetStyle(bin().GetStyleForPos(r, c), false);
    return control;
  }

  int undoSteps() {
    int u = 0, r = 0;
    // Fills in two counts, undo and redo; only the undo count is answered.
    VeskUndoState(current(), &u, &r);
    return u;
  }

  std::string path(const char* name) const { return folder + "/" + name; }
  static std::string readFile(const std::string& at) {
    // Binary mode keeps line ends as they were written. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(at, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  FakeLightWindow window;
  std::string folder;
};

// ---- Holding scenes ----

TEST_F(LightManagerTest, APushCopiesTheFirstSevenLightsAndAPopPutsBackTheirSettingsAndSwitches) {
  // Nine lights, two more than a plain push takes. The even ones are lit, with intensities from 0
  // to 0.8.
  for (int i = 0; i < 9; ++i) newLight(current(), "L" + std::to_string(i), 0.1 * i, i % 2 == 0);
  SceneX holding("held");
  lights().PushState(&holding);
  ASSERT_EQ(holding.lightCount(), 7);
  for (int i = 0; i < 7; ++i) {
    LightX* held = lightOf(&holding, i);
    EXPECT_STREQ(held->name(), ("L" + std::to_string(i)).c_str());
    EXPECT_NEAR(held->getIntensity(), 0.1 * i, 1e-9);
    EXPECT_EQ(held->isEnabled(), i % 2 == 0) << i;
  }

  // Every intensity and switch is changed, so a pop that did nothing would fail below.
  for (int i = 0; i < 9; ++i) {
    lightOf(current(), i)->setIntensity(5);
    lightOf(current(), i)->setStatus(i % 2 == 0 ? 1 : 0, DAGNode::kDisabled);
  }
  lights().PopState(&holding);
  // The eighth and ninth lights are the user's: they stay, as they were.
  ASSERT_EQ(current()->lightCount(), 9);
  for (int i = 0; i < 9; ++i) {
    LightX* light = lightOf(current(), i);
    // L2 returns to 0.2 and lit. L7 lies past the seventh, so it keeps the 5 and the lit switch it
    // was given after the push.
    EXPECT_NEAR(light->getIntensity(), i < 7 ? 0.1 * i : 5.0, 1e-9) << i;
    EXPECT_EQ(light->isEnabled(), i < 7 ? i % 2 == 0 : i % 2 != 0) << i;
  }
}

TEST_F(LightManagerTest, APopRestoresOnlyTheLightsTheHoldingSceneHasAndKeepsEveryLight) {
  struct Case {
    int sceneLights, heldLights;
  };
  // Fewer lights held than in the scene, lights beyond the seventh, more held than the scene has,
  // and none held at all.
  for (const Case& c : {Case{7, 5}, Case{9, 7}, Case{3, 7}, Case{8, 0}}) {
    SceneX caseScene("case");
    SceneX holding("held");
    // Declared after both scenes and so destroyed before them: the manager is back on its own
    // scene before the case's scene goes.
    ValueSaver<SceneX*> onCase(manager->scene, &caseScene);
    for (int i = 0; i < c.sceneLights; ++i) newLight(&caseScene, "L" + std::to_string(i), 5);
    for (int i = 0; i < c.heldLights; ++i) newLight(&holding, "L" + std::to_string(i), 0.5, false);
    lights().PopState(&holding);
    ASSERT_EQ(caseScene.lightCount(), c.sceneLights) << c.sceneLights << "/" << c.heldLights;
    for (int i = 0; i < c.sceneLights; ++i) {
      // With 9 scene lights and 7 held, L6 takes the held 0.5 and goes dark, while L7 keeps 5 and
      // stays lit. With 3 and 7, the four spare held lights add nothing to the scene.
      const bool restored = i < c.heldLights && i < 7;
      EXPECT_NEAR(lightOf(&caseScene, i)->getIntensity(), restored ? 0.5 : 5.0, 1e-9) << c.heldLights << " " << i;
      EXPECT_EQ(lightOf(&caseScene, i)->isEnabled(), !restored) << c.heldLights << " " << i;
    }
  }
}

TEST_F(LightManagerTest, APopTakesEachLightBackByNameFromAHoldingSceneThatServedAnotherScene) {
  SceneX holding("held");
  // An earlier scene's lights come first in the holding scene.
  for (int i = 0; i < 7; ++i) newLight(&holding, "Old" + std::to_string(i), 9);
  for (const char* name : {"Key", "Fill", "Rim"}) newLight(current(), name, 0.25);
  // The three lights join the holding scene behind the seven old ones. A pop that went by position
  // would give Key the 9 of Old0 instead of its own 0.25.
  lights().PushState(&holding);
  for (int i = 0; i < 3; ++i) lightOf(current(), i)->setIntensity(3);
  lights().PopState(&holding);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(lightOf(current(), i)->getIntensity(), 0.25, 1e-9) << i;
  EXPECT_NEAR(dynamic_cast<LightX*>(holding.light("Old0"))->getIntensity(), 9, 1e-9);
}

TEST_F(LightManagerTest, EveryLightGoesAsideAndBackAndALightAddedSinceGoesDark) {
  for (int i = 0; i < 9; ++i) newLight(current(), "L" + std::to_string(i), 0.1 * i, i % 2 == 0);
  SceneX holding("held");
  // With the second argument true the limit of seven falls away, so L7 and L8 are held too.
  lights().PushState(&holding, true);
  ASSERT_EQ(holding.lightCount(), 9);
  // Made after the push, so the holding scene has no light of this name when the pop looks for
  // one.
  LightX* added = newLight(current(), "Added", 2, true);
  for (int i = 0; i < 9; ++i) {
    lightOf(current(), i)->setIntensity(5);
    lightOf(current(), i)->setStatus(i % 2 == 0 ? 1 : 0, DAGNode::kDisabled);
  }
  lights().PopState(&holding, true);
  ASSERT_EQ(current()->lightCount(), 10);
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(lightOf(current(), i)->getIntensity(), 0.1 * i, 1e-9) << i;
    EXPECT_EQ(lightOf(current(), i)->isEnabled(), i % 2 == 0) << i;
  }
  // Nothing of the scene's own to give it: it neither lights nor shows.
  EXPECT_FALSE(added->isEnabled());
  const Color& colour = added->getColor();
  EXPECT_EQ(colour.r + colour.g + colour.b, 0.0f);
}

TEST_F(LightManagerTest, APopFromAHoldingSceneNothingWasPushedIntoKeepsEveryLightLit) {
  for (bool everyLight : {false, true}) {
    SceneX caseScene("case");
    ValueSaver<SceneX*> onCase(manager->scene, &caseScene);
    for (int i = 0; i < 3; ++i) newLight(&caseScene, "L" + std::to_string(i), 0.5);
    // Left empty on purpose. With everyLight true no scene light has a counterpart here, yet none
    // may go dark as the added light does in the test above: an empty holding scene means that
    // nothing was pushed.
    SceneX holding("held");
    lights().PopState(&holding, everyLight);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(lightOf(&caseScene, i)->isEnabled()) << everyLight << " " << i;
      EXPECT_NEAR(lightOf(&caseScene, i)->getIntensity(), 0.5, 1e-9) << everyLight << " " << i;
      EXPECT_GT(lightOf(&caseScene, i)->getColor().r, 0.0f) << everyLight << " " << i;
    }
  }
}

TEST_F(LightManagerTest, WithoutAHoldingScenePushAndPopChangeNothing) {
  newLight(current(), "Key", 0.25);
  lights().PushState(nullptr);
  lights().PopState(nullptr);
  EXPECT_EQ(current()->lightCount(), 1);
  EXPECT_NEAR(lightOf(current(), 0)->getIntensity(), 0.25, 1e-9);
}

// ---- The bin ----

TEST_F(LightManagerTest, AddedLightsAreCopiesInTheLightBinSceneUnderNamesOfTheirOwn) {
  LightX* key = newLight(current(), "Key", 0.7);
  TorvaLightStyle* first = lights().AddLight(key, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
  TorvaLightStyle* second = lights().AddLight(key, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->GetLight() && second->GetLight());
  for (TorvaLightStyle* s : {first, second}) {
    EXPECT_NE(s->GetLight(), key);
    EXPECT_EQ(s->GetLight()->scene(), binScene());
    EXPECT_NEAR(s->GetLight()->getIntensity(), 0.7, 1e-9);
  }
  EXPECT_STREQ(first->GetName(), "Key");
  // The exact new name is left open; the test asks only that it differs, and takes it from the
  // swatch for the text below.
  EXPECT_STRNE(second->GetName(), "Key");
  EXPECT_EQ(binText(), "Key@0,0 " + std::string(second->GetName()) + "@0,1");
  EXPECT_EQ(binScene()->lightCount(), 2);
  EXPECT_EQ(current()->lightCount(), 1);
}

TEST_F(LightManagerTest, AddingALightTheBinHasAlreadyAnswersItsSwatchAndKeepsTheLightLocked) {
  std::vector<TorvaLightStyle*> made = fillBin({"A", "B"});
  // This light lives in the light bin scene already, so AddLight finds its swatch instead of
  // making a copy as it does for a light of the current scene.
  LightX* inBin = made[1]->GetLight();
  ASSERT_TRUE(inBin && inBin->locked);
  EXPECT_EQ(lights().AddLight(inBin, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree), made[1]);
  EXPECT_EQ(binText(), "A@0,0 B@0,1");
  EXPECT_TRUE(inBin->locked);
  EXPECT_EQ(binScene()->lightCount(), 2);
}

TEST_F(LightManagerTest, ClearingTheSceneEmptiesTheBin) {
  // Six swatches reach into a second row, so a row count or a next free cell left over from them
  // would show when G is added.
  fillBin({"A", "B", "C", "D", "E", "F"});
  lights().ClearScene();
  EXPECT_EQ(bin().count, 0);
  EXPECT_EQ(bin().GetRows(), 0);
  lights().AddLight(newLight(current(), "G", 1), TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
  EXPECT_EQ(binText(), "G@0,0");
}

TEST_F(LightManagerTest, DeletingSelectedSwatchesDeletesTheirLightsAndRefreshesTheCells) {
  openWindow();
  std::vector<TorvaLightStyle*> made = fillBin({"A", "B", "C", "D"});
  // False starts a new selection and true adds to it, so B and D are both selected.
  bin().SetSelection(made[1], false);
  bin().SetSelection(made[3], true);
  lights().DeleteLightBin(true, false);
  // A deletion leaves its gap open: C stays at 0,2. Moving a swatch, by contrast, closes the gap.
  EXPECT_EQ(binText(), "A@0,0 C@0,2");
  EXPECT_EQ(listNames(*binScene(), &SceneX::lightCount, &SceneX::light), "A C");
  EXPECT_NE(window.calls.find("resetScroll"), std::string::npos);
  EXPECT_EQ(window.cells[0][0].GetStyle(), bin().GetListStyle(0));
  EXPECT_EQ(window.cells[0][1].GetStyle(), nullptr);
  // List index and cell differ here: C is second in the list but stands in the third cell.
  EXPECT_EQ(window.cells[0][2].GetStyle(), bin().GetListStyle(1));

  lights().DeleteLightBin(false, true);
  EXPECT_EQ(bin().count, 0);
  EXPECT_EQ(bin().GetRows(), 0);
  EXPECT_EQ(binScene()->lightCount(), 0);
  EXPECT_EQ(window.cells[0][0].GetStyle(), nullptr);
}

// ---- Drags ----

TEST_F(LightManagerTest, DragsFromOrOntoOtherKindsOfCellsAndEmptyDragsAreRefused) {
  openWindow();
  std::vector<TorvaLightStyle*> made = fillBin({"A", "B"});
  TorvaSwatchControl material(1, TorvaSwatchControl::kMaterialDrag);
  TorvaSwatchControl lighting(2, TorvaSwatchControl::kLightingStyleDrag);
  struct Case {
    TorvaSwatchControl* source;
    TorvaSwatchControl* target;
    TorvaStyle* dragged;
  };
  // A source of another kind, a target of another kind, an empty drag between two bin cells, and
  // an empty double-click. The cells are filled in once, before the loop, which holds because a
  // refused drag leaves the bin as it was.
  for (const Case& c : {Case{&material, &cell(1, 0), made[0]}, Case{&cell(0, 0), &lighting, made[0]},
                        Case{&cell(0, 0), &cell(1, 0), nullptr}, Case{&cell(0, 0), nullptr, nullptr}}) {
    drag(c.dragged);
    EXPECT_FALSE(lights().HandleStyleDrag(c.source, c.target));
    EXPECT_EQ(binText(), "A@0,0 B@0,1");
  }
}

TEST_F(LightManagerTest, ADroppedBinSwatchGoesBeforeTheSwatchItIsDroppedOn) {
  openWindow();
  struct Case {
    int dragged, onto;
    const char* order;
  };
  // E dropped on B lands in front of it, giving A E B C D. B dropped on D first leaves its own
  // cell and then goes in front of D, giving A C B D E.
  for (const Case& c : {Case{4, 1, "A E B C D"}, Case{1, 3, "A C B D E"}, Case{0, 4, "B C D A E"}}) {
    std::vector<TorvaLightStyle*> made = fillBin({"A", "B", "C", "D", "E"});
    drag(made[c.dragged]);
    EXPECT_TRUE(lights().HandleStyleDrag(&cell(0, c.dragged), &cell(0, c.onto)));
    std::string order;
    // Read cell by cell rather than from the list, so the test checks where the swatches stand on
    // screen. All five cells must be filled, since the name is read unchecked.
    for (int col = 0; col < 5; ++col) order += std::string(col ? " " : "") + bin().GetStyleForPos(0, col)->GetName();
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(bin().GetRows(), 1);
    // Empties the bin, so the next case again starts with A at 0,0 and finds the five names free.
    lights().DeleteLightBin(false, false);
  }
}

TEST_F(LightManagerTest, TheActiveLightDroppedOnAPlacedSwatchIsAddedBeforeIt) {
  openWindow();
  fillBin({"A", "B", "C"});
  TorvaLightStyle* active = makeActive(newLight(current(), "Edited", 0.9));
  drag(active);
  EXPECT_TRUE(lights().HandleStyleDrag(&window.editor, &cell(0, 1)));
  // B and C each move one cell to the right to make room.
  EXPECT_EQ(binText(), "A@0,0 Edited@0,1 B@0,2 C@0,3");
  TorvaLightStyle* added = bin().GetListStyle(1);
  EXPECT_NE(added, active);
  EXPECT_EQ(added->GetLight()->scene(), binScene());
  // 0.9 can come only from the edited light, as the bin's own swatches have 0.1 to 0.3.
  EXPECT_NEAR(added->GetLight()->getIntensity(), 0.9, 1e-9);
  EXPECT_EQ(current()->lightCount(), 4);  // the scene's light stays where it is
}

TEST_F(LightManagerTest, TheActiveLightDroppedOnAnEmptyCellIsAddedThere) {
  openWindow();
  fillBin({"A", "B", "C", "D", "E", "F"});
  // Scrolled by one row, the window's top row shows the bin's second row, where F stands at 1,0
  // and the next cell is free.
  window.scroll[TorvaOptionsWindow::kLightTab] = 1;
  TorvaLightStyle* active = makeActive(newLight(current(), "Edited", 0.9));
  drag(active);
  TorvaSwatchControl& empty = window.cells[0][1];  // bin cell (1,1), empty
  empty.SetStyle(nullptr, false);
  EXPECT_TRUE(lights().HandleStyleDrag(&window.editor, &empty));
  EXPECT_EQ(binText(), "A@0,0 B@0,1 C@0,2 D@0,3 E@0,4 F@1,0 Edited@1,1");
  TorvaLightStyle* added = bin().GetStyleForPos(1, 1);
  ASSERT_TRUE(added && added != active);
  EXPECT_EQ(added->GetSelectionState(), 1);
  EXPECT_NEAR(added->GetLight()->getIntensity(), 0.9, 1e-9);
}

TEST_F(LightManagerTest, AnActiveLightSwatchWithoutALightAddsNothing) {
  openWindow();
  fillBin({"A", "B"});
  LightX* gone = newLight(current(), "Gone", 1);
  TorvaLightStyle* active = makeActive(gone);
  // The swatch outlives its light here, so both drops, on an empty cell and on a placed swatch,
  // have nothing to copy.
  current()->deleteMember(gone);
  drag(active);
  EXPECT_FALSE(lights().HandleStyleDrag(&window.editor, &cell(0, 3)));
  EXPECT_FALSE(lights().HandleStyleDrag(&window.editor, &cell(0, 1)));
  EXPECT_EQ(binText(), "A@0,0 B@0,1");
  EXPECT_EQ(binScene()->lightCount(), 2);
}

TEST_F(LightManagerTest, ABinSwatchDroppedOnAnEmptyCellMovesOrWithTheCopyModifierIsCopied) {
  openWindow();
  std::vector<TorvaLightStyle*> made = fillBin({"A", "B", "C"});
  drag(made[0]);
  // The flag sits on the source control. The later cell(0, 0) answers that same control, and
  // showing the swatch again leaves the flag set.
  cell(0, 0).SetCopyFlag(true);
  EXPECT_TRUE(lights().HandleStyleDrag(&cell(0, 0), &cell(1, 2)));
  cell(0, 0).SetCopyFlag(false);
  ASSERT_EQ(bin().count, 4);
  TorvaLightStyle* copy = bin().GetListStyle(3);
  EXPECT_STRNE(copy->GetName(), "A");
  EXPECT_EQ(copy->GetSelectionState(), 1);
  EXPECT_NE(copy->GetLight(), made[0]->GetLight());
  // Dropped at 1,2, the copy still lands at 0,3, right behind C: the bin closes up instead of
  // leaving empty cells.
  EXPECT_EQ(binText(), "A@0,0 B@0,1 C@0,2 " + std::string(copy->GetName()) + "@0,3");

  drag(made[1]);
  EXPECT_TRUE(lights().HandleStyleDrag(&cell(0, 1), &cell(1, 0)));
  // B leaves 0,1, C and the copy each move up one cell, and B follows at 0,3 although it was
  // dropped at 1,0.
  EXPECT_EQ(binText(), "A@0,0 C@0,1 " + std::string(copy->GetName()) + "@0,2 B@0,3");
  EXPECT_EQ(binScene()->lightCount(), 4);
}

TEST_F(LightManagerTest, ADoubleClickOrADropOnTheEditorLoadsTheSwatchIntoTheActiveLightAsOneUndoStep) {
  openWindow();
  for (bool onEditor : {false, true}) {
    SCOPED_TRACE(onEditor ? "dropped on the editor" : "double-clicked");
    std::vector<TorvaLightStyle*> made = fillBin({"A", "B"});
    // Switched off in the bin, so the test can tell whether loading copies the switch along with
    // the settings.
    made[1]->GetLight()->setStatus(1, DAGNode::kDisabled);
    // The first pass leaves its light in the scene, so the second needs another name.
    LightX* edited = newLight(current(), onEditor ? "Edited2" : "Edited", 0.9);
    delete window.active;
    makeActive(edited);
    bin().SetSelection(made[0], false);
    // Forgets the steps made while setting up, so the count below is that of the drop alone.
    VeskUndoClear(current());
    const std::string before = sceneText(*current());
    drag(made[1]);
    window.calls.clear();
    // A null target stands for the double-click; the editor control stands for the drop.
    EXPECT_TRUE(lights().HandleStyleDrag(&cell(0, 1), onEditor ? &window.editor : nullptr));

    EXPECT_NEAR(edited->getIntensity(), 0.2, 1e-9);
    EXPECT_TRUE(edited->isEnabled());  // the switch is the scene light's own
    EXPECT_EQ(window.activeLight, edited);
    EXPECT_NE(window.calls.find("viewer"), std::string::npos);
    EXPECT_EQ(bin().GetSelectedCount(), 0);
    EXPECT_EQ(made[0]->GetSelectionState(), 0);
    EXPECT_EQ(binText(), "A@0,0 B@0,1");
    EXPECT_EQ(undoSteps(), 1);

    const std::string after = sceneText(*current());
    // Undo and redo are checked on the whole scene text, so a setting outside the one step would
    // show as a difference.
    EXPECT_NE(VeskUndo(current()), kVeskUndoNothing);
    EXPECT_EQ(sceneText(*current()), before);
    EXPECT_NE(VeskRedo(current()), kVeskUndoNothing);
    EXPECT_EQ(sceneText(*current()), after);
    lights().DeleteLightBin(false, false);
  }
}

// ---- Libraries ----

class LightLibraryTest : public LightManagerTest {
 protected:
  void save(const char* name) {
    AFileSpec location(path(name).c_str(), 0, 0);
    AFile file(&location);
    // ASSERT needs a function that returns void, and it leaves this helper, not the test that
    // called it.
    ASSERT_EQ(file.openFileWrite(kLightLibraryType, kCreator, AFileIO::kWriteBufferSize), 0);
    lights().SaveLibrary(file);
    // The file must be closed before append opens it, and 0 means that everything written was
    // kept.
    EXPECT_EQ(file.closeFile(), 0);
    EXPECT_EQ(lights().libraryScene, nullptr);
  }
  void append(const char* name, bool replace) {
    AFileSpec location(path(name).c_str(), 0, 0);
    AFile file(&location);
    ASSERT_EQ(file.openFileRead(AFileIO::kChunkSize), 0);
    lights().AppendLibrary(file, replace);
    file.closeFile();
    EXPECT_EQ(lights().libraryScene, nullptr);
  }
  static const std::vector<std::string>& seven() {
    // Seven names fill the first row and two cells of the second, which gives a library of more
    // than one row.
    static const std::vector<std::string> names{"A", "B", "C", "D", "E", "F", "G"};
    return names;
  }
};

TEST_F(LightLibraryTest, TheLightBinSceneIsSavedWholeAndThenOnlyThePlacedSwatches) {
  std::vector<TorvaLightStyle*> made = fillBin({"A", "B", "C"});
  // Takes B off the grid while its light stays in the light bin scene, so the saved file has three
  // lights but two swatches.
  bin().AddStyle(made[1], TorvaStyle::kNoCell, TorvaStyle::kNoCell);
  save("lights.lib");
  std::vector<std::string> blocks;
  // Only lines that start with "begin " are kept. Nested blocks are indented, so the lights inside
  // the scene block do not count.
  for (const std::string& line : lines(readFile(path("lights.lib"))))
    if (line.rfind("begin ", 0) == 0) blocks.push_back(line);
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks.front(), "begin SceneX");
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "begin TorvaLightStyle"), 2);

  // Read back in place of the bin: every light came, only placed swatches.
  append("lights.lib", true);
  // C stood at 0,2 when the bin was filled and comes back at 0,1, so B's gap does not survive.
  EXPECT_EQ(binText(), "A@0,0 C@0,1");
  EXPECT_EQ(listNames(*binScene(), &SceneX::lightCount, &SceneX::light), "A B C");
}

TEST_F(LightLibraryTest, ALibraryAppendedToAFullBinGoesBelowItAndEveryTakenNameIsRenamed) {
  fillBin(seven());
  save("lights.lib");
  append("lights.lib", false);
  ASSERT_EQ(bin().count, 14);
  // The old bin ends at 1,1, but the library starts on a fresh row, two rows down: its A goes to
  // 2,0 and its G from 1,1 to 3,1.
  const std::vector<std::pair<int, int>> cells{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 0}, {3, 1}};
  std::set<std::string> names(seven().begin(), seven().end());
  for (size_t i = 0; i < cells.size(); ++i) {
    TorvaLightStyle* added = bin().GetStyleForPos(cells[i].first, cells[i].second);
    ASSERT_TRUE(added) << i;
    ASSERT_TRUE(added->GetLight()) << i;
    EXPECT_EQ(added->GetLight()->scene(), binScene());
    EXPECT_NEAR(added->GetLight()->getIntensity(), 0.1 * static_cast<double>(i + 1), 1e-9) << i;
    // The set starts with the seven old names, so insert fails for a new swatch that kept a taken
    // name or shares one with another new swatch.
    EXPECT_TRUE(names.insert(added->GetName()).second) << added->GetName();
  }
  EXPECT_EQ(binScene()->lightCount(), 14);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bin().GetListStyle(i)->GetName(), seven()[static_cast<size_t>(i)]);
}

TEST_F(LightLibraryTest, ALibraryAppendedWithReplaceTakesTheBinsPlaceUnderItsOwnNames) {
  fillBin(seven());
  save("lights.lib");
  // X and Y join a bin that still holds the seven, so the replace has nine swatches to remove. The
  // library keeps its names because the old holders are gone by then.
  fillBin({"X", "Y"});
  append("lights.lib", true);
  EXPECT_EQ(binText(), "A@0,0 B@0,1 C@0,2 D@0,3 E@0,4 F@1,0 G@1,1");
  EXPECT_EQ(listNames(*binScene(), &SceneX::lightCount, &SceneX::light), "A B C D E F G");
  EXPECT_NEAR(bin().GetStyleForPos(1, 1)->GetLight()->getIntensity(), 0.7, 1e-9);
}

TEST_F(LightLibraryTest, BlocksThatNameNoLightOfTheLibraryAddNoSwatch) {
  const std::string lightQ =
      "begin SceneX\n name \"lib\"\n begin LightX\n  name \"Q\"\n  intensity 0.3\n end LightX\nend SceneX\n";
  struct Case {
    const char* what;
    std::string text;
    const char* binLights;
  };
  // The last two cases end with Q in the light bin scene, because the scene block is read before
  // the odd swatch block. In the first case the unknown block comes first and not even Q arrives.
  const Case cases[] = {
      {"an unknown block first", "begin TorvaMaterialStyle\n Name \"Q\"\nend TorvaMaterialStyle\n" + lightQ, "A"},
      {"a swatch without a name", lightQ + "begin TorvaLightStyle\nend TorvaLightStyle\n", "A Q"},
      {"a name without a light", lightQ + "begin TorvaLightStyle\n Name \"Missing\"\nend TorvaLightStyle\n", "A Q"},
  };
  for (const Case& c : cases) {
    fillBin({"A"});
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before append opens the file.
    std::ofstream(path("odd.lib"), std::ios::binary) << c.text;
    append("odd.lib", false);
    EXPECT_EQ(binText(), "A@0,0") << c.what;
    EXPECT_EQ(listNames(*binScene(), &SceneX::lightCount, &SceneX::light), c.binLights) << c.what;
    // Removes A and its light. Q has no swatch to be deleted with, so the loop below clears it
    // from the scene before the next case.
    lights().DeleteLightBin(false, false);
    while (binScene()->lightCount() > 0) binScene()->deleteMember(binScene()->light(0));
  }
}

}  // namespace
}  // namespace apptest
