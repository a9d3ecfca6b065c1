/*
 * Checks the PNG codec from three sides: images it encodes must decode to the same pixels, files
 * built by makePng must decode to values worked out by hand, and damaged files must fail with a
 * message. In the hand-made rows the first byte of each row is its filter number. The last test
 * goes through real files in the test scratch folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuickDrawPngMaker.h"
#include "platform/quickdraw/PngCodec.h"
#include "tests/support/TestPaths.h"

using platform::PixelBuffer;

TEST(QuickDrawPng, EncodedImagesDecodeToTheSamePixels) {
  PixelBuffer image;
  image.allocate(7, 3, 0xFF000000);
  // Red, green and blue change separately and never carry into each other (red reaches 6 * 0x25 =
  // 0xDE), so a swapped axis or channel would show.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) image.setRGB(x, y, uint32_t(x * 0x250000 + y * 0x3300 + (x ^ y)));
  const std::vector<uint8_t> png = platform::encodePng(image);
  PixelBuffer back;
  std::string error;
  ASSERT_TRUE(platform::decodePng(png.data(), png.size(), back, &error)) << error;
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.rgb(x, y), image.rgb(x, y));
}

// Palette, grey and alpha images, with every row filter, read the way a
// viewer shows them.
TEST(QuickDrawPng, ReadsPaletteGreyAndFilteredRows) {
  PixelBuffer out;
  // 2-bit palette, 3 pixels: indices 0, 1, 2 packed high bits first.
  const auto palette =
      makePng(3, 1, 2, 3, {0, 0b00011000}, {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {128}}});
  ASSERT_TRUE(platform::decodePng(palette.data(), palette.size(), out));
  // Index 0 gets its alpha, 128 or 0x80, from tRNS; that chunk has one entry, so the later indices
  // stay opaque.
  EXPECT_EQ(out.pixel(0, 0), 0x80FF0000u);
  EXPECT_EQ(out.pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(out.pixel(2, 0), 0xFF0000FFu);
  // 8-bit grey, rows with the Sub, Up, Average and Paeth filters.
  const auto grey = makePng(2, 4, 8, 0, {1, 10, 5, 2, 1, 1, 3, 2, 2, 4, 0, 0});
  ASSERT_TRUE(platform::decodePng(grey.data(), grey.size(), out));
  // Sub gives 10, then 5 + 10 = 15. Up adds the row above: 11, 16. Average adds half the sum of
  // left and above, rounded down: 2 + 11 / 2 = 7, then 2 + (7 + 16) / 2 = 13. Paeth picks the
  // pixel above both times: 7, 13.
  const uint8_t expected[4][2] = {{10, 15}, {11, 16}, {7, 13}, {7, 13}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(out.rgb(x, y), uint32_t(expected[y][x]) * 0x010101u) << x << "," << y;
  // 16-bit RGBA keeps the high bytes.
  const auto wide = makePng(1, 1, 16, 6, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
  ASSERT_TRUE(platform::decodePng(wide.data(), wide.size(), out));
  EXPECT_EQ(out.pixel(0, 0), 0xDE12569Au);
}

TEST(QuickDrawPng, DamagedInputIsRefusedWithAReason) {
  // A row is one filter byte and two pixels of three bytes, so 7 bytes, and 14 for both rows. The
  // case with missing rows below passes 7 and so lacks the second row.
  const std::vector<uint8_t> good = makePng(2, 2, 8, 2, std::vector<uint8_t>(2 * 7, 0));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}});
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
  auto badCrc = good;
  // The signature takes 8 bytes, length and type 4 each and the IHDR body 13, so byte 29 is the
  // first of that chunk's checksum.
  badCrc[29] ^= 1;
  cases.push_back({"checksum", badCrc});
  auto longChunk = good;
  // Byte 8 is the top byte of the first chunk's length, which now claims about 2 GB.
  longChunk[8] = 0x7F;
  cases.push_back({"chunk longer than the file", longChunk});
  cases.push_back({"interlaced", makePng(2, 2, 8, 2, std::vector<uint8_t>(14, 0), {}, 1)});
  cases.push_back({"bad depth", makePng(2, 2, 3, 2, std::vector<uint8_t>(14, 0))});
  cases.push_back({"too large", makePng(40000, 1, 8, 0, {0, 0})});
  cases.push_back({"a huge image promised by a small file", makePng(30000, 30000, 8, 0, std::vector<uint8_t>(4, 0))});
  cases.push_back({"rows missing", makePng(2, 2, 8, 2, std::vector<uint8_t>(7, 0))});
  cases.push_back({"unknown filter", makePng(1, 1, 8, 0, {9, 0})});
  cases.push_back({"palette missing", makePng(1, 1, 8, 3, {0, 0})});
  cases.push_back({"index past the palette", makePng(1, 1, 8, 3, {0, 5}, {{"PLTE", {1, 2, 3}}})});
  for (const Case& c : cases) {
    PixelBuffer out;
    std::string error;
    EXPECT_FALSE(platform::decodePng(c.bytes.data(), c.bytes.size(), out, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  PixelBuffer out;
  // The undamaged file still decodes, so the failures of its altered copies come from the
  // alterations.
  EXPECT_TRUE(platform::decodePng(good.data(), good.size(), out));
}

TEST(QuickDrawPng, FilesAreWrittenWholeAndReadBack) {
  PixelBuffer image;
  image.allocate(3, 2, 0xFF00FF00);
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/quickdraw_png_roundtrip.png";
  ASSERT_TRUE(platform::writePngFile(path, image));
  PixelBuffer back;
  ASSERT_TRUE(platform::readPngFile(path, back));
  EXPECT_EQ(back.rgb(2, 1), 0x00FF00u);
  std::string error;
  EXPECT_FALSE(platform::writePngFile(std::string(HALVOREN_TEST_TMP) + "/no/such/folder/x.png", image, &error));
  EXPECT_FALSE(platform::readPngFile(std::string(HALVOREN_TEST_TMP) + "/missing.png", back, &error));
  EXPECT_TRUE(platform::writePpmFile(std::string(HALVOREN_TEST_TMP) + "/quickdraw_png_roundtrip.ppm", image));
}
