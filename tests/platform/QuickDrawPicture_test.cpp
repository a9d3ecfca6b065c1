/*
 * Builds pictures from a pixel buffer and from PNG bytes, then checks the header and bounds they
 * carry, how they are stretched, clipped and blended when drawn, and that junk or null input is
 * turned away quietly. The drawing calls name no target, so a QuickDrawCanvas is made first to
 * receive them, and its pixels are read back.
 */
#include <gtest/gtest.h>

#include "QuickDrawCanvas.h"
#include "QuickDrawPngMaker.h"
#include "platform/memory/MemoryManager.h"

TEST(QuickDrawPicture, HeaderHoldsSizeAndFrameBigEndian) {
  platform::PixelBuffer pixels;
  pixels.allocate(300, 2, 0xFF112233);
  PicHandle pic = NewPictureFromPixels(pixels);
  ASSERT_NE(pic, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*pic);
  const uint64_t size = GetHandleSize(reinterpret_cast<Handle>(pic));
  // The field has room for 16 bits, so only the low half of the handle's size can be compared.
  EXPECT_EQ((bytes[0] << 8) | bytes[1], int(size & 0xFFFF));
  const uint8_t frame[8] = {0, 0, 0, 0, 0, 2, 0x01, 0x2C};  // top 0, left 0, bottom 2, right 300
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[2 + i], frame[i]) << i;
  Rect bounds;
  QDGetPictureBounds(pic, &bounds);
  EXPECT_EQ(bounds.right, 300);
  EXPECT_EQ(bounds.bottom, 2);
  KillPicture(pic);
}

TEST(QuickDrawPicture, DrawsScaledThroughTheClipAndBlendsAlpha) {
  // Black, then blue at alpha 0x80.
  const std::vector<uint8_t> png = makePng(2, 1, 8, 6, {0, 0, 0, 0, 255, 0, 0, 255, 0x80});
  PicHandle pic = NewPictureFromPNG(png.data(), png.size());
  ASSERT_NE(pic, nullptr);
  QuickDrawCanvas canvas(6, 2);
  canvas.clear(0xFF0000);
  const Rect clip = MakeRect(0, 0, 5, 2);
  ClipRect(&clip);
  const Rect dst = MakeRect(0, 0, 6, 2);
  DrawPicture(pic, &dst);
  EXPECT_EQ(canvas.rgb(0, 0), 0x000000u);
  EXPECT_EQ(canvas.rgb(2, 1), 0x000000u);
  // Stretched threefold, the second source pixel covers columns 3 to 5. Alpha 0x80 leaves 255 -
  // 128 = 127 (0x7F) of the red and adds 128 (0x80) of blue.
  EXPECT_EQ(canvas.rgb(3, 0), 0x7F0080u);
  EXPECT_EQ(canvas.rgb(5, 0), 0xFF0000u);  // clipped
  KillPicture(pic);
}

TEST(QuickDrawPicture, RefusesWhatIsNotAnImage) {
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(NewPictureFromPNG(junk, sizeof junk), nullptr);
  EXPECT_EQ(NewPictureFromPNG(nullptr, 0), nullptr);
  QuickDrawCanvas canvas(2, 2);
  const Rect r = MakeRect(0, 0, 2, 2);
  DrawPicture(nullptr, &r);
  Rect bounds;
  QDGetPictureBounds(nullptr, &bounds);
  EXPECT_TRUE(EmptyRect(&bounds));
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 0);
}
