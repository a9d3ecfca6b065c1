// The looks of the value controls side by side, pixel for pixel.
#include <gtest/gtest.h>

#include "tests/support/ReferenceImage.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrScrollbar.h"

using namespace toolkittest;

namespace {

TEST(ValueControlLooks, ButtonsCheckBoxesSwatchCaptionFieldAndScrollBar) {
  // The screen and the log are declared before the window, and the window before its controls.
  // Destruction runs backwards, so the controls go while their parent still exists, and the window
  // before the log it refers to.
  Screen s(300, 200);
  CallLog log;
  TopWindow top(log, "top", qrRect(10, 30, 290, 190));
  // Control rectangles are relative to the content of top, which starts at 10, 30: the button at
  // 10, 10 shows at 20, 40 on the screen.
  qrRect buttonRect(10, 10, 90, 34), colourButtonRect(100, 10, 180, 34), disabledRect(190, 10, 235, 34);
  qrRect checkRect(10, 45, 110, 65), rightCheckRect(120, 45, 220, 65);
  qrRect radioRect(10, 75, 110, 95), radioOnRect(120, 75, 220, 95);
  qrRect swatchRect(10, 105, 50, 125), captionRect(60, 105, 200, 125), fillRect(10, 135, 50, 150);
  qrColor red(0xFFFF, 0x4000, 0x4000, qrColor::eRGB);
  qrButton button(buttonRect, &top, "OK", 1);
  qrButton colourButton(colourButtonRect, &top, "Colour", 2, false, &red);
  qrButton disabled(disabledRect, &top, "Off", 3);
  // The disabled and checked states are set before the events run, so the compared picture shows
  // them.
  disabled.DisableControl();
  qrCheckbox check(checkRect, &top, "Shadows", 4);
  qrCheckbox rightCheck(rightCheckRect, &top, "Right box", 5, false);
  rightCheck.SetCheckOn();
  qrCheckbox radio(radioRect, &top, "Radio off", 6, true, true);
  qrCheckbox radioOn(radioOnRect, &top, "Radio on", 7, true, true);
  radioOn.SetCheckOn();
  qrColorControl swatch(swatchRect, &top, "swatch", 8, red);
  qrCaption caption(captionRect, &top, "Centred caption", qrCaption::eSmallFont, 6);
  qrFill frame(fillRect, &top, red, true);
  qrRect fieldRect(60, 132, 200, 152);
  qrEditField field(fieldRect, &top, 9);
  field.SetText("Edit 12.5");
  qrRect barRect(250, 10, 266, 150);
  qrScrollbar bar(barRect, &top, 10, true, 0, 100, 30);
  // Nothing has been dispatched until here; this run handles the pending events. The comparison
  // takes the whole 300 x 200 screen, so moving the window changes the result too.
  s.run();
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "value-controls", s.screen.screen()));
}

}  // namespace
