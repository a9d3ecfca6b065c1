#include <gtest/gtest.h>

#include <string>

#include "animation/AnimGlobals.h"
#include "core/AFileSpec.h"
#include "materials/ImageMap.h"
#include "render/driver/ViewerParams.h"
#include "tests/ui/setup/CameraTabTestSupport.h"
#include "ui/setup/TorvaCameraTab.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureChooser.h"

namespace {

using Tab = TorvaCameraTab;

class CameraTabRender : public setuptest::CameraTabTest {
 protected:
  AnimGlobals* globals() const { return timing(); }
  long currentPasses() const { return tab()->MotionBlurMenu()->GetItemSelected(nullptr); }
};

TEST_F(CameraTabRender, TheControlsShowTheRenderSettingsTheCameraAndThePreferences) {
  renderer()->SetAntialiasLevel(11);
  renderer()->SetRenderMethod(TorvaRenderer::kHiQGLMethod);
  renderer()->SetUseAlphaMask(false);
  renderer()->SetBGColor(Color(1.0f, 0.5f, 0.0f));
  renderer()->SetRenderTitleSafe(true);
  renderer()->SetRender4x3Inside16x9(true);
  app.prefs.SetGroundPlane(true, -20);
  tab()->SetUpWithCurrentData();
  EXPECT_EQ(tab()->AntialiasMenu()->GetItemSelected(nullptr), 11);
  EXPECT_EQ(tab()->RendererMenu()->GetItemSelected(nullptr), TorvaRenderer::kHiQGLMethod);
  EXPECT_FALSE(tab()->AlphaBox()->IsCheckOn());
  EXPECT_EQ(tab()->ColorControl()->GetColor().R_NoConvert(), 65535);
  EXPECT_EQ(tab()->ColorControl()->GetColor().G_NoConvert(), 32768);
  EXPECT_EQ(tab()->ColorControl()->GetColor().B_NoConvert(), 0);
  std::string toggles;
  for (int i = 0; i < tab()->GridsMenu()->ItemCount(); ++i)
    toggles += tab()->GridsMenu()->GetToggleItemOn(i) ? "1" : "0";
  EXPECT_EQ(toggles, "100010001");

  renderer()->SetUseAlphaMask(true);
  renderer()->SetAntialiasLevel(1);
  app.prefs.SetGroundPlane(false, -20);
  tab()->SetUpWithCurrentData();
  EXPECT_TRUE(tab()->AlphaBox()->IsCheckOn());
  EXPECT_EQ(tab()->AntialiasMenu()->GetItemSelected(nullptr), 1);
  EXPECT_FALSE(tab()->GridsMenu()->GetToggleItemOn(Tab::kFloorToggle));
}

TEST_F(CameraTabRender, EachGridToggleSetsItsGuideAndTheFloorGoesToThePreferences) {
  using Getter = bool (TorvaRenderer::*)() const;
  const struct {
    int toggle;
    Getter get;
  } guides[] = {{Tab::kAlphaCheckersToggle, &TorvaRenderer::GetAlphaCheckersOn},
                {Tab::kActionSafeToggle, &TorvaRenderer::GetRenderActionSafe},
                {Tab::kTitleSafeToggle, &TorvaRenderer::GetRenderTitleSafe},
                {Tab::kLowerThirdToggle, &TorvaRenderer::GetRenderLowerThird},
                {Tab::kUpperThirdToggle, &TorvaRenderer::GetRenderUpperThird},
                {Tab::kFieldGridToggle, &TorvaRenderer::GetRender12FieldGrid},
                {Tab::k4x3Toggle, &TorvaRenderer::GetRender4x3Inside16x9}};
  qrMenu* grids = tab()->GridsMenu();
  for (const auto& g : guides) {
    for (int i = 0; i < grids->ItemCount(); ++i) grids->SetToggleItemOn(i, i == g.toggle);
    send(Tab::kGridsMenuID, g.toggle + 1);
    for (const auto& other : guides) EXPECT_EQ((renderer()->*other.get)(), other.toggle == g.toggle) << g.toggle;
    EXPECT_FALSE(app.prefs.GetGroundPlaneOn());
  }
  app.prefs.SetGroundPlane(false, 35);
  for (int i = 0; i < grids->ItemCount(); ++i) grids->SetToggleItemOn(i, i == Tab::kFloorToggle);
  send(Tab::kGridsMenuID, 1);
  EXPECT_TRUE(app.prefs.GetGroundPlaneOn());
  EXPECT_EQ(app.prefs.GetGroundPlaneValue(), 35);
  EXPECT_TRUE(renderer()->GetViewerParams().overlayFlags & ViewerParams::kGroundGrid);
}

TEST_F(CameraTabRender, RendererAntialiasingColourAndAlphaGoToTheRenderSettings) {
  send(Tab::kAntialiasMenuID, 14);
  EXPECT_EQ(renderer()->GetAntialiasLevel(), 14);
  send(Tab::kAntialiasMenuID, -1);
  EXPECT_EQ(renderer()->GetAntialiasLevel(), 14);
  send(Tab::kRendererMenuID, TorvaRenderer::kHiQGLMethod);
  EXPECT_EQ(renderer()->GetRenderMethod(), TorvaRenderer::kHiQGLMethod);
  send(Tab::kRendererMenuID, -1);
  EXPECT_EQ(renderer()->GetRenderMethod(), TorvaRenderer::kHiQGLMethod);
  tab()->AlphaBox()->SetCheckOff();
  send(Tab::kAlphaChannelID, 0);
  EXPECT_FALSE(renderer()->GetUseAlphaMask());
  tab()->AlphaBox()->SetCheckOn();
  send(Tab::kAlphaChannelID, 0);
  EXPECT_TRUE(renderer()->GetUseAlphaMask());
  tab()->ColorControl()->SetColor(qrColor(0, 65535, 0, qrColor::eRGB));
  send(Tab::kBackgroundColorID, 0);
  EXPECT_GT(renderer()->GetBGColor().g, 0.99f);
  EXPECT_EQ(renderer()->GetBGColor().r, 0.0f);
}

TEST_F(CameraTabRender, MotionBlurPassesFromTheMenuOrTypedAfterCustom) {
  struct Case {
    long item;
    const char* typed;  // after "Custom..."
    int passes;
    long current;
  };
  const Case cases[] = {
      {12, nullptr, 12, 12},
      {-1, "16", 16, 16},
      {-1, "10", 10, -1},
      {4, nullptr, 4, 4},
      // Fewer than one pass never reaches the renderer: the number stays.
      {-1, "0", 4, 4},
      {-1, "-3", 4, 4},
  };
  for (const Case& c : cases) {
    if (c.typed) answerNextPrompt(c.typed);
    const int before = undoSteps();
    send(Tab::kMotionBlurMenuID, c.item);
    EXPECT_EQ(globals()->getMotionBlurPasses(), c.passes) << c.item << " " << (c.typed ? c.typed : "");
    EXPECT_EQ(currentPasses(), c.current) << c.item << " " << (c.typed ? c.typed : "");
    EXPECT_EQ(undoSteps(), before + 1);
  }
  // A cancelled prompt keeps the number; its undo step is still there.
  answerNextPrompt("", false);
  send(Tab::kMotionBlurMenuID, Tab::kCustomPassesItem);
  EXPECT_EQ(globals()->getMotionBlurPasses(), 4);
}

TEST_F(CameraTabRender, AMotionBlurNumberOutsideTheMenuShowsCustom) {
  for (int passes : {10, 1, 33, 8, 32}) {
    globals()->setMotionBlurPasses(passes);
    tab()->SetUpWithCurrentData();
    const bool listed = passes == 8 || passes == 32;
    EXPECT_EQ(currentPasses(), listed ? passes : Tab::kCustomPassesItem) << passes;
  }
}

TEST_F(CameraTabRender, TheBackgroundWellLocksForAHostLayerAndFollowsTheScene) {
  struct Case {
    const char* name;
    bool locked;
  };
  for (const Case& c : {Case{"|ExtMap2", true}, Case{"backdrop.tga", false}}) {
    AFileSpec file(c.name, 0, 0);
    qrPicture thumbnail(8, 8, 0);
    manager->SetBGMedia(&file, &thumbnail);
    renderer()->SetCompositeBackgroundMedia(true);
    tab()->SetUpWithCurrentData();
    EXPECT_EQ(tab()->BackgroundChooser()->GetIsLocked(), c.locked) << c.name;
    ASSERT_NE(tab()->BackgroundChooser()->GetFileSpec(), nullptr) << c.name;
    EXPECT_STREQ(tab()->BackgroundChooser()->GetFileSpec()->name, c.name);
    EXPECT_TRUE(tab()->UseBackgroundBox()->IsCheckOn());
  }
  manager->SetBGMedia(static_cast<AFileSpec*>(nullptr), nullptr);
  renderer()->SetCompositeBackgroundMedia(false);
  tab()->SetUpWithCurrentData();
  EXPECT_EQ(tab()->BackgroundChooser()->GetFileSpec(), nullptr);
  EXPECT_FALSE(tab()->BackgroundChooser()->GetIsLocked());
  EXPECT_FALSE(tab()->UseBackgroundBox()->IsCheckOn());
}

TEST_F(CameraTabRender, APictureInTheWellBecomesTheBackgroundAndAnEmptyWellRemovesIt) {
  AFileSpec file("plate.tga", 0, 0);
  qrPicture thumbnail(8, 8, 0);
  tab()->BackgroundChooser()->SetFileSpec(&file, &thumbnail);
  send(qrPictureChooser::kChangedSender, Tab::kBackgroundChooserID);
  EXPECT_TRUE(tab()->UseBackgroundBox()->IsCheckOn());
  EXPECT_TRUE(renderer()->GetCompositeBackgroundMedia());
  ASSERT_NE(manager->GetBGMedia(), nullptr);
  EXPECT_STREQ(manager->GetBGMedia()->getFSpec()->name, "plate.tga");
  // The box alone switches the background off and on.
  tab()->UseBackgroundBox()->SetCheckOff();
  send(Tab::kUseBackgroundID, 0);
  EXPECT_FALSE(renderer()->GetCompositeBackgroundMedia());
  ASSERT_NE(manager->GetBGMedia(), nullptr);

  tab()->BackgroundChooser()->SetFileSpec(nullptr, nullptr);
  send(qrPictureChooser::kChangedSender, Tab::kBackgroundChooserID);
  EXPECT_FALSE(tab()->UseBackgroundBox()->IsCheckOn());
  EXPECT_FALSE(renderer()->GetCompositeBackgroundMedia());
  EXPECT_EQ(manager->GetBGMedia(), nullptr);
}

TEST_F(CameraTabRender, TheSetUpWindowForwardsTheBackgroundColourAndRefreshesTheTab) {
  window()->SetBackgroundColor(0.0, 0.25, 1.0);
  EXPECT_EQ(tab()->ColorControl()->GetColor().G_NoConvert(), 16384);
  EXPECT_EQ(tab()->ColorControl()->GetColor().B_NoConvert(), 65535);
  renderer()->SetAntialiasLevel(3);
  window()->RefreshTab(TorvaOptionsWindow::kCameraTab, false);
  EXPECT_EQ(tab()->AntialiasMenu()->GetItemSelected(nullptr), 3);
  renderer()->SetAntialiasLevel(9);
  window()->ActivateCameraControls(true, false);
  EXPECT_EQ(tab()->AntialiasMenu()->GetItemSelected(nullptr), 9);
}

// The standalone application's form of the tab.
using StandaloneCameraTab = setuptest::StandaloneCameraTabTest;

TEST_F(StandaloneCameraTab, HasTheRenderSizeControlsInsteadOfMotionBlur) {
  ASSERT_NE(tab(), nullptr);
  EXPECT_TRUE(tab()->IsStandalone());
  EXPECT_EQ(tab()->MotionBlurMenu(), nullptr);
  ASSERT_NE(tab()->ResolutionMenu(), nullptr);
  EXPECT_EQ(tab()->ResolutionMenu()->ItemCount(), Tab::kResolutionCount + 2);
  // The standalone application's texts are found under their own numbers.
  EXPECT_STREQ(tab()->ViewsMenu()->Title(), "Views...");
  EXPECT_EQ(setuptest::menuItemText(tab()->LensMenu(), 8), "Other...");
}

TEST_F(StandaloneCameraTab, EveryResolutionPresetSetsItsSizeAndPixelAspectAndIsShownAgain) {
  for (int i = 0; i < Tab::kResolutionCount; ++i) {
    const Tab::Resolution& preset = Tab::kResolutions[i];
    send(Tab::kResolutionMenuID, preset.item);
    double w = 0, h = 0;
    size(w, h);
    EXPECT_EQ(w, preset.width) << preset.text;
    EXPECT_EQ(h, preset.height) << preset.text;
    EXPECT_EQ(renderer()->GetPixelAspect(), preset.pixelAspect) << preset.text;
    EXPECT_EQ(tab()->WidthField()->GetInt(), preset.width);
    EXPECT_EQ(tab()->PixelAspectMenu()->GetItemSelected(nullptr), preset.pixelAspect);
    tab()->ResolutionMenu()->SetItemSelected(0);
    tab()->SetUpWithCurrentData();
    EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), preset.item) << preset.text;
  }
  // "PAL D1/DV Widescreen, 720 x 576".
  send(Tab::kResolutionMenuID, 12);
  EXPECT_EQ(renderer()->GetPixelAspect(), 5);
}

TEST_F(StandaloneCameraTab, TheResolutionMenuFindsTheSizeAndPixelAspectOrShowsCustom) {
  struct Case {
    int width, height, aspect;
    long item;
  };
  const Case cases[] = {{720, 534, 2, 6},  {720, 534, 1, 6},    {720, 480, 3, 7},   {720, 480, 1, -1},
                        {721, 480, 2, -1}, {1920, 1080, 1, 17}, {1920, 1080, 6, -1}};
  for (const Case& c : cases) {
    renderer()->SetRenderSize(c.width, c.height);
    renderer()->SetPixelAspect(static_cast<unsigned char>(c.aspect));
    tab()->SetResolutionMenu();
    EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), c.item)
        << c.width << "x" << c.height << " " << c.aspect;
  }
  send(Tab::kResolutionMenuID, Tab::kCustomResolutionItem);
  EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), -1);
}

TEST_F(StandaloneCameraTab, ASizeOutsideOneTo4096IsRefusedAndKeepsTheOldSize) {
  send(Tab::kResolutionMenuID, 3);  // 640 x 480
  struct Case {
    bool width;
    const char* typed;
    long code;
    const char* alert;
    double w, h;
  };
  const Case cases[] = {
      {true, "5000", 1, "Render width must be between 1 and 4096", 640, 480},
      {false, "0", 2, "Render height must be between 1 and 4096", 640, 480},
      {true, "4097", 2, "Render width must be between 1 and 4096", 640, 480},
      // Only Enter, leaving the field and Tab take the value.
      {true, "5000", 0, nullptr, 640, 480},
      {true, "800", 0, nullptr, 640, 480},
      {true, "800", 1, nullptr, 800, 480},
      {false, "4096", 2, nullptr, 800, 4096},
      {true, "1", 1, nullptr, 1, 4096},
  };
  for (const Case& c : cases) {
    const size_t before = alerts.asked().size();
    typeSize(c.width ? tab()->WidthField() : tab()->HeightField(), c.typed, c.code);
    double w = 0, h = 0;
    size(w, h);
    EXPECT_EQ(w, c.w) << c.typed;
    EXPECT_EQ(h, c.h) << c.typed;
    if (c.alert) {
      ASSERT_EQ(alerts.asked().size(), before + 1) << c.typed;
      EXPECT_EQ(alerts.asked().back().text, c.alert);
      EXPECT_EQ(alerts.asked().back().buttons, "OK|-|-");
    } else {
      EXPECT_EQ(alerts.asked().size(), before) << c.typed;
    }
  }
  EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), -1);
  typeSize(tab()->WidthField(), "1920", 1);
  typeSize(tab()->HeightField(), "1080", 1);
  EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), 17);
}

// The field reports Enter and Tab more than once (its own key handling and
// its focus loss); a refused size is still refused once, and the field then
// shows the size that is in force, not the number that was turned down.
TEST_F(StandaloneCameraTab, ASizeTypedOutOfRangeIsRefusedOnceAndTheFieldShowsTheSizeInForce) {
  send(Tab::kResolutionMenuID, 3);  // 640 x 480
  const auto typeKeys = [](qrEditField* field, const char* keys) {
    for (const char* k = keys; *k; ++k) {
      qrEvent key(field, nullptr, Point{0, 0}, *k, eEventKeyDown);
      key.m_Key = *k;
      field->OnKeyDown(key);
    }
  };
  const struct {
    bool width;
    const char* keys;
  } cases[] = {{true, "5000\r"}, {true, "4097\t"}, {false, "0\r"}, {false, "9999\t"}};
  for (const auto& c : cases) {
    qrEditField* field = c.width ? tab()->WidthField() : tab()->HeightField();
    field->Activate(true);
    const size_t before = alerts.asked().size();
    typeKeys(field, c.keys);
    EXPECT_EQ(alerts.asked().size(), before + 1) << c.keys;
    double w = 0, h = 0;
    size(w, h);
    EXPECT_EQ(w, 640) << c.keys;
    EXPECT_EQ(h, 480) << c.keys;
    EXPECT_EQ(tab()->WidthField()->GetInt(), 640) << c.keys;
    EXPECT_EQ(tab()->HeightField()->GetInt(), 480) << c.keys;
  }
  // A good number typed afterwards is taken as usual.
  tab()->WidthField()->Activate(true);
  const size_t before = alerts.asked().size();
  typeKeys(tab()->WidthField(), "800\r");
  double w = 0, h = 0;
  size(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(alerts.asked().size(), before);
}

TEST_F(StandaloneCameraTab, TheRenderMenuSetsWhatIsRenderedAndTheFieldOrder) {
  qrMenu* render = tab()->RenderMenu();
  EXPECT_EQ(renderer()->GetRenderWhat(), Tab::kWorkAreaItem);
  render->SelectItemByID(Tab::kProjectItem);
  render->SelectItemByID(Tab::kLowerFieldsItem);
  send(Tab::kRenderMenuID, Tab::kLowerFieldsItem);
  EXPECT_EQ(renderer()->GetRenderWhat(), Tab::kProjectItem);
  EXPECT_EQ(renderer()->GetRenderFields(), Tab::kLowerFieldsItem);
  renderer()->SetRenderWhat(Tab::kWorkAreaItem);
  renderer()->SetRenderFields(Tab::kUpperFieldsItem);
  tab()->SetUpWithCurrentData();
  long fields = 0;
  EXPECT_EQ(render->GetItemSelected(&fields), Tab::kWorkAreaItem);
  EXPECT_EQ(fields, Tab::kUpperFieldsItem);
}

TEST_F(StandaloneCameraTab, AHostLayerBackgroundIsClearedNotLocked) {
  AFileSpec file("|ExtMap1", 0, 0);
  manager->SetBGMedia(&file, nullptr);
  tab()->SetUpWithCurrentData();
  EXPECT_FALSE(tab()->BackgroundChooser()->GetIsLocked());
  EXPECT_EQ(tab()->BackgroundChooser()->GetFileSpec(), nullptr);
}

TEST_F(StandaloneCameraTab, ThePixelAspectMenuSetsThePixelAspectAndTheMatchingPreset) {
  renderer()->SetRenderSize(720, 576);
  send(Tab::kPixelAspectMenuID, 4);
  EXPECT_EQ(renderer()->GetPixelAspect(), 4);
  EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), 10);
  send(Tab::kPixelAspectMenuID, 5);
  EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), 12);
  send(Tab::kPixelAspectMenuID, 8);
  EXPECT_EQ(tab()->ResolutionMenu()->GetItemSelected(nullptr), -1);
}

}  // namespace
