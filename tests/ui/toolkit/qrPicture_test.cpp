/*
 * Exercises the picture class on pixels in memory: creation and its limits, cropping, copying,
 * interlacing, drawing to and reading from a device, and loading through an installed reader.
 * Pictures are filled from a function of x and y and then probed at single pixels, so a shifted or
 * swapped pixel shows up as a wrong colour. Drawing goes to a Canvas, whose pixels start out
 * white. The image reader is shared by the whole program, so the test that installs one takes it
 * out again at the end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/AFileSpec.h"
#include "tests/support/FailureExpect.h"
#include "tests/ui/toolkit/Canvas.h"
#include "tests/ui/toolkit/PicturePixels.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrServiceHooks.h"
#include "tests/support/TestPaths.h"

namespace {

// Each pixel says where it is: red = x, green = y.
uint32_t where(long x, long y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | 0x55; }

TEST(qrPicture, ANewPictureIsOpaqueWhite) {
  qrPicture p(3, 2, 0);
  ASSERT_TRUE(p.HasBuffer());
  EXPECT_EQ(pictest::pixel(p, 2, 1), 0xFFFFFFFFu);
  // Three pixels of four bytes make 12; a row may be longer than that.
  EXPECT_GE(p.GetRowBytes(), 12);
  qrPicture empty;
  EXPECT_FALSE(empty.HasBuffer());
  EXPECT_FAILURE(empty.GetRowBytes(), eFailureKind::kAllocation);
  EXPECT_EQ(empty.LockQrPixels(), nullptr);
}

TEST(qrPicture, SizesBeyondTheLimitsGiveEmptyPictures) {
  // Covers a zero side, a negative side, a side of 40000, and 20000 x 20000, which would take 1.6
  // billion bytes at four a pixel. The width must read 0 too, not the size asked for.
  const long sizes[][2] = {{0, 5}, {5, -1}, {40000, 2}, {20000, 20000}};
  for (const auto& s : sizes) {
    qrPicture p(s[0], s[1], 0);
    EXPECT_FALSE(p.HasBuffer()) << s[0] << "x" << s[1];
    EXPECT_EQ(p.GetWidth(), 0);
  }
}

TEST(qrPicture, CentreCrop) {
  qrPicture source(6, 6, 0);
  pictest::fill(source, where);
  qrPicture cropped(&source, 3, 3);
  ASSERT_EQ(cropped.GetWidth(), 3);
  // Source columns and rows 1 .. 4 scaled into three: 1, 3 and 4.
  const long picks[] = {1, 3, 4};
  // The picks match sampling at the middle of each target pixel: 0.5, 1.5 and 2.5 times 4 / 3 give
  // 0.67, 2 and 3.33, cut to 0, 2 and 3, plus the crop's offset of 1.
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 3; ++x) EXPECT_EQ(pictest::pixel(cropped, x, y) & 0xFFFFFF, where(picks[x], picks[y]));
  // A size of 0 x 0 takes the source whole, without cropping or scaling.
  qrPicture whole(&source, 0, 0);
  ASSERT_EQ(whole.GetWidth(), 6);
  EXPECT_EQ(pictest::pixel(whole, 5, 4) & 0xFFFFFF, where(5, 4));
  // The cast picks the constructor that takes a source picture; a null source gives an empty
  // picture.
  qrPicture none(static_cast<qrPicture*>(nullptr), 3, 3);
  EXPECT_FALSE(none.HasBuffer());
}

TEST(qrPicture, AssignmentCopiesThePixels) {
  qrPicture source(4, 3, 0);
  pictest::fill(source, where);
  // Starts at another size, so the assignment has to take over the dimensions as well as the
  // pixels.
  qrPicture copy(1, 1, 0);
  copy = source;
  ASSERT_EQ(copy.GetWidth(), 4);
  ASSERT_EQ(copy.GetHeight(), 3);
  // Blanks the source after the copy: if the two shared a buffer, the check below would read 0.
  pictest::fill(source, [](long, long) { return 0u; });
  EXPECT_EQ(pictest::pixel(copy, 3, 2) & 0xFFFFFF, where(3, 2));
}

TEST(qrPicture, InterlacingTakesEveryOtherRowFromTheBottom) {
  for (bool oddField : {false, true}) {
    qrPicture mine(2, 4, 0), other(2, 4, 0);
    pictest::fill(mine, [](long, long) { return 0x111111u; });
    pictest::fill(other, [](long, long) { return 0x222222u; });
    mine.InterlaceFrames(&other, oddField);
    for (long y = 0; y < 4; ++y) {
      // Of the rows 0 to 3, the odd field replaces 1 and 3 and the other field 0 and 2; the rest
      // keep their own colour.
      const bool replaced = oddField ? (y == 1 || y == 3) : (y == 0 || y == 2);
      EXPECT_EQ(pictest::pixel(mine, 1, y) & 0xFFFFFF, replaced ? 0x222222u : 0x111111u) << y << " " << oddField;
    }
  }
  // A smaller partner lends only the rows and columns it has.
  qrPicture wide(8, 4, 0), narrow(2, 2, 0);
  pictest::fill(narrow, [](long, long) { return 0x333333u; });
  wide.InterlaceFrames(&narrow, false);
  // The 2 x 2 partner covers columns 0 and 1 of row 0. Column 2 lies beyond its width and row 2
  // beyond its height, so both stay white.
  EXPECT_EQ(pictest::pixel(wide, 1, 0) & 0xFFFFFF, 0x333333u);
  EXPECT_EQ(pictest::pixel(wide, 2, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(pictest::pixel(wide, 1, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(qrPicture, DrawingPlacesThePicture) {
  qrPicture p(4, 4, 0);
  pictest::fill(p, [](long, long) { return 0xFF0000u; });
  struct Case {
    const char* what;
    std::function<bool(qrDevice*)> draw;
    // First and last red column, both included.
    int firstRed, lastRed;
  };
  const Case cases[] = {
      {"source starting at -10",
       [&](qrDevice* d) {
         // The source is 14 wide, as is the destination, so nothing is scaled. Its columns -10 to
         // -1 hold no pixels and leave the canvas white; the picture's four columns land on 10 to
         // 13.
         qrRect source(-10, 0, 4, 4), destination(0, 0, 14, 4);
         return p.DrawToDevice(d, source, destination);
       },
       10, 13},
      {"at a point", [&](qrDevice* d) { return p.DrawToDevice(d, 5, 0); }, 5, 8},
      {"into a rectangle, scaled",
       [&](qrDevice* d) {
         qrRect r(2, 0, 10, 4);
         return p.DrawToDevice(d, r);
       },
       2, 9},
  };
  for (const Case& c : cases) {
    toolkittest::Canvas canvas(20, 4);
    ASSERT_TRUE(c.draw(canvas.device.get())) << c.what;
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(canvas.pixel(x, 1), x >= c.firstRed && x <= c.lastRed ? 0xFF0000u : 0xFFFFFFu) << c.what << " " << x;
  }
  qrPicture empty;
  toolkittest::Canvas canvas(4, 4);
  EXPECT_FALSE(empty.DrawToDevice(canvas.device.get(), 0, 0));
}

TEST(qrPicture, ReadingBackFromADevice) {
  toolkittest::Canvas canvas(8, 8);
  canvas.world()->pixels.setRGB(3, 2, 0x123456);
  qrPicture p(2, 2, 0);
  // Right and bottom edges are excluded, so this is the 2 x 2 block whose first pixel is the
  // marked one at (3, 2).
  qrRect source(3, 2, 5, 4), destination(0, 0, 2, 2);
  ASSERT_TRUE(p.ReadFromDevice(canvas.device.get(), source, destination));
  EXPECT_EQ(pictest::pixel(p, 0, 0) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(pictest::pixel(p, 1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(qrPicture, ImageFilesLoadThroughTheInstalledReader) {
  AFileSpec file("picture.tga", 0L, 0L);
  qrPicture p(2, 2, 0);
  SetImageFileLoader(nullptr);
  EXPECT_EQ(p.LoadPicture(&file, 3, 2), -1);  // no image classes yet
  EXPECT_FALSE(p.HasBuffer());
  // The reader fills rows of red, green and blue bytes without padding. Pixel (1, 1) of a picture
  // 3 wide is number 1 * 3 + 1 = 4, hence the red of 04 below.
  SetImageFileLoader([](AFileSpec*, long w, long h, unsigned char* rgb) -> long {
    for (long i = 0; i < w * h; ++i) {
      rgb[3 * i] = static_cast<unsigned char>(i);
      rgb[3 * i + 1] = 0x80;
      rgb[3 * i + 2] = 0xFF;
    }
    return 0;
  });
  ASSERT_EQ(p.LoadPicture(&file, 3, 2), 0);
  EXPECT_EQ(p.GetWidth(), 3);
  EXPECT_EQ(pictest::pixel(p, 1, 1), 0x000480FFu);  // pixel 4 of the rows from the top
  // The picture still holds the 3 x 2 image here; a failing reader must leave it empty, not with
  // the old pixels.
  SetImageFileLoader([](AFileSpec*, long, long, unsigned char*) -> long { return -1; });
  EXPECT_EQ(p.LoadPicture(&file, 3, 2), -1);
  EXPECT_FALSE(p.HasBuffer());
  EXPECT_EQ(p.LoadPicture(nullptr, 3, 2), -1);
  SetImageFileLoader(nullptr);
}

TEST(qrPicture, PictureResourcesOfAFileThatHasNoneLeaveItEmpty) {
  AFileSpec missing((std::string(HALVOREN_TEST_TMP) + "/no-such-file.rsrc").c_str(), 0L, 0L);
  qrPicture p(&missing, 10, 10);
  EXPECT_FALSE(p.HasBuffer());
}

}  // namespace
