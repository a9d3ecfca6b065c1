/*
 * Checks CopyBits pixel by pixel: scaling, transfer modes, overlap within one world, and clipping.
 * Numbered source pixels make a wrong source coordinate show up as a wrong colour value. The
 * canvas is the current port during the copies, so its clip applies to them. Source worlds are
 * disposed of by each test, while the canvas cleans up after itself.
 */
#include <gtest/gtest.h>

#include "QuickDrawCanvas.h"

namespace {

// A world with pixel (x, y) set to 0x0000xy, for telling pixels apart.
GWorldPtr numberedWorld(int w, int h) {
  // The caller owns the world and must dispose of it. The two hex digits stay separate only while
  // y is below 16.
  GWorldPtr world = nullptr;
  const Rect r = MakeRect(0, 0, w, h);
  NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) world->pixels.setPixel(x, y, uint32_t(x * 16 + y));
  return world;
}

}  // namespace

TEST(QuickDrawCopyBits, CopiesOneToOneAndScalesByNearestPixel) {
  GWorldPtr src = numberedWorld(4, 4);
  QuickDrawCanvas canvas(8, 8);
  // Same-sized rectangles shift without scaling: (5, 0) takes source (1, 1), 0x11, and (6, 1)
  // takes (2, 2), 0x22.
  const Rect s = MakeRect(1, 1, 3, 3), d = MakeRect(5, 0, 7, 2);
  CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(canvas.port()), &s, &d, srcCopy, nullptr);
  EXPECT_EQ(canvas.rgb(5, 0), 0x11u);
  EXPECT_EQ(canvas.rgb(6, 1), 0x22u);

  const Rect whole = MakeRect(0, 0, 4, 4), twice = MakeRect(0, 0, 8, 8);
  CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(canvas.port()), &whole, &twice, srcCopy, nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(canvas.rgb(x, y), uint32_t((x / 2) * 16 + y / 2)) << x << "," << y;

  const Rect half = MakeRect(0, 0, 2, 2);
  canvas.clear();
  CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(canvas.port()), &whole, &half, srcCopy, nullptr);
  // Each pixel takes the source pixel under its centre: 1 and 3.
  EXPECT_EQ(canvas.rgb(0, 0), 0x11u);
  EXPECT_EQ(canvas.rgb(1, 1), 0x33u);
  DisposeGWorld(src);
}

// Modes combine whole pixels bit by bit; not-source-or of a world onto
// itself sets every bit, which is how a picture is filled with white.
TEST(QuickDrawCopyBits, ModesCombineBits) {
  struct Case {
    int16_t mode;
    // Worked on the low 16 bits, source F0F0 and destination FF00: srcBic keeps destination bits
    // the source lacks, FF00 & 0F0F = 0F00, and notSrcBic keeps those it has, F000.
    uint32_t result;
  } cases[] = {{srcCopy, 0xF0F0F0F0},    {srcOr, 0xFFF0FFF0},    {srcXor, 0x0FF00FF0},    {srcBic, 0x0F000F00},
               {notSrcCopy, 0x0F0F0F0F}, {notSrcOr, 0xFF0FFF0F}, {notSrcBic, 0xF000F000}, {ditherCopy, 0xF0F0F0F0}};
  for (const Case& c : cases) {
    GWorldPtr src = numberedWorld(1, 1);
    QuickDrawCanvas canvas(1, 1);
    src->pixels.setPixel(0, 0, 0xF0F0F0F0);
    canvas.port()->pixels.setPixel(0, 0, 0xFF00FF00);
    const Rect r = MakeRect(0, 0, 1, 1);
    CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(canvas.port()), &r, &r, c.mode, nullptr);
    // Compares the whole stored pixel, because rgb() leaves out the top byte that the modes also
    // change.
    EXPECT_EQ(canvas.port()->pixels.pixel(0, 0), c.result) << "mode " << c.mode;
    DisposeGWorld(src);
  }
  QuickDrawCanvas self(3, 3);
  self.clear(0x123456);
  const Rect r = MakeRect(0, 0, 3, 3);
  const BitMap* bits = GetPortBitMapForCopyBits(self.port());
  CopyBits(bits, bits, &r, &r, notSrcOr, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(self.port()->pixels.pixel(x, y), 0xFFFFFFFFu);
}

TEST(QuickDrawCopyBits, OverlappingCopyWithinOneWorldReadsTheOriginal) {
  QuickDrawCanvas canvas(6, 1);
  for (int x = 0; x < 6; ++x) canvas.port()->pixels.setPixel(x, 0, uint32_t(x));
  const Rect s = MakeRect(0, 0, 4, 1), d = MakeRect(2, 0, 6, 1);
  const BitMap* bits = GetPortBitMapForCopyBits(canvas.port());
  // Expected 0 1 0 1 2 3. Copying left to right in place would overwrite pixel 2 before reading it
  // and give 0 1 0 1 0 1.
  CopyBits(bits, bits, &s, &d, srcCopy, nullptr);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.rgb(x, 0), uint32_t(x < 2 ? x : x - 2)) << x;
}

TEST(QuickDrawCopyBits, ClippedByCurrentPortClipAndMask) {
  GWorldPtr src = numberedWorld(4, 4);
  QuickDrawCanvas canvas(4, 4);
  const Rect clip = MakeRect(0, 0, 2, 4);
  ClipRect(&clip);
  RgnHandle mask = NewRgn();
  SetRectRgn(mask, 0, 0, 4, 2);
  const Rect r = MakeRect(0, 0, 4, 4);
  // The clip admits columns 0 and 1, the mask rows 0 and 1, so only their 2 x 2 overlap is drawn.
  // Source (0, 0) is 0, hence the single '#'.
  CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(canvas.port()), &r, &r, srcCopy, mask);
  EXPECT_EQ(joinRows(canvas.art()), joinRows({"#o..", "oo..", "....", "...."}));
  // A source rectangle reaching outside the source copies only what exists.
  canvas.clear();
  const Rect outside = MakeRect(-2, 0, 2, 1), dst = MakeRect(0, 3, 4, 4);
  // The clip must be widened again, or columns 2 and 3, the ones checked next, would stay hidden.
  const Rect open = MakeRect(0, 0, 4, 4);
  ClipRect(&open);
  CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(canvas.port()), &outside, &dst, srcCopy, nullptr);
  // Columns 0 and 1 map to source x -2 and -1 and stay white; columns 2 and 3 take 0x00 and 0x10.
  EXPECT_EQ(canvas.row(3), "..#o");
  DisposeRgn(mask);
  DisposeGWorld(src);
}
