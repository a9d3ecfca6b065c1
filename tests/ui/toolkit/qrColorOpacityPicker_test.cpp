/*
 * Tests a panel for choosing a colour and an opacity, and the modal dialog built around it. The
 * panel has a hue band, a saturation and value field, an opacity strip and four number fields with
 * arrows; either its colour part or its opacity part is active. The first tests use the panel
 * alone and check layout, field texts, mouse tracking, arrows and typing. The later ones open the
 * dialog from a colour swatch, script all input up to the closing click or key, and compare the
 * swatch's final colour. The picker function is global, so the swatch fixture clears it when
 * destroyed.
 */
#include "ui/toolkit/qrColorOpacityPicker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/toolbox/WindowServer.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrColorPickerDialog.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrPictureButton.h"

using namespace toolkittest;

namespace {

// A picker filling the panel: 200 x 150, shortened to 127. The spectrum is
// (8, 8, 192, 25), the field (8, 31, 148, 119), the strip (154, 31, 192, 119),
// the row of fields below y 119 around the field's centre 78.
constexpr long kSpinID = 77;

// Rectangles become plain lists of left, top, right and bottom, so that a failed comparison prints
// its numbers.
std::vector<long> box(const qrRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }
std::vector<long> box(qrWindow* w) {
  qrRect r;
  w->GetWindowRect(r);
  return box(r);
}

struct PickerPanel : ControlPanel<qrColorOpacityPicker> {
  // The panel gets two ids: 7 for its ordinary messages and kSpinID for presses on the arrows. The
  // tests tell the two kinds apart by the sender's id.
  PickerPanel() : ControlPanel(qrRect(0, 0, 200, 150), 7, kSpinID) {}
  void click(int x, int y, bool shift = false) {
    if (shift) s.screen.keyDown(platform::HostKey::LeftShift);
    s.screen.click(screenX(x), screenY(y));
    // Shift must still be down while the click is handled, so the events are run before the key is
    // released.
    s.run();
    if (shift) s.screen.keyUp(platform::HostKey::LeftShift);
    s.run();
  }
  void drag(int x0, int y0, int x1, int y1) {
    // A Point holds the vertical coordinate first, so y comes before x here.
    s.screen.drag(Point{static_cast<int16_t>(screenY(y0)), static_cast<int16_t>(screenX(x0))},
                  Point{static_cast<int16_t>(screenY(y1)), static_cast<int16_t>(screenX(x1))}, 4);
    s.run();
  }
  std::string fieldText(int channel) {
    char text[qrEditField::kTextSize];
    control.Field(channel)->GetText(text);
    return text;
  }
};

TEST(qrColorOpacityPicker, LaysOutInTheShortenedHeight) {
  PickerPanel p;
  EXPECT_EQ(box(p.rect), (std::vector<long>{0, 0, 200, 127}));  // the caller's rectangle loses 23 pixels
  EXPECT_EQ(box(p.control.SpectrumRect()), (std::vector<long>{8, 8, 192, 25}));
  EXPECT_EQ(box(p.control.FieldRect()), (std::vector<long>{8, 31, 148, 119}));
  EXPECT_EQ(box(p.control.OpacityRect()), (std::vector<long>{154, 31, 192, 119}));
  // Positions are relative to the panel. The fields start at y 125, 6 pixels below the bottom edge
  // of the colour field, and are 17 pixels high.
  EXPECT_EQ(box(p.control.Field(0)), (std::vector<long>{14, 125, 41, 142}));
  EXPECT_EQ(box(p.control.UpArrow(2)), (std::vector<long>{160, 125, 174, 134}));
  EXPECT_EQ(box(p.control.DownArrow(3)), (std::vector<long>{189, 133, 203, 142}));
  // Both parts start inactive: white, fully opaque, empty fields.
  const qrColor c = p.control.GetColor();
  EXPECT_EQ((std::vector<unsigned>{c.R(), c.G(), c.B()}), (std::vector<unsigned>{65535, 65535, 65535}));
  EXPECT_EQ(p.control.GetOpacity(), 1.0);
  EXPECT_FALSE(p.control.IsColorActive() || p.control.IsOpacityActive());
}

TEST(qrColorOpacityPicker, ValuesSetShowInTheFields) {
  struct Case {
    const char* what;
    std::function<void(qrColorOpacityPicker&)> set;
    std::vector<std::string> fields;  // first, second, third, alpha
    bool colourActive;
  };
  // A field shows the value times 255, truncated. 0x8000 is about 0.50001 of the range and gives
  // 127.5, so 127; 0x4000 gives 63 and 0x2000 gives 31. Pure blue has a hue of two thirds of a
  // turn, 170. The opacity 1.5 gives 382.5, so 382.
  const Case cases[] = {
      {"RGB levels, truncated",
       [](qrColorOpacityPicker& p) { p.SetColor(qrColor(0x8000, 0x4000, 0x2000, qrColor::eRGB), true, true); },
       {"127", "63", "31", ""},
       true},
      {"type 1 rewrites the fields as HSV",
       [](qrColorOpacityPicker& p) {
         p.SetColor(qrColor(0, 0, 65535, qrColor::eRGB), true, true);
         p.SetType(1);
       },
       {"170", "255", "255", ""},
       true},
      {"an opacity above 1 is stored as 1 but shown as given",
       [](qrColorOpacityPicker& p) { p.SetOpacity(1.5); },
       {"", "", "", "382"},
       false},
      {"an opacity greys the colour part",
       [](qrColorOpacityPicker& p) {
         p.SetColor(qrColor(0x8000, 0x4000, 0x2000, qrColor::eRGB), true, true);
         p.SetOpacity(0.5);
       },
       {"", "", "", "127"},
       false},
  };
  for (const Case& c : cases) {
    PickerPanel p;
    c.set(p.control);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.fieldText(i), c.fields[i]) << c.what << " field " << i;
    EXPECT_EQ(p.control.IsColorActive(), c.colourActive) << c.what;
  }
  // The table above compares only the shown text; this checks that the stored opacity is limited
  // to 1.
  PickerPanel p;
  p.control.SetOpacity(1.5);
  EXPECT_EQ(p.control.GetOpacity(), 1.0);
}

TEST(qrColorOpacityPicker, PressesAndDragsSetTheValueUnderThePointer) {
  struct Case {
    const char* what;
    bool colour;  // the colour part active, else the opacity part
    std::function<void(PickerPanel&)> script;
    std::vector<long> messages;
    unsigned h, s, v;
    double opacity;
  };
  // Positions are scaled by the distance between the first and last pixel. The field spans x 8 to
  // 147, so x 147 is 139 / 139 = 1, and y 118 is 87 / 87, which means value 0. In the messages, 1
  // marks the press, 2 each value set and 0 the release. The drag makes four moves, which add four
  // 2s to the one from the press. A press on an inactive part sends 1 and 0 without a 2.
  const Case cases[] = {
      {"field's top-right corner: full saturation and value",
       true,
       [](PickerPanel& p) { p.click(147, 31); },
       {1, 2, 0},
       0,
       65535,
       65535,
       1.0},
      {"field's bottom-left corner: black", true, [](PickerPanel& p) { p.click(8, 118); }, {1, 2, 0}, 0, 0, 0, 1.0},
      {"a drag past the field's right edge holds the saturation at 1",
       true,
       [](PickerPanel& p) { p.drag(50, 31, 199, 31); },
       {1, 2, 2, 2, 2, 2, 0},
       0,
       65535,
       65535,
       1.0},
      {"the end of the hue band is a full turn",
       true,
       [](PickerPanel& p) { p.click(191, 15); },
       {1, 2, 0},
       65535,
       0,
       65535,
       1.0},
      {"the spectrum selects nothing while the colour part is inactive",
       false,
       [](PickerPanel& p) { p.click(100, 15); },
       {1, 0},
       0,
       0,
       65535,
       0.5},
      {"the strip's middle row",
       false,
       [](PickerPanel& p) { p.click(170, 31 + 87 / 3); },
       {1, 2, 0},
       0,
       0,
       65535,
       1.0 - 29.0 / 87},
  };
  for (const Case& c : cases) {
    PickerPanel p;
    // Setting a colour or an opacity is also what makes that part active.
    if (c.colour)
      p.control.SetColor(qrColor(0, 0, 65535, qrColor::eHSV), true, true);
    else
      p.control.SetOpacity(0.5);
    // Only what the script causes is compared, so anything sent during the set-up is dropped
    // first.
    p.messages.clear();
    p.log.clear();
    c.script(p);
    EXPECT_EQ(p.messages, c.messages) << c.what;
    for (const auto& [name, call] : p.log) {
      if (call.what == "command") {
        EXPECT_EQ(call.a, 7) << c.what;  // under the picker's own id
      }
    }
    const qrColor got = p.control.GetColor();
    // The start colour is white with hue 0. A press on the hue band changes the hue alone, so the
    // saturation stays 0 there.
    EXPECT_EQ((std::vector<unsigned>{got.H(), got.S(), got.V()}), (std::vector<unsigned>{c.h, c.s, c.v})) << c.what;
    EXPECT_DOUBLE_EQ(p.control.GetOpacity(), c.opacity) << c.what;
    // The release must end the tracking, or later moves could still count as part of the drag.
    EXPECT_EQ(p.control.GetDragPart(), qrColorOpacityPicker::eDragNone) << c.what;
  }
}

TEST(qrColorOpacityPicker, ArrowsRecordAChannelAndAStepForTheParent) {
  struct Case {
    const char* what;
    int type;
    int x, y;
    bool shift;
    qrColorOpacityPicker::eSpinChannel channel;
    double step;
  };
  // The panel doesn't apply the step itself. It records the channel and a signed step, 1 or 10
  // with Shift, and leaves the change to its parent.
  const Case cases[] = {
      {"red up", 0, 46, 129, false, qrColorOpacityPicker::eSpinRed, 1},
      {"red down with Shift", 0, 46, 137, true, qrColorOpacityPicker::eSpinRed, -10},
      {"saturation up with Shift", 1, 106, 129, true, qrColorOpacityPicker::eSpinSaturation, 10},
      {"value down", 1, 166, 137, false, qrColorOpacityPicker::eSpinValue, -1},
  };
  for (const Case& c : cases) {
    PickerPanel p;
    p.control.SetType(c.type);
    p.control.SetColor(qrColor(0x8000, 0x4000, 0x2000, qrColor::eRGB), true, true);
    p.log.clear();
    p.click(c.x, c.y, c.shift);
    EXPECT_EQ(p.control.GetSpinChannel(), c.channel) << c.what;
    EXPECT_EQ(p.control.GetSpinStep(), c.step) << c.what;
    // The parent is told under the spin id; the colour itself is unchanged.
    std::vector<long> senders;
    for (const auto& [name, call] : p.log)
      if (call.what == "command") senders.push_back(call.a);
    // Exactly one command arrives, and it carries the spin id instead of the panel's own id 7.
    EXPECT_EQ(senders, std::vector<long>{kSpinID}) << c.what;
    // The first field still shows the start colour: red 127, or as a hue 20 of 360 degrees, which
    // is 20 / 360 * 255 = 14.2, so 14.
    EXPECT_EQ(p.fieldText(0), c.type == 0 ? "127" : "14") << c.what;
  }
}

// A number typed into a field and committed with Tab sets the colour (or
// the opacity); the fields are written again from it and the next colour
// field takes the focus (the alpha field keeps it).
TEST(qrColorOpacityPicker, TypedFieldsSetTheColour) {
  struct Case {
    const char* what;
    int type;  // -1: the opacity part is active
    int field;
    const char* typed;
    std::vector<std::string> fields;  // first, second, third, alpha
    std::vector<unsigned> rgb;        // the colour's 8-bit levels
    double opacity;
    int focused;
  };
  // A typed level is multiplied by 257 to fill 16 bits. 300 * 257 = 77100 wraps to 11564, which
  // reads back as 44. The opacity is the number over 255, so 51 gives 0.2. From the third field
  // the focus goes back to the first.
  const Case cases[] = {
      {"red", 0, 0, "200", {"200", "63", "31", ""}, {200, 63, 31}, 1.0, 1},
      {"green", 0, 1, "0", {"127", "0", "31", ""}, {127, 0, 31}, 1.0, 2},
      {"blue past 255 wraps to 16 bits", 0, 2, "300", {"127", "63", "44", ""}, {127, 63, 44}, 1.0, 0},
      {"hue", 1, 0, "0", {"0", "191", "127", ""}, {127, 31, 31}, 1.0, 1},
      {"saturation", 1, 1, "0", {"14", "0", "127", ""}, {127, 127, 127}, 1.0, 2},
      {"value", 1, 2, "255", {"14", "191", "255", ""}, {255, 126, 64}, 1.0, 0},
      {"opacity", -1, 3, "51", {"", "", "", "51"}, {255, 255, 255}, 0.2, 3},
  };
  // The first field's left part lies under the dropper in a picker this narrow.
  const int centres[4] = {36, 87, 147, 176};
  for (const Case& c : cases) {
    PickerPanel p;
    // Setting only an opacity makes the opacity part active, which the alpha field's case needs.
    if (c.type < 0) {
      p.control.SetOpacity(0.5);
    } else {
      p.control.SetType(c.type);
      p.control.SetColor(qrColor(0x8000, 0x4000, 0x2000, qrColor::eRGB), true, true);
    }
    p.messages.clear();
    p.click(centres[c.field], 133);
    p.s.screen.typeText(c.typed);
    p.s.screen.typeKey(platform::HostKey::Tab);
    p.s.run();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.fieldText(i), c.fields[i]) << c.what << " field " << i;
    const qrColor got = p.control.GetColor();
    // 65535 / 255 is 257, so dividing by 257 gives back 8-bit levels. The check below allows a
    // difference of 1 for rounding between RGB and HSV.
    const std::vector<unsigned> levels{got.R() / 257u, got.G() / 257u, got.B() / 257u};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(levels[i], c.rgb[i], 1) << c.what << " level " << i;
    EXPECT_NEAR(p.control.GetOpacity(), c.opacity, 1e-9) << c.what;
    EXPECT_TRUE(p.control.Field(c.focused)->IsActive()) << c.what;
    // Checked first because back() must not be called on an empty vector.
    ASSERT_FALSE(p.messages.empty()) << c.what;
    EXPECT_EQ(p.messages.back(), 0) << c.what << ": the parent hears of the change";
  }
}

// The colour dialog, opened by a swatch: 320 x 250 centred on a 640 x 480
// screen, its picker at (10, 10) with the field (8, 41, 229, 169) and the
// spectrum (8, 8, 292, 35) in the picker.
constexpr int kDialogLeft = 160, kDialogTop = 115;
constexpr int kPickerLeft = kDialogLeft + 10, kPickerTop = kDialogTop + 10;

// Beside the dialog, a red window behind it.
struct SwatchWindow {
  // The red window starts at x 500, to the right of the dialog's edge at 480, so it stays visible
  // for the dropper. The window with the swatch is brought to the front before a test clicks on
  // it.
  explicit SwatchWindow(RGBColor start, bool install = true)
      : red(log, "red", qrRect(500, 40, 620, 100), false, 0xFF0000),
        top(log, "top", qrRect(20, 20, 120, 80)),
        swatch(swatchRect, &top, "swatch", 5, qrColor(start.red, start.green, start.blue, qrColor::eRGB)) {
    s.run();
    SelectWindow(top.GetPlatformWindow());
    s.run();
    platform::WindowServer::get().setIdleLimit(5);  // a script that never closes the dialog fails, not hangs
    // Without this, the swatch has to fall back on running the dialog itself, which the last test
    // relies on.
    if (install) qrInstallColorPickerDialog();
  }
  ~SwatchWindow() { SetColorPicker(nullptr); }
  // Takes picker coordinates and adds the picker's place on the screen. The OK and Cancel clicks
  // below count from the dialog's corner instead.
  void pickerClick(int x, int y) { s.screen.click(kPickerLeft + x, kPickerTop + y); }
  // Types into the first field (hue: the dialog shows H, S and V).
  void typeHue(const char* text) {
    pickerClick(67, 183);
    s.screen.typeText(text);
  }
  void key(platform::HostKey k) { s.screen.typeKey(k); }
  // White from the field's top-left corner, then a key.
  void whiteThen(platform::HostKey k) {
    pickerClick(8, 41);
    key(k);
  }
  void ok() { s.screen.click(kDialogLeft + 265, kDialogTop + 228); }
  void cancel() { s.screen.click(kDialogLeft + 185, kDialogTop + 228); }

  Screen s;
  CallLog log;
  TopWindow red, top;
  // The swatch is built from this rectangle and from top, so both have to stay declared before it.
  qrRect swatchRect{10, 10, 40, 30};
  qrColorControl swatch;
};

TEST(qrColorPickerDialog, TheSwatchOpensTheToolkitsDialog) {
  struct Case {
    const char* what;
    RGBColor start;
    std::function<void(SwatchWindow&)> script;
    RGBColor result;
  };
  // The result is compared in full 16 bits. When OK follows no change, 0x1234 must come back
  // exactly, not rounded to an 8-bit level or altered by a trip through HSV.
  const Case cases[] = {
      {"Cancel keeps the colour",
       {0x1234, 0x5678, 0x9ABC},
       [](SwatchWindow& w) {
         w.pickerClick(100, 100);
         w.cancel();
       },
       {0x1234, 0x5678, 0x9ABC}},
      {"OK without a change answers the colour given",
       {0x1234, 0x5678, 0x9ABC},
       [](SwatchWindow& w) { w.ok(); },
       {0x1234, 0x5678, 0x9ABC}},
      {"a press beside every part changes nothing",
       {0x1234, 0x5678, 0x9ABC},
       [](SwatchWindow& w) {
         w.pickerClick(296, 100);
         w.ok();
       },
       {0x1234, 0x5678, 0x9ABC}},
      {"the field's top-left corner is white",
       {0, 0, 65535},
       [](SwatchWindow& w) {
         // The corner means no saturation at full value, which is white whatever the hue.
         w.pickerClick(8, 41);
         w.ok();
       },
       {65535, 65535, 65535}},
      {"the end of the hue band is red, as its start is",
       {0, 0, 65535},
       [](SwatchWindow& w) {
         // x 291 is the last column of the band, which ends at 292, and gives the hue 65535. That
         // is a full turn and so red again; blue's full saturation and value make it pure.
         w.pickerClick(291, 20);
         w.ok();
       },
       {65535, 0, 0}},
      {"the value's up arrow steps one level",
       {0x8080, 0, 0},
       [](SwatchWindow& w) {
         // 0x8080 is level 128, as 128 * 257 = 32896. One step up is level 129, stored as 129 *
         // 257. Here the dialog is the parent that applies the recorded step.
         w.pickerClick(206, 179);
         w.ok();
       },
       {129 * 257, 0, 0}},
      {"Return answers OK",
       {0, 0, 65535},
       [](SwatchWindow& w) { w.whiteThen(platform::HostKey::Return); },
       {65535, 65535, 65535}},
      {"Enter answers OK",
       {0, 0, 65535},
       [](SwatchWindow& w) { w.whiteThen(platform::HostKey::KeypadEnter); },
       {65535, 65535, 65535}},
      {"Escape cancels", {0, 0, 65535}, [](SwatchWindow& w) { w.whiteThen(platform::HostKey::Escape); }, {0, 0, 65535}},
      {"Return in a field commits the typed hue, a second Return answers OK",
       {0, 0, 65535},
       [](SwatchWindow& w) {
         w.typeHue("0");
         // The first Return is used up by the field being edited, so the dialog stays open and
         // only the second one closes it.
         w.key(platform::HostKey::Return);
         w.key(platform::HostKey::Return);
       },
       {65535, 0, 0}},
      {"Escape after a typed hue cancels it",
       {0, 0, 65535},
       [](SwatchWindow& w) {
         w.typeHue("0");
         // Tab commits the hue, so Escape has a real change to throw away. The press at x 296 is
         // just right of the band's edge at 292, the spot an earlier case shows to change nothing.
         w.key(platform::HostKey::Tab);
         w.pickerClick(296, 100);
         w.key(platform::HostKey::Escape);
       },
       {0, 0, 65535}},
      {"the dropper picks red from a window behind the dialog",
       {0, 0, 65535},
       [](SwatchWindow& w) {
         // The first click picks up the dropper. The next press, at (560, 70), falls outside the
         // dialog and inside the red window, whose colour becomes the current one.
         w.pickerClick(15, 180);
         w.s.screen.mouseDown(560, 70);
         w.s.screen.mouseUp(560, 70);
         w.ok();
       },
       {65535, 0, 0}},
  };
  for (const Case& c : cases) {
    SwatchWindow w(c.start);
    // (35, 35) lies on the swatch. The script's input is added before the single run() below,
    // because the dialog handles events of its own inside that run and must find the input that
    // closes it.
    w.s.screen.click(35, 35);
    c.script(w);
    w.s.run();
    const qrColor got = w.swatch.GetColor();
    EXPECT_EQ((std::vector<unsigned>{got.R(), got.G(), got.B()}),
              (std::vector<unsigned>{c.result.red, c.result.green, c.result.blue}))
        << c.what;
  }
}

// No start-up installs a picker: the swatch then runs the toolkit's dialog
// itself, and answers queued by a test still come first.
TEST(qrColorPickerDialog, TheSwatchRunsTheDialogWhenNoPickerIsInstalled) {
  {
    SwatchWindow w({0, 0, 65535}, false);
    // Checks the starting condition: a picker left installed would answer in place of the
    // fallback.
    ASSERT_FALSE(ColorPickerInstalled());
    w.s.screen.click(35, 35);
    w.pickerClick(8, 41);
    w.ok();
    w.s.run();
    EXPECT_EQ(w.swatch.GetColor().G(), 65535) << "white from the dialog's field";
    // The fallback must not install anything, or a later swatch would no longer take this path.
    EXPECT_FALSE(ColorPickerInstalled());
  }
  SwatchWindow w({0, 0, 65535}, false);
  // An installed function has priority over the built-in dialog. It answers green at once, so the
  // swatch turns green without any dialog input.
  SetColorPicker([](NColorPickerInfo& info) {
    info.theColor.color = RGBColor{0, 65535, 0};
    info.newColorChosen = true;
    return noErr;
  });
  w.s.screen.click(35, 35);
  w.s.run();  // no dialog: nothing would close it
  const qrColor got = w.swatch.GetColor();
  EXPECT_EQ((std::vector<unsigned>{got.R(), got.G(), got.B()}), (std::vector<unsigned>{0, 65535, 0}));
}

}  // namespace
