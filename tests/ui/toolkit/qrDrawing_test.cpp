/*
 * Draws through the toolkit's devices and checks the pixels, either one by one, by comparing whole
 * buffers or against stored reference images. Most drawing goes to a small canvas of its own,
 * while the window tests build a tree on a headless screen, run one paint pass and read the top
 * window's pixels. Pens and fonts change the state of the drawing port when selected and put it
 * back when destroyed, so inner blocks mark how long each one applies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui/toolkit/Canvas.h"
#include "tests/support/ReferenceImage.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrPen.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrRegion.h"

using toolkittest::Canvas;

namespace {

TEST(qrDrawing, FrameRectStaysInsideItsRectangle) {
  Canvas c(16, 16);
  qrRect r(0, 0, 10, 10);
  c.device->FrameRect(r);
  // Runs two pixels past the frame: a right or bottom edge of 10 means that 9 is the last pixel
  // drawn.
  for (int i = 0; i < 12; ++i) {
    const uint32_t inFrame = i < 10 ? 0x000000u : 0xFFFFFFu;
    EXPECT_EQ(c.pixel(i, 0), inFrame) << i;
    EXPECT_EQ(c.pixel(0, i), inFrame) << i;
    EXPECT_EQ(c.pixel(i, 9), inFrame) << i;
    EXPECT_EQ(c.pixel(9, i), inFrame) << i;
  }
  EXPECT_EQ(c.pixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(c.pixel(5, 5), 0xFFFFFFu);
}

TEST(qrDrawing, XORRectanglesUndoThemselves) {
  Canvas c(40, 30);
  qrBrush blue(0, 0, 0xFFFF);
  qrRect fill(5, 5, 25, 20);
  c.device->FillRect(fill, blue);
  // This has to be a copy, since the canvas changes below. The first comparison proves that
  // something was drawn, without which the second would pass for a call that does nothing.
  const platform::PixelBuffer before = c.pixels();
  qrRect drag(2, 3, 31, 27);
  c.device->DrawXORRect(drag);
  EXPECT_NE(std::memcmp(before.data(), c.pixels().data(), before.rowBytes() * before.height()), 0);
  c.device->DrawXORRect(drag);
  EXPECT_EQ(std::memcmp(before.data(), c.pixels().data(), before.rowBytes() * before.height()), 0);
}

TEST(qrDrawing, ItemsApplyOnceAndRestoreWhatTheyChanged) {
  Canvas c(8, 8);
  PenSize(1, 1);
  const RGBColor grey{0x4000, 0x4000, 0x4000};
  RGBForeColor(&grey);
  {
    // The end of this block destroys the font and the pen, which restores the port. If the
    // repeated select saved the state again, it would store 4 as the old pen width, and the check
    // after the block would find 4 and not 1.
    qrColor red(qrColor::eUIRed);
    qrPen pen(4, &red);
    pen.SelectIntoDevice(c.device.get());
    pen.SelectIntoDevice(c.device.get());  // already applied: nothing saved again
    PenState state;
    GetPenState(&state);
    EXPECT_EQ(state.pnSize.h, 4);
    RGBColor fore;
    GetForeColor(&fore);
    EXPECT_EQ(fore.red, 0xFC00);
    qrFont font(qrFont::eSmallBoldFont);
    font.SelectIntoDevice(c.device.get());
    EXPECT_EQ(GetPortTextSize(c.world()), 9);
    EXPECT_EQ(GetPortTextFace(c.world()), bold);
  }
  PenState state;
  GetPenState(&state);
  EXPECT_EQ(state.pnSize.h, 1);
  RGBColor fore;
  GetForeColor(&fore);
  EXPECT_EQ(fore.red, 0x4000);
  EXPECT_EQ(GetPortTextFace(c.world()), normal);
}

TEST(qrDrawing, MarqueesLeaveTheirBackgroundColour) {
  Canvas c(20, 20);
  qrRect r(15, 15, 2, 2);  // given backwards: normalised
  c.device->DrawMarquee(r);
  RGBColor back, fore;
  GetBackColor(&back);
  GetForeColor(&fore);
  EXPECT_EQ(back.red, 0xFFFF);
  EXPECT_EQ(fore.red, 0);  // the foreground comes back
  // The top edge runs over x = 2 to 14, which is 13 pixels. A solid red line would count 13, so 4
  // to 12 means stripes.
  int red = 0;
  for (int x = 2; x < 15; ++x) red += c.pixel(x, 2) == 0xFF0000u;
  EXPECT_GT(red, 3);
  EXPECT_LT(red, 13);  // striped, not solid
}

TEST(qrDrawing, PenModel) {
  Canvas c(64, 48);
  qrDevice& d = *c.device;
  qrBrush red(0xFFFF, 0, 0), green(0, 0x8000, 0), blue(0, 0, 0xFFFF), yellow(0xFFFF, 0xFFFF, 0);
  qrRect frame(2, 2, 12, 12);
  d.FrameRect(frame, red);
  {
    // The pen lives only in this block, so its width of 3 does not carry over to the shapes below.
    qrPen pen(3);
    pen.SelectIntoDevice(&d);
    d.DeviceMoveTo(16, 2);
    d.DeviceLineTo(30, 12);
    d.DeviceMoveTo(16, 14);
    d.DeviceLineTo(30, 14);
  }
  qrRect fill(34, 2, 46, 10);
  d.FillRect(fill, yellow);
  qrRect marquee(48, 2, 62, 16);
  d.DrawMarquee(marquee);
  qrPoint triangle[] = {qrPoint(4, 44), qrPoint(16, 24), qrPoint(28, 44)};
  qrRegion region(triangle, 3);
  d.FillRegion(region, blue);
  d.FrameRegion(region, green);
  // Inverting and XOR work on the pixels already there, so they come last. This rectangle covers
  // part of the triangle and some bare canvas, and the XOR rectangle's left edge at 34 crosses it
  // in turn.
  qrRect inverted(20, 30, 40, 40);
  d.InvertRect(inverted);
  qrRect drag(34, 20, 60, 46);
  d.DrawXORRect(drag);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "pen-model", c.pixels()));
}

// Windows of one tree painted in one pass: overlaps, a child clipped to its
// parent, a hidden panel, a bare window and a picture placed by its source.
TEST(qrDrawing, PaintPassClipping) {
  toolkittest::Screen s;
  toolkittest::CallLog log;
  toolkittest::TopWindow top(log, "top", qrRect(0, 40, 96, 112), false, 0xDDDDDD);
  toolkittest::LoggingWindow a(log, "a", qrRect(4, 4, 34, 28), &top, 0xCC2222);
  toolkittest::LoggingWindow b(log, "b", qrRect(20, 12, 60, 30), &top, 0x2222CC);
  // The rectangle is in b's coordinates, and b is 40 wide, so only x = 30 to 40 may show. In the
  // top window that is 50 to 60.
  toolkittest::LoggingWindow c(log, "c", qrRect(30, 4, 70, 12), &b, 0x22AA22);
  toolkittest::LoggingWindow hidden(log, "hidden", qrRect(64, 2, 94, 20), &top, 0x000000, false);
  qrRect bareRect(70, 36, 90, 52);
  qrWindow bare(bareRect, &top, "bare");
  struct PictureWindow : qrWindow {
    PictureWindow(qrRect r, qrWindow* parent) : qrWindow(r, parent, "picture"), picture(6, 6, 0) {}
    bool OnPaint(qrEvent&) override {
      qrPaintDevice d(this);
      // The source starts 10 pixels left of the picture and is as wide as the destination, so
      // nothing is scaled and the picture's first column lands at x = 10.
      qrRect source(-10, 0, 6, 6), destination(0, 0, 16, 6);
      picture.DrawToDevice(&d, source, destination);
      return false;
    }
    qrPicture picture;
  } pictured(qrRect(4, 56, 36, 70), &top);
  // The pixels are written through a raw pointer, so they stay locked meanwhile, and this must be
  // done before run() paints the window. Each pixel is four bytes, with red, green and blue in the
  // last three: 00 FF C0 00 reads back as 0xFFC000.
  pictured.picture.LockQrPixels();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      std::memcpy(pictured.picture.GetPtrToDIBBits(x, y), (x + y) % 2 ? "\0\x80\0\x80" : "\0\xff\xc0\0", 4);
  pictured.picture.UnlockQrPixels();
  s.run();
  const platform::PixelBuffer& pixels = top.GetPlatformPort()->pixels;
  // The picture starts 10 pixels into its destination.
  EXPECT_EQ(pixels.rgb(4 + 9, 60), 0xFFFFFFu);
  EXPECT_EQ(pixels.rgb(4 + 10, 56), 0xFFC000u);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "paint-pass", pixels));
}

TEST(qrDrawing, TextPlacement) {
  Canvas c(120, 72);
  qrDevice& d = *c.device;
  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&d);
  qrColor grey(0xE000, 0xE000, 0xE000, qrColor::eRGB);
  d.SetBackgroundColor(grey);
  qrRect box(2, 2, 58, 34);
  d.DeviceDrawText("Centred text that wraps", box, 1);
  qrRect left(62, 2, 118, 34);
  d.DeviceDrawText("Left\rLines", left, 0);
  qrRect transparent(2, 38, 118, 70);
  qrBrush frame(0x8000, 0x8000, 0x8000);
  d.FrameRect(transparent, frame);
  d.DeviceDrawTextTransparent("Two\r\nlines", transparent, 3);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "text", c.pixels()));
}

// Centring moves each line (and the block) by exactly the formula's offset.
TEST(qrDrawing, CentringOffsetsFollowTheMetrics) {
  const char* text = "Wide line\rx";
  // Flag 1 centres each line across the rectangle, 2 centres the whole block from top to bottom,
  // and 0 does neither.
  auto draw = [&](long flags, qrRect r) {
    auto c = std::make_unique<Canvas>(160, 80);
    // The font is destroyed before the canvas is handed back, so it restores its device while that
    // still exists.
    qrFont font(qrFont::eSystemFont);
    font.SelectIntoDevice(c->device.get());
    c->device->DeviceDrawTextTransparent(text, r, flags);
    return c;
  };
  FontInfo info;
  long wide, narrow;
  {
    Canvas probe(4, 4);
    qrFont font(qrFont::eSystemFont);
    // The metrics and text widths below depend on the font selected in the current port, so they
    // are taken while this font applies.
    font.SelectIntoDevice(probe.device.get());
    GetFontInfo(&info);
    wide = TextWidth("Wide line", 0, 9);
    narrow = TextWidth("x", 0, 1);
    // For text of several lines the width is that of the widest one.
    EXPECT_EQ(probe.device->DeviceGetTextWidth(text), wide);
  }
  // Without real metrics the buffers compared below could match simply because no text was drawn.
  ASSERT_GT(info.ascent, 0);
  const qrRect r(10, 5, 150, 75);
  // The rectangle is 70 high, so if a line took 16, two lines would leave 38 and the block would
  // move down by 19.
  const long blockShift = ((r.Height()) - 2 * (info.ascent + info.descent)) / 2;
  auto centred = draw(2, r);
  auto shifted = draw(0, qrRect(r.Left(), r.Top() + blockShift, r.Right(), r.Bottom() + blockShift));
  EXPECT_EQ(std::memcmp(centred->pixels().data(), shifted->pixels().data(), 160 * 80 * 4), 0);
  // Each line centred on its own: the first line moves by its own offset.
  auto across = draw(1, r);
  auto firstAlone = std::make_unique<Canvas>(160, 80);
  {
    qrFont font(qrFont::eSystemFont);
    font.SelectIntoDevice(firstAlone->device.get());
    qrRect moved(r.Left() + (r.Width() - wide) / 2, r.Top(), r.Right(), r.Bottom());
    firstAlone->device->DeviceDrawTextTransparent("Wide line", moved, 0);
    // The second line sits one ascent plus descent lower, with no leading added.
    qrRect second(r.Left() + (r.Width() - narrow) / 2, r.Top() + info.ascent + info.descent, r.Right(), r.Bottom());
    firstAlone->device->DeviceDrawTextTransparent("x", second, 0);
  }
  EXPECT_EQ(std::memcmp(across->pixels().data(), firstAlone->pixels().data(), 160 * 80 * 4), 0);
}

TEST(qrDrawing, LineSplitting) {
  struct Case {
    const char* text;
    long lines;
    const char* first;
    long next;
  };
  // The last number is where the next line starts, or 0 when there is none. A return and line feed
  // pair is one break, so "A\r\nB" goes on at 3, while two returns enclose an empty line.
  const Case cases[] = {
      {"A\r\nB", 2, "A", 3}, {"A\r\rB", 3, "A", 2}, {"plain", 1, "plain", 0}, {"", 1, "", 0}, {"\r", 2, "", 1},
  };
  for (const Case& c : cases) {
    char line[qrDevice::kMaxLineLength + 1];
    EXPECT_EQ(qrDevice::CountLines(c.text), c.lines) << c.text;
    EXPECT_EQ(qrDevice::ParseWrap(c.text, line), c.next) << c.text;
    EXPECT_STREQ(line, c.first);
  }
  // A line longer than the line buffer is cut, never overrun.
  std::string longLine(2000, 'w');
  longLine += "\rend";
  char line[16];
  // The result counts the whole line, 2000 characters and its break, although only 15 and the
  // terminator fit the buffer. The cut part is dropped and not returned as a further line.
  EXPECT_EQ(qrDevice::ParseWrap(longLine.c_str(), line, sizeof line), 2001);
  EXPECT_EQ(std::strlen(line), 15u);
}

TEST(qrDrawing, OffscreenDevicesCopyToTheirWindow) {
  toolkittest::Screen s;
  toolkittest::CallLog log;
  toolkittest::TopWindow top(log, "top", qrRect(0, 40, 60, 60), false, 0xFFFFFF);
  struct Flicker : qrWindow {
    Flicker(qrRect r, qrWindow* parent) : qrWindow(r, parent, "flicker") {}
    bool OnPaint(qrEvent&) override {
      qrPaintDevice target(this);
      qrOffscreenDevice off(this);
      qrBrush green(0, 0xFFFF, 0);
      // This is in the control's coordinates. The control's corner is at (10, 5) in the top
      // window, so the green must fill x = 10 to 29 and y = 5 to 14 there and stop short of the
      // neighbours checked below.
      qrRect all(0, 0, 20, 10);
      off.FillRect(all, green);
      off.DrawToDevice(&target);
      return false;
    }
  } control(qrRect(10, 5, 30, 15), &top);
  s.run();
  const platform::PixelBuffer& pixels = top.GetPlatformPort()->pixels;
  EXPECT_EQ(pixels.rgb(10, 5), 0x00FF00u);
  EXPECT_EQ(pixels.rgb(29, 14), 0x00FF00u);
  EXPECT_EQ(pixels.rgb(30, 14), 0xFFFFFFu);
  EXPECT_EQ(pixels.rgb(9, 5), 0xFFFFFFu);
}

}  // namespace
