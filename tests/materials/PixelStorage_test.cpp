/*
 * Checks pixel storage both as a plain block of memory and as tiles swapped to a file. The first
 * tests cover clamped access, rectangles, rows, mirroring and a buffer owned by the caller. The
 * tiled ones keep fewer tiles in memory than the image has, so reading or writing in one tile
 * pushes another out to the swap file and later accesses must bring it back. Calls answer 0 on
 * success and -1 on trouble, and a failed tile read still fills the output with zeros.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../core/ScratchFolder.h"
#include "core/Diagnostics.h"
#include "materials/pixelStorageClass.h"

namespace {

using halvoren_test::ScratchFolder;

TEST(PixelStorage, AccessOutsideIsClampedToTheEdgeAndSaysSo) {
  pixelStorageClass<RGB8Bit> s(10, 10, nullptr);
  const RGB8Bit edge{1, 2, 3}, corner{7, 8, 9};
  ASSERT_EQ(s.setPixel(0, 3, &edge), 0);
  RGB8Bit out;
  // Column -5 is moved to column 0, so the pixel set above is read, and -1 tells the caller that
  // the position was outside. Writing works alike: (12, 12) lands on (9, 9).
  EXPECT_EQ(s.getPixel(-5, 3, &out), -1);
  EXPECT_EQ(out, edge);
  EXPECT_EQ(s.setPixel(12, 12, &corner), -1);
  EXPECT_EQ(s.getPixel(9, 9, &out), 0);
  EXPECT_EQ(out, corner);
  Color c;
  EXPECT_EQ(s.getPixel(9, 20, &c), -1);
  EXPECT_EQ(c.r, 7 * 0.00392157f);
}

TEST(PixelStorage, ScansTilesAndMirroring) {
  pixelStorageClass<RGBA8Bit> s(3, 5, nullptr);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) {
      // Each pixel records its own position, x in red and y in green, so the checks can tell where
      // a value came from.
      const RGBA8Bit p{uint8_t(x), uint8_t(y), 0, 255};
      s.setPixel(x, y, &p);
    }
  RGBA8Bit tile[4];
  // The four numbers are two corners, both included: (1, 2) to (2, 3) is 2 x 2 pixels, filling the
  // array of four row by row.
  EXPECT_EQ(s.getTile(1, 2, 2, 3, tile), 0);
  EXPECT_EQ(tile[0], (RGBA8Bit{1, 2, 0, 255}));
  EXPECT_EQ(tile[3], (RGBA8Bit{2, 3, 0, 255}));
  std::vector<RGBA8Bit> all(15);
  // Column 3 is outside a width of 3, because the far corner is included. Rows 5 and -1 are
  // refused in the same way.
  EXPECT_EQ(s.getTile(0, 0, 3, 4, all.data()), -1);
  EXPECT_EQ(s.getScan(5, all.data()), -1);
  EXPECT_EQ(s.setScan(-1, all.data()), -1);
  ASSERT_EQ(s.mirrorY(), 0);
  RGBA8Bit p;
  s.getPixel(1, 0, &p);
  EXPECT_EQ(p.g, 4);
  s.getPixel(1, 2, &p);
  EXPECT_EQ(p.g, 2);  // the middle row of an odd height stays
}

TEST(PixelStorage, BorrowedBufferOutlivesTheStorage) {
  std::vector<FLOATPix> buffer(4, FLOATPix{1.0, 2.0});
  {
    pixelStorageClass<FLOATPix> s(2, 2, buffer.data());
    EXPECT_FALSE(s.owns);
    Color c(1, 1, 1, 1);
    s.setPixel(1, 1, c);
    // The colour starts at 1 throughout, so the alpha of 0 must have come from the call.
    Color out(1, 1, 1, 1);
    s.getPixel(0, 0, &out);
    EXPECT_EQ(out.a, 0.0f);
  }
  EXPECT_EQ(buffer[3].depth, 0.0);
  EXPECT_EQ(buffer[0], (FLOATPix{1.0, 2.0}));
}

// The swap path is built from the folder, so the folder has to be declared first.
class TiledStorage : public ::testing::Test {
 protected:
  ScratchFolder folder;
  AFileSpec swap{(folder / "swap").c_str(), 0, 0};
};

TEST_F(TiledStorage, SwapFileHoldsEveryTileZeroedAndGoesWithTheStorage) {
  {
    // A width of 101 needs three tiles of 50. The last one holds a single column of the image but
    // takes full space: 50 x 50 x 3 = 7500 bytes, as the others do.
    pixelStorageClass<RGB8Bit> s(101, 50, swap, 50, 50, 2);
    ASSERT_TRUE(s.cache->usable());
    EXPECT_EQ(s.cache->tilesAcross(), 3);
    EXPECT_EQ(s.cache->tilesDown(), 1);
    const std::string bytes = halvoren_test::readFile(folder / "swap");
    EXPECT_EQ(bytes, std::string(3 * 7500, '\0'));
    RGB8Bit p{9, 9, 9};
    EXPECT_EQ(s.getPixel(100, 49, &p), 0);
    EXPECT_EQ(p, (RGB8Bit{0, 0, 0}));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "swap"));
}

TEST_F(TiledStorage, EvictedTilesAreWrittenBackAndReadAgain) {
  // The last argument lets one tile stay in memory, so moving between columns 10 and 60 evicts a
  // tile each time.
  pixelStorageClass<RGB8Bit> s(100, 50, swap, 50, 50, 1);
  const RGB8Bit a{1, 2, 3}, b{4, 5, 6};
  s.setPixel(10, 10, &a);
  s.setPixel(60, 10, &b);  // tile 0 goes to the file
  RGB8Bit out;
  EXPECT_EQ(s.getPixel(10, 10, &out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(s.getPixel(60, 10, &out), 0);
  EXPECT_EQ(out, b);
}

TEST_F(TiledStorage, TheLeastRecentlyUsedTileLeaves) {
  // Three tiles, two of them in memory. The second request for tile 0 makes tile 1 the oldest, so
  // tile 2 replaces tile 1. Eviction by order of loading would have dropped tile 0.
  RasterCache cache(150, 50, 50, 50, 3, 2, swap);
  cache.requestTile(0);
  cache.requestTile(1);
  cache.requestTile(0);
  cache.requestTile(2);
  EXPECT_NE(cache.tile(0).memory, nullptr);
  EXPECT_EQ(cache.tile(1).memory, nullptr);
  EXPECT_NE(cache.tile(2).memory, nullptr);
}

TEST_F(TiledStorage, AFailedReadLeavesNoOtherTilesPixels) {
  pixelStorageClass<RGB8Bit> s(100, 50, swap, 50, 50, 1);
  const RGB8Bit a{1, 2, 3}, b{4, 5, 6};
  s.setPixel(10, 10, &a);
  s.setPixel(60, 10, &b);
  RGB8Bit out;
  s.getPixel(10, 10, &out);                            // tile 1 goes to the file, tile 0 (holding a) is resident
  // Tile 1 starts at byte 7500, far beyond the new end of the file.
  std::filesystem::resize_file(folder / "swap", 100);  // tile 1 can no longer be read
  DiagnosticsCapture messages;
  out = {9, 9, 9};
  EXPECT_EQ(s.getPixel(60, 10, &out), -1);
  EXPECT_EQ(out, (RGB8Bit{0, 0, 0}));  // not tile 0's bytes, which sat in that memory
  EXPECT_TRUE(messages.contains("could not be read"));
  std::vector<RGB8Bit> row(100);
  // Row 10 crosses both tiles, so the one that cannot be read fails the whole scan. That tile is
  // left without memory, so it does not pass for a loaded one.
  EXPECT_EQ(s.getScan(10, row.data()), -1);
  EXPECT_EQ(s.cache->tile(1).memory, nullptr);
}

TEST_F(TiledStorage, TheClockNeverComesBackToNeverUsed) {
  pixelStorageClass<RGB8Bit> s(100, 50, swap, 50, 50, 1);
  const RGB8Bit a{1, 2, 3}, b{4, 5, 6};
  s.setPixel(10, 10, &a);
  s.setPixel(60, 10, &b);
  // The clock is set one step below its largest value, so the loop runs it past the wrap. A stamp
  // of 0 means never used and must be skipped there.
  s.cache->setClock(UINT32_MAX - 1);
  RGB8Bit out;
  for (int k = 0; k < 4; ++k) {
    s.getPixel(10, 10, &out);
    EXPECT_EQ(out, a);
    s.getPixel(60, 10, &out);
    EXPECT_EQ(out, b);
  }
  EXPECT_NE(s.cache->tile(0).stamp, 0u);
  EXPECT_NE(s.cache->tile(1).stamp, 0u);
}

TEST_F(TiledStorage, ASwapFileThatCannotBeMadeIsReported) {
  DiagnosticsCapture messages;
  // The two tiles need 15000 bytes, so a limit of 1000 makes creating the file fail. It has to be
  // in force before the storage is built.
  halvoren_test::ScopedFileSizeLimit limit(1000);
  pixelStorageClass<RGB8Bit> s(100, 50, swap, 50, 50, 1);
  EXPECT_FALSE(s.cache->usable());
  EXPECT_TRUE(messages.contains("could not be made"));
  RGB8Bit out{9, 9, 9};
  EXPECT_EQ(s.getPixel(1, 1, &out), -1);
  EXPECT_EQ(out, (RGB8Bit{0, 0, 0}));
}

}  // namespace
