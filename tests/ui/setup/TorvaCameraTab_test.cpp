#include "ui/setup/TorvaCameraTab.h"

#include <gtest/gtest.h>

#include <string>

#include "app/cameras/VeskCameraViews.h"
#include "tests/ui/setup/CameraTabTestSupport.h"

namespace {

using Tab = TorvaCameraTab;

class CameraTab : public setuptest::CameraTabTest {};

TEST_F(CameraTab, TakesTheCameraPlaceOfTheSetUpWindowWithTheLensAndViewMenus) {
  ASSERT_NE(tab(), nullptr);
  EXPECT_EQ(window()->CameraTab(), tab());
  EXPECT_EQ(dump(tab()->LensMenu()),
            "Orthographic=10503|---=9999|Fisheye (12mm)=10504|Wide Angle (28mm)=10505|Normal (50mm)=10506|"
            "Portrait (85mm)=10507|Telephoto (200mm)=10508|Wildlife (1000mm)=10509|Other...=10510");
  EXPECT_EQ(tab()->LensMenu()->CurrentIndex(), 4);
  EXPECT_EQ(tab()->LensFace(), "Normal");
  EXPECT_STREQ(tab()->ViewsMenu()->Title(), "Views...");
  EXPECT_EQ(dump(tab()->ViewsMenu()),
            "Front=10512|High Right=10513|High Left=10514|Low Right=10515|Low Left=10516|Right=10517|Left=10518|"
            "Top=10519|---=9999|Fit All=10520|Fit Selected=10521|Save View...=10522");
  // The effect plug-in's form: motion blur, no render-size controls.
  ASSERT_NE(tab()->MotionBlurMenu(), nullptr);
  EXPECT_EQ(dump(tab()->MotionBlurMenu()),
            "4 passes=4|6 passes=6|8 passes=8|12 passes=12|16 passes=16|24 passes=24|32 passes=32|Custom...=-1");
  EXPECT_EQ(tab()->ResolutionMenu(), nullptr);
  EXPECT_EQ(tab()->WidthField(), nullptr);
}

TEST_F(CameraTab, TheLensMenuShowsTheCamerasLensDescription) {
  struct Case {
    const char* description;
    long index;
    const char* face;
  };
  const Case cases[] = {
      {"0", 0, "Orthographic"}, {"1", 2, "Fisheye"}, {"3", 4, "Normal"},      {"5", 6, "Telephoto"},
      {"6", 7, "Wildlife"},     {"#35", 8, "35 mm"}, {"#1000", 8, "1000 mm"},
  };
  for (const Case& c : cases) {
    camera()->setLensType(c.description);
    tab()->SetUpWithCurrentData();
    EXPECT_EQ(tab()->LensMenu()->CurrentIndex(), c.index) << c.description;
    EXPECT_EQ(tab()->LensFace(), c.face) << c.description;
  }
  // A number that names no lens leaves the menu alone.
  window()->SetLensMenu("9");
  EXPECT_EQ(tab()->LensFace(), "1000 mm");
  window()->CameraReset();
  EXPECT_EQ(tab()->LensMenu()->CurrentIndex(), 4);
  EXPECT_EQ(tab()->LensFace(), "Normal");
}

TEST_F(CameraTab, ALensChosenFromTheMenuGoesToTheCameraAsOneUndoStep) {
  for (long item = Tab::kFirstLensItem; item <= Tab::kLastLensItem; ++item) {
    const int before = undoSteps();
    send(Tab::kLensMenuID, item);
    EXPECT_EQ(lensType(camera()), std::to_string(item - Tab::kFirstLensItem)) << item;
    EXPECT_EQ(undoSteps(), before + 1) << item;
  }
  EXPECT_EQ(tab()->LensFace(), "Wildlife");
  send(Tab::kLensMenuID, Tab::kFirstLensItem + 4);  // "Portrait (85mm)"
  EXPECT_EQ(tab()->LensFace(), "Portrait");
}

TEST_F(CameraTab, OtherLensInQuietUseLeavesTheCameraAndShowsItsLensAgain) {
  send(Tab::kLensMenuID, Tab::kFirstLensItem + 5);
  const int before = undoSteps();
  send(Tab::kLensMenuID, Tab::kOtherLensItem);
  EXPECT_EQ(lensType(camera()), "5");
  EXPECT_EQ(undoSteps(), before);
  EXPECT_EQ(tab()->LensFace(), "Telephoto");
  EXPECT_EQ(tab()->LensMenu()->CurrentIndex(), 6);
}

TEST_F(CameraTab, EveryStandardViewMovesTheCameraToItsPositionWithUndo) {
  const struct {
    long item;
    int position;
  } cases[] = {{Tab::kFrontItem, 0},     {Tab::kRightItem, 1},    {Tab::kLeftItem, 2},     {Tab::kTopItem, 3},
               {Tab::kHighRightItem, 4}, {Tab::kLowRightItem, 5}, {Tab::kHighLeftItem, 6}, {Tab::kLowLeftItem, 7}};
  for (const auto& c : cases) {
    // From somewhere else each time, so that every move shows.
    VeskCameraView(camera(), c.position == 3 ? 0 : 3);
    const int before = undoSteps();
    send(Tab::kViewsMenuID, c.item);
    EXPECT_GE(undoSteps(), before + 1) << c.item;
    const Vector3 eye = camera()->getEye();
    const double upDown = camera()->getTumbleUpDown(), leftRight = camera()->getTumbleLeftRight();
    VeskCameraView(camera(), c.position == 3 ? 0 : 3);
    VeskCameraView(camera(), c.position);
    EXPECT_EQ(eye, camera()->getEye()) << c.item;
    EXPECT_EQ(upDown, camera()->getTumbleUpDown()) << c.item;
    EXPECT_EQ(leftRight, camera()->getTumbleLeftRight()) << c.item;
  }
  // A negative choice (nothing chosen) moves nothing.
  VeskCameraView(camera(), 3);
  const Vector3 eye = camera()->getEye();
  send(Tab::kViewsMenuID, -1);
  EXPECT_EQ(camera()->getEye(), eye);
}

TEST_F(CameraTab, SavedViewsAreListedFromTheirFirstNumberAndRecalled) {
  VeskCameraView(camera(), 3);
  answerNextPrompt("Above");
  send(Tab::kViewsMenuID, Tab::kSaveViewItem);
  VeskCameraView(camera(), 1);
  answerNextPrompt("Beside");
  send(Tab::kViewsMenuID, Tab::kSaveViewItem);
  EXPECT_TRUE(alerts.asked().empty());
  EXPECT_EQ(dump(tab()->ViewsMenu()),
            "Front=10512|High Right=10513|High Left=10514|Low Right=10515|Low Left=10516|Right=10517|Left=10518|"
            "Top=10519|---=9999|Above=10524|Beside=10525|---=9999|Fit All=10520|Fit Selected=10521|"
            "Save View...=10522");
  const Vector3 beside = camera()->getEye();
  VeskCameraView(camera(), 3);
  const Vector3 above = camera()->getEye();
  VeskCameraView(camera(), 0);
  send(Tab::kViewsMenuID, 10525);
  EXPECT_EQ(camera()->getEye(), beside);
  send(Tab::kViewsMenuID, 10524);
  EXPECT_EQ(camera()->getEye(), above);
}

TEST_F(CameraTab, SavingUnderANameInUseAsksBeforeReplacingTheView) {
  VeskCameraView(camera(), 3);
  answerNextPrompt("Hero");
  send(Tab::kViewsMenuID, Tab::kSaveViewItem);
  const Vector3 first = camera()->getEye();
  VeskCameraView(camera(), 1);
  const Vector3 second = camera()->getEye();
  for (bool replace : {false, true}) {
    alerts.answer = replace ? eUserAnswer::kButton1 : eUserAnswer::kButton2;
    answerNextPrompt("Hero");
    send(Tab::kViewsMenuID, Tab::kSaveViewItem);
    ASSERT_EQ(alerts.asked().size(), replace ? 2u : 1u);
    EXPECT_EQ(alerts.asked().back().text, "That name is in use. Do you want to replace this view?");
    EXPECT_EQ(alerts.asked().back().buttons, "Yes|No|-");
    // One named view, with the stored camera of the answer.
    EXPECT_EQ(itemText(tab()->ViewsMenu(), 9), "Hero");
    EXPECT_EQ(itemText(tab()->ViewsMenu(), 10), "---");
    ASSERT_NE(cameras()->GetNamedView("Hero"), nullptr);
    EXPECT_EQ(cameras()->GetNamedView("Hero")->eye, replace ? second : first) << replace;
  }
}

TEST_F(CameraTab, ACancelledOrEmptyViewNameSavesNothing) {
  for (bool ok : {false, true}) {
    const int views = cameras()->GetViewCount();
    answerNextPrompt(ok ? "" : "Lost", ok);
    send(Tab::kViewsMenuID, Tab::kSaveViewItem);
    EXPECT_EQ(user->waits() > 0, true) << ok;
    EXPECT_EQ(cameras()->GetViewCount(), views) << ok;
    EXPECT_EQ(tab()->ViewsMenu()->ItemCount(), 12) << ok;
  }
}

TEST_F(CameraTab, TheViewMenuIsRebuiltWhenTheManagersAskAndItsFirstItemMadeCurrent) {
  cameras()->CreateView("One");
  cameras()->CreateView("Two");
  tab()->ViewsMenu()->SetItemSelected(5);
  window()->UpdateViewMenu();
  EXPECT_EQ(itemText(tab()->ViewsMenu(), 10), "Two");
  EXPECT_EQ(tab()->ViewsMenu()->CurrentIndex(), 0);
}

TEST_F(CameraTab, CameraModeAndRenderDestinationCommandsSetTheirValues) {
  const struct {
    long code;
    int mode;
  } modes[] = {{Tab::kCameraMode1Item, 1}, {Tab::kCameraMode0Item, 0}, {Tab::kCameraMode2Item, 2}};
  for (const auto& m : modes) {
    qrEvent event(tab(), nullptr, Point{0, 0}, eEventCommand, eEventCommand);
    event.m_Message = m.code;
    tab()->OnCameraModeMenu(event);
    EXPECT_EQ(camera()->getCameraMode(), m.mode) << m.code;
    EXPECT_EQ(cameras()->GetCurrentView()->eye, camera()->getEye());
  }
  for (long code : {Tab::kRenderTo1Item, Tab::kRenderTo0Item}) {
    qrEvent event(tab(), nullptr, Point{0, 0}, eEventCommand, eEventCommand);
    event.m_Message = code;
    tab()->OnRenderToMenu(event);
    EXPECT_EQ(renderer()->GetRenderParams().renderTo, code == Tab::kRenderTo1Item ? 1 : 0);
  }
}

}  // namespace
