// The line-drawing styles' options dialog: the controls each style has,
// loaded from the material; OK writing them back, Cancel writing nothing;
// Return committing the number field before it confirms; and nothing shown
// where nobody can answer.
#include "ui/setup/TorvaMaterialOptionsDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Color.h"
#include "materials/MaterialX.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "tests/ui/setup/MaterialsTabTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrSlider.h"

using namespace panelstest;

namespace {

using Dialog = TorvaMaterialOptionsDialog;
using setuptest::MaterialsTabTest;

// GetMaterialOptions() does not return until the dialog is closed, so the user's part has to run
// in a callback while the dialog waits. Values seen in the dialog are copied into locals there and
// checked after it has gone; the material is examined once the call has returned.
class MaterialOptions : public apptest::SceneLifeTestOf<TorvaApp> {
 protected:
  void SetUp() override {
    SceneLifeTestOf<TorvaApp>::SetUp();
    manager->NewScene(nullptr, false, false, false);
    ASSERT_NE(app.GetScene(), nullptr);
    material = new MaterialX(app.GetScene(), "Lines");
    // In quiet mode GetMaterialOptions() shows nothing and returns false, so it is off for these
    // tests and TearDown() turns it on again.
    app.SetQuiet(false);
  }
  void TearDown() override {
    app.SetQuiet(true);
    SceneLifeTestOf<TorvaApp>::TearDown();
  }
  // Runs the dialog with the user doing what act does to it.
  bool run(const std::function<void(Dialog&)>& act) {
    halvoren_test::WhileWaiting user(s.screen, [&] {
      auto* d = front<Dialog>();
      // ASSERT_NE leaves only this callback and not the test, but it keeps act from being called
      // on a null dialog.
      ASSERT_NE(d, nullptr);
      act(*d);
    });
    // True means that the dialog was shown, not that OK was chosen: Cancel gives true as well.
    return GetMaterialOptions(material);
  }

  Screen s;
  MaterialX* material = nullptr;
};

TEST_F(MaterialOptions, EachLineStyleHasItsOwnControlsAndSize) {
  struct Case {
    int style;
    long width;
    std::string title;
    bool fill;
  };
  const Case cases[] = {{MaterialX::WIREFRAME, 163, "Wireframe Options", false},
                        {MaterialX::HIDDENLINE, 293, "Hidden Line Options", true}};
  for (const Case& c : cases) {
    material->setStyle(c.style);
    long w = 0, h = 0;
    std::string title;
    // The starting values are chosen to fail the wireframe checks if the callback never runs.
    bool lineControls = false, fillControls = true, okRightOfCancel = false;
    EXPECT_TRUE(run([&](Dialog& d) {
      d.GetWindowSize(&w, &h);
      title = d.GetWindowName() ? d.GetWindowName() : "";
      // A control that the style does not have is null, so these pointers tell which controls were
      // built.
      lineControls = d.LineWidthSlider() && d.RespondToLightingBox();
      fillControls = d.FillWithColorBox() && d.FillColorControl();
      qrRect ok, cancel;
      d.OKButton()->GetWindowRect(ok);
      d.CancelButton()->GetWindowRect(cancel);
      // Both buttons are placed from the right edge. For the width 163 Cancel starts at 21 and OK
      // at 91; for 293 they start at 151 and 221.
      okRightOfCancel = ok.left == cancel.left + 70 && ok.top == cancel.top && cancel.left == w - 142;
      s.click(d.CancelButton());
    })) << c.style;
    EXPECT_EQ(w, c.width) << c.style;
    EXPECT_EQ(h, 115) << c.style;
    EXPECT_EQ(title, c.title);
    EXPECT_TRUE(lineControls) << c.style;
    EXPECT_EQ(fillControls, c.fill) << c.style;
    EXPECT_TRUE(okRightOfCancel) << c.style;
  }
}

TEST_F(MaterialOptions, OKWithoutChangesWritesTheShownValuesBack) {
  material->setStyle(MaterialX::WIREFRAME);
  material->setLineWidth(3.5);
  material->setRespondToLighting(true);
  double shown = 0;
  bool lit = false;
  EXPECT_TRUE(run([&](Dialog& d) {
    // Read before the material is changed below, to show that the dialog loaded its values when it
    // opened.
    shown = d.LineWidthSlider()->GetValue();
    lit = d.RespondToLightingBox()->IsCheckOn();
    // Changed behind the dialog's back: OK writes what the dialog shows.
    material->setLineWidth(9.0);
    material->setRespondToLighting(false);
    s.click(d.OKButton());
  }));
  EXPECT_DOUBLE_EQ(shown, 3.5);
  EXPECT_TRUE(lit);
  // The result is 3.5 and not 9.0: OK writes each shown value, even one the user did not touch.
  EXPECT_DOUBLE_EQ(material->getLineWidth(), 3.5);
  EXPECT_TRUE(material->getRespondToLighting());
}

TEST_F(MaterialOptions, TheHiddenFillColourShowsAsSixteenBitChannels) {
  material->setStyle(MaterialX::HIDDENLINE);
  material->setHiddenFillColor(Color(1.0f, 0.5f, 0.0f));
  material->setUseHiddenFillMaterial(false);
  // Blue starts at 1 because 0 is the expected result and would pass without having been read.
  unsigned short r = 0, g = 0, b = 1;
  EXPECT_TRUE(run([&](Dialog& d) {
    const qrColor& shown = d.FillColorControl()->GetColor();
    r = shown.R(), g = shown.G(), b = shown.B();
    // The box was loaded as off, so one click turns it on.
    s.click(d.FillWithColorBox());
    d.FillColorControl()->SetColor(qrColor(0, 65535, 0, qrColor::eRGB));
    s.click(d.OKButton());
  }));
  EXPECT_EQ(r, 65535);
  // Half of 65535 is 32767.5, and this dialog cuts off the fraction, whereas the lights panel
  // shows 32768 for the same half.
  EXPECT_EQ(g, 32767);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(material->getUseHiddenFillMaterial());
  const Color fill = material->getHiddenFillColor();
  EXPECT_FLOAT_EQ(fill.r, 0.0f);
  EXPECT_FLOAT_EQ(fill.g, 1.0f);
  EXPECT_FLOAT_EQ(fill.b, 0.0f);
}

TEST_F(MaterialOptions, CancelLeavesTheMaterialUntouched) {
  material->setStyle(MaterialX::HIDDENLINE);
  material->setLineWidth(2.0);
  material->setRespondToLighting(false);
  material->setUseHiddenFillMaterial(true);
  EXPECT_TRUE(run([&](Dialog& d) {
    // All three controls are moved away from the material's values, so an edit written before OK
    // would show up in the checks.
    d.LineWidthSlider()->SetValue(7.0);
    s.click(d.RespondToLightingBox());
    s.click(d.FillWithColorBox());
    s.click(d.CancelButton());
  }));
  EXPECT_DOUBLE_EQ(material->getLineWidth(), 2.0);
  EXPECT_FALSE(material->getRespondToLighting());
  EXPECT_TRUE(material->getUseHiddenFillMaterial());
}

TEST_F(MaterialOptions, TheFirstReturnLeavesTheNumberFieldAndTheSecondConfirms) {
  // A wireframe material is used, and the material's width tells the two steps apart: it stays 1.0
  // while the first key commits 4.5 to the slider and changes only when the second key confirms.
  material->setStyle(MaterialX::WIREFRAME);
  for (DialogKey key : {DialogKey::Return, DialogKey::Enter}) {
    SCOPED_TRACE(keyName(key));
    material->setLineWidth(1.0);
    // Each time the dialog waits for the user, the next step.
    int step = 0;
    bool openAfterFirst = false;
    double widthAfterFirst = 0;
    // The test needs one action for each wait, so it installs its own idle handler and counts the
    // steps.
    platform::WindowServer::get().setIdleHandler([&] {
      switch (step++) {
        case 0:
          // The slider's number field has the focus from the start.
          s.screen.typeText("4.5");
          s.press(key);
          break;
        case 1:
          openAfterFirst = front<Dialog>() != nullptr;
          widthAfterFirst = material->getLineWidth();
          s.press(key);
          break;
        default: break;
      }
    });
    EXPECT_TRUE(GetMaterialOptions(material));
    // The handler refers to locals of this loop pass, so it has to be removed before they go out
    // of scope.
    platform::WindowServer::get().setIdleHandler(nullptr);
    EXPECT_TRUE(openAfterFirst);
    EXPECT_DOUBLE_EQ(widthAfterFirst, 1.0);
    EXPECT_DOUBLE_EQ(material->getLineWidth(), 4.5);
  }
}

// The dialog's own answer to the keys, whatever control has the focus.
TEST_F(MaterialOptions, AKeyOutsideTheDialogsFocusOnlyTakesTheFocusBack) {
  material->setStyle(MaterialX::WIREFRAME);
  for (long character : {13L, 3L}) {
    material->setLineWidth(1.0);
    int step = 0;
    bool focusTaken = false, openAfterFirst = false;
    platform::WindowServer::get().setIdleHandler([&] {
      auto* d = front<Dialog>();
      // Without a dialog in front the step must not advance, or the first key would be skipped.
      if (!d) return;
      // The event is handed straight to the dialog's OnKeyDown(), so no focused control gets to
      // handle the key first.
      qrEvent key(d, nullptr, Point{0, 0}, character, eEventPlatform);
      key.m_Key = character;
      switch (step++) {
        case 0:
          d->LineWidthSlider()->SetValue(6.0);
          // Moves the focus to a control, so that the first key finds it outside the dialog
          // itself. That key only takes the focus back; the second finds it there and confirms.
          d->RespondToLightingBox()->Activate(true);
          EXPECT_TRUE(d->OnKeyDown(key));
          focusTaken = d->GetFocusWindow() == d;
          break;
        case 1:
          openAfterFirst = true;
          EXPECT_TRUE(d->OnKeyDown(key));
          break;
        default: break;
      }
    });
    EXPECT_TRUE(GetMaterialOptions(material));
    platform::WindowServer::get().setIdleHandler(nullptr);
    EXPECT_TRUE(focusTaken) << character;
    EXPECT_TRUE(openAfterFirst) << character;
    // The slider value set before the first key survives the change of focus and is written on
    // confirming.
    EXPECT_DOUBLE_EQ(material->getLineWidth(), 6.0) << character;
  }
}

TEST_F(MaterialOptions, NothingIsShownForOtherStylesOrWhereNobodyCanAnswer) {
  // Given no action, this only counts waits; the zero at the end proves that none of the calls
  // opened a dialog.
  halvoren_test::WhileWaiting nobody(s.screen);
  material->setLineWidth(2.0);
  material->setStyle(MaterialX::STANDARD);
  EXPECT_FALSE(GetMaterialOptions(material));
  EXPECT_FALSE(GetMaterialOptions(nullptr));
  // With a style that does have options and a valid material, quiet mode is the one reason left
  // for returning false.
  material->setStyle(MaterialX::WIREFRAME);
  app.SetQuiet(true);
  EXPECT_FALSE(GetMaterialOptions(material));
  EXPECT_EQ(nobody.waits(), 0);
  EXPECT_DOUBLE_EQ(material->getLineWidth(), 2.0);
}

// The material editor's "Options..." button runs the dialog on the edited
// material, then ends as every edit does.
TEST_F(MaterialsTabTest, TheEditorsOptionsButtonRunsTheDialogOnTheEditedMaterial) {
  // The style radio buttons' IDs follow the style numbers, so adding the number gives the right
  // button.
  send(TorvaMaterialsTabR::kFirstStyleRadioID + MaterialX::WIREFRAME, 0);
  app.SetQuiet(false);
  halvoren_test::WhileWaiting user(screen, [] {
    auto* d = front<Dialog>();
    ASSERT_NE(d, nullptr);
    d->LineWidthSlider()->SetValue(2.5);
    // OK is sent as a command, which ends the dialog during its first wait; the single wait
    // expected below depends on that.
    d->SendMessage(Dialog::kOK, 0, eEventCommand);
  });
  // Choosing the style above was an edit too, so the recorded calls are cleared to count only what
  // the button causes.
  window()->ClearCalls();
  send(TorvaMaterialsTabR::kOptionsButtonID, 0);
  app.SetQuiet(true);
  EXPECT_EQ(user.waitsWithAWindow(), 1);
  EXPECT_DOUBLE_EQ(material()->getLineWidth(), 2.5);
  // Exactly one update: the dialog's changes count as a single edit of the swatch.
  EXPECT_EQ(callCount(std::string("palette updates ") + edited()->GetName()), 1);
}

}  // namespace
