// Sheets drawn with many calls at once, compared pixel for pixel with the
// reference images under tests/fixtures/quickdraw (see
// tests/support/ReferenceImage.h for how to make them again on purpose).
#include <gtest/gtest.h>

#include "QuickDrawCanvas.h"
#include "tests/support/ReferenceImage.h"

namespace {

// Sets the foreground colour from 16-bit channels, 0xFFFF being full strength.
void colour(uint16_t r, uint16_t g, uint16_t b) {
  const RGBColor c{r, g, b};
  RGBForeColor(&c);
}

Rect rect(int l, int t, int r, int b) { return MakeRect(l, t, r, b); }

// The lookup takes a string with its length in front, hence the conversion; an unknown name gives
// kInvalidFontFamily.
int16_t familyNamed(const char* name) {
  Str255 p;
  c2pstrcpy(p, name);
  return FMGetFontFamilyFromName(p);
}

}  // namespace

// The steps share one pen and one foreground colour, so their order matters. PenNormal puts size,
// mode and pattern back but leaves the colour, which is why colour() is called separately.
TEST(QuickDrawReference, PenModelSheet) {
  QuickDrawCanvas canvas(96, 64);
  Rect r = rect(2, 2, 12, 12);
  FrameRect(&r);
  r = rect(14, 2, 24, 12);
  PenSize(2, 3);
  FrameRect(&r);
  PenNormal();
  MoveTo(26, 2);
  LineTo(40, 11);
  PenSize(3, 2);
  MoveTo(26, 12);
  LineTo(40, 3);
  PenNormal();
  colour(0, 0, 0xFFFF);
  r = rect(44, 2, 62, 12);
  PaintOval(&r);
  colour(0, 0, 0);
  r = rect(64, 2, 78, 16);
  FrameOval(&r);
  r = rect(80, 2, 94, 16);
  PaintArc(&r, 45, 270);
  r = rect(2, 18, 30, 34);
  PenSize(2, 2);
  FrameRoundRect(&r, 10, 8);
  PenNormal();
  Pattern gray;
  GetIndPattern(&gray, sysPatListID, kSysPatGray);
  r = rect(32, 18, 48, 34);
  FillRect(&r, &gray);
  // Each row is the one above rotated left by one bit (0x1F, 0x3E, 0x7C), which makes diagonal
  // stripes.
  const Pattern marquee{{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F}};
  PenPat(&marquee);
  colour(0xFFFF, 0, 0);
  r = rect(50, 18, 70, 34);
  FrameRect(&r);
  PenNormal();
  colour(0, 0, 0);
  PenPat(&gray);
  // This frame crosses both the gray box and the left side of the red frame, so the sheet also
  // fixes how xor mixes with pixels already there.
  PenMode(patXor);
  r = rect(40, 22, 60, 30);
  FrameRect(&r);
  PenNormal();
  PolyHandle poly = OpenPoly();
  MoveTo(74, 20);
  LineTo(94, 34);
  LineTo(72, 32);
  // The path returns to its first point because FramePoly draws only the recorded lines and would
  // leave the third side open.
  LineTo(74, 20);
  ClosePoly();
  colour(0, 0x8000, 0);
  PaintPoly(poly);
  colour(0, 0, 0);
  FramePoly(poly);
  KillPoly(poly);
  r = rect(2, 38, 30, 62);
  // The arc starts 30 degrees before twelve o'clock and ends at 90, so it passes through zero.
  FrameArc(&r, -30, 120);
  r = rect(34, 38, 62, 62);
  InvertRoundRect(&r, 12, 12);
  r = rect(40, 44, 90, 56);
  // Where this overlaps the inverted round rectangle, columns 40 to 61 and rows 44 to 55, the
  // second inversion brings the white back.
  InvertRect(&r);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("quickdraw", "pen_model", canvas.pixels()));
}

TEST(QuickDrawReference, ClippingSheet) {
  QuickDrawCanvas canvas(64, 48);
  RgnHandle clip = NewRgn(), hole = NewRgn();
  SetRectRgn(clip, 4, 4, 60, 44);
  SetRectRgn(hole, 20, 14, 44, 34);
  DiffRgn(clip, hole, clip);
  SetRectRgn(hole, 28, 0, 36, 48);
  // The strip runs the full height: it is cut out where the ring was, and added inside the hole
  // and above and below the ring.
  XorRgn(clip, hole, clip);
  SetClip(clip);
  for (int i = 0; i < 6; ++i) {
    colour(uint16_t(i * 0x3000), 0x4000, uint16_t(0xFFFF - i * 0x2000));
    // The ovals nest without running out: the last, i = 5, still spans 27 to 37 by 22 to 26.
    Rect r = rect(2 + i * 5, 2 + i * 4, 62 - i * 5, 46 - i * 4);
    PenSize(2, 2);
    FrameOval(&r);
  }
  // The origin moves, the clip stays where it was in local coordinates.
  SetOrigin(-10, -10);
  colour(0, 0, 0);
  PenNormal();
  // Local (0, 0) is now buffer (10, 10), and the clip's corner at local (4, 4) has moved to buffer
  // (14, 14).
  MoveTo(0, 0);
  LineTo(60, 40);
  TextSize(12);
  MoveTo(-6, 28);
  DrawText("Clip", 0, 4);
  DisposeRgn(clip);
  DisposeRgn(hole);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("quickdraw", "clipping", canvas.pixels()));
}

TEST(QuickDrawReference, TextSheet) {
  QuickDrawCanvas canvas(160, 72);
  struct Line {
    int16_t family, face, size;
    const char* text;
  } lines[] = {
      {familyNamed("Geneva"), normal, 9, "Geneva 9 \x8E\x8A\xA8 fi"},
      {familyNamed("Geneva"), bold, 9, "Geneva 9 bold"},
      {systemFont, normal, 12, "System 12 Agy"},
      {familyNamed("Arial"), italic | underline, 12, "Arial 12 italic"},
  };
  int baseline = 12;
  for (const Line& l : lines) {
    TextFont(l.family);
    TextFace(l.face);
    TextSize(l.size);
    FontInfo fi;
    GetFontInfo(&fi);
    // A grey mark on the baseline from the pen to the end of the text.
    colour(0xC000, 0xC000, 0xC000);
    MoveTo(2, int16_t(baseline));
    // A line includes its end point, so one is taken off to make the mark as wide as the text.
    LineTo(int16_t(2 + TextWidth(l.text, 0, int16_t(strlen(l.text))) - 1), int16_t(baseline));
    colour(0, 0, 0);
    MoveTo(2, int16_t(baseline));
    // DrawString reads a length byte first, so one is put before the text; the temporary string
    // lives until the call returns.
    DrawString(reinterpret_cast<const unsigned char*>(std::string(1, char(strlen(l.text))).append(l.text).c_str()));
    baseline += fi.ascent + fi.descent + fi.leading + 2;
  }
  TextFont(systemFont);
  TextFace(normal);
  TextSize(12);
  // In this mode the text's box is filled with the background colour, so yellow shows around the
  // letters.
  TextMode(srcCopy);
  const RGBColor yellow{0xFFFF, 0xFFFF, 0};
  RGBBackColor(&yellow);
  MoveTo(100, 66);
  DrawText("Copy", 0, 4);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("quickdraw", "text", canvas.pixels()));
}
