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

#include "app/VeskPutMember.h"
#include "app/VeskUndo.h"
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

constexpr unsigned long kLightLibraryType = 0x51524C4C;  // 'QRLL'
constexpr unsigned long kCreator = 0x48564E31;           // 'HVN1'

// The right light tab as the manager sees it: an active light swatch kept
// out of the bin, its editor cell, fifteen bin cells, and a log of the
// refreshes it was asked for.
class FakeLightWindow : public FakeOptionsWindow {
 public:
  FakeLightWindow() {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) cells[r][c].SetDisplayPos(r, c);
  }
  TorvaLightStyle* GetActiveLightStyle() const override { return active; }
  TorvaSwatchControl* GetLightEditorControl() const override { return const_cast<TorvaSwatchControl*>(&editor); }
  TorvaSwatchControl* GetLightBinCell(int row, int col) const override {
    return const_cast<TorvaSwatchControl*>(&cells[row][col]);
  }
  void SetupLightStyleControls(bool) override { calls += "setup "; }
  void UpdateLightSelection() override { calls += "selection "; }
  void ResetLightScrollBar() override { calls += "resetScroll "; }
  void LightTabRefreshViewer() override { calls += "lightTab "; }

  TorvaLightStyle* active = nullptr;
  TorvaSwatchControl editor{10990, TorvaSwatchControl::kLightDrag};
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
    manager->lightBinScene = new SceneX(TorvaSceneManager::kLightBinSceneName);
    // Swatch files a drag writes land in a scratch folder.
    namespace fs = std::filesystem;
    folder = std::string(HALVOREN_TEST_TMP) + "/light-manager";
    fs::remove_all(folder);
    fs::create_directories(folder);
    AFileSpec root(folder.c_str(), 0, 0);
    TorvaSceneManager::SetSwatchRootFolder(&root);
    VeskUndoStacksize(current(), 10);
  }
  void TearDown() override {
    qrDragCtl::m_DragContents = 0;
    app.optionsWindow = nullptr;
    delete window.active;
    window.active = nullptr;
    // The bin's swatches unlock lights of the light bin scene.
    lights().ClearScene();
    TorvaSceneManager::SetSwatchRootFolder(nullptr);
    SceneManagerTest::TearDown();
  }

  TorvaLightManager& lights() { return *app.lightManager; }
  TorvaStyleList<TorvaLightStyle>& bin() { return *lights().bin; }
  SceneX* current() { return manager->scene; }
  SceneX* binScene() { return manager->lightBinScene; }

  static LightX* newLight(SceneX* in, const std::string& name, double intensity, bool enabled = true) {
    auto* light = new LightX(in, name.c_str());
    light->setIntensity(intensity);
    light->setStatus(enabled ? 0 : 1, DAGNode::kDisabled);
    return light;
  }
  static LightX* lightOf(SceneX* in, int i) { return dynamic_cast<LightX*>(in->light(i)); }

  // Bin swatches for new lights of the current scene, named and lit by
  // the given intensities, placed at the first free cells.
  std::vector<TorvaLightStyle*> fillBin(const std::vector<std::string>& names) {
    std::vector<TorvaLightStyle*> out;
    for (size_t i = 0; i < names.size(); ++i) {
      const double intensity = 0.1 * static_cast<double>(i + 1);
      auto* light = dynamic_cast<LightX*>(current()->light(names[i].c_str()));
      if (light)
        light->setIntensity(intensity);
      else
        light = newLight(current(), names[i], intensity);
      out.push_back(lights().AddLight(light, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree));
    }
    return out;
  }

  // The bin in list order, "name@row,col" each.
  std::string binText() {
    std::string out;
    for (int i = 0; i < bin().count; ++i) {
      TorvaLightStyle* s = bin().GetListStyle(i);
      out += (out.empty() ? "" : " ") + std::string(s->GetName()) + "@" + std::to_string(s->GetRow()) + "," +
             std::to_string(s->GetCol());
    }
    return out;
  }

  void openWindow() { app.optionsWindow = &window; }
  // The active light swatch: a swatch of a light of the current scene.
  TorvaLightStyle* makeActive(LightX* light) {
    window.active = new TorvaLightStyle(current(), light, ePutKeepExisting);
    window.editor.SetStyle(window.active, false);
    return window.active;
  }
  static void drag(TorvaStyle* swatch) { qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(swatch); }
  // A bin cell control showing what the bin holds there (none when empty).
  TorvaSwatchControl& cell(int r, int c) {
    TorvaSwatchControl& control = window.cells[r][c];
    control.SetStyle(bin().GetStyleForPos(r, c), false);
    return control;
  }

  int undoSteps() {
    int u = 0, r = 0;
    VeskUndoState(current(), &u, &r);
    return u;
  }

  std::string path(const char* name) const { return folder + "/" + name; }
  static std::string readFile(const std::string& at) {
    std::ifstream in(at, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  FakeLightWindow window;
  std::string folder;
};

// ---- Holding scenes ----

TEST_F(LightManagerTest, APushCopiesTheFirstSevenLightsAndAPopPutsBackTheirSettingsAndSwitches) {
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

  for (int i = 0; i < 9; ++i) {
    lightOf(current(), i)->setIntensity(5);
    lightOf(current(), i)->setStatus(i % 2 == 0 ? 1 : 0, DAGNode::kDisabled);
  }
  lights().PopState(&holding);
  // The eighth and ninth lights are the user's: they stay, as they were.
  ASSERT_EQ(current()->lightCount(), 9);
  for (int i = 0; i < 9; ++i) {
    LightX* light = lightOf(current(), i);
    EXPECT_NEAR(light->getIntensity(), i < 7 ? 0.1 * i : 5.0, 1e-9) << i;
    EXPECT_EQ(light->isEnabled(), i < 7 ? i % 2 == 0 : i % 2 != 0) << i;
  }
}

TEST_F(LightManagerTest, APopRestoresOnlyTheLightsTheHoldingSceneHasAndKeepsEveryLight) {
  struct Case {
    int sceneLights, heldLights;
  };
  for (const Case& c : {Case{7, 5}, Case{9, 7}, Case{3, 7}, Case{8, 0}}) {
    SceneX scene("case");
    SceneX holding("held");
    ValueSaver<SceneX*> onCase(manager->scene, &scene);
    for (int i = 0; i < c.sceneLights; ++i) newLight(&scene, "L" + std::to_string(i), 5);
    for (int i = 0; i < c.heldLights; ++i) newLight(&holding, "L" + std::to_string(i), 0.5, false);
    lights().PopState(&holding);
    ASSERT_EQ(scene.lightCount(), c.sceneLights) << c.sceneLights << "/" << c.heldLights;
    for (int i = 0; i < c.sceneLights; ++i) {
      const bool restored = i < c.heldLights && i < 7;
      EXPECT_NEAR(lightOf(&scene, i)->getIntensity(), restored ? 0.5 : 5.0, 1e-9) << c.heldLights << " " << i;
      EXPECT_EQ(lightOf(&scene, i)->isEnabled(), !restored) << c.heldLights << " " << i;
    }
  }
}

TEST_F(LightManagerTest, APopTakesEachLightBackByNameFromAHoldingSceneThatServedAnotherScene) {
  SceneX holding("held");
  // An earlier scene's lights come first in the holding scene.
  for (int i = 0; i < 7; ++i) newLight(&holding, "Old" + std::to_string(i), 9);
  for (const char* name : {"Key", "Fill", "Rim"}) newLight(current(), name, 0.25);
  lights().PushState(&holding);
  for (int i = 0; i < 3; ++i) lightOf(current(), i)->setIntensity(3);
  lights().PopState(&holding);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(lightOf(current(), i)->getIntensity(), 0.25, 1e-9) << i;
  EXPECT_NEAR(dynamic_cast<LightX*>(holding.light("Old0"))->getIntensity(), 9, 1e-9);
}

TEST_F(LightManagerTest, WithoutAHoldingScenePushAndPopChangeNothing) {
  newLight(current(), "Key", 0.25);
  lights().PushState(nullptr);
  lights().PopState(nullptr);
  EXPECT_EQ(current()->lightCount(), 1);
  EXPECT_NEAR(lightOf(current(), 0)->getIntensity(), 0.25, 1e-9);
}

}  // namespace
}  // namespace apptest
