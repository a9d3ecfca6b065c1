// Movies written frame by frame are read back by the movie reader with
// their size, timing and exact colours; the export writes beside the
// destination and moves the movie over it only when whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/TypeCreator.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieExport.h"
#include "platform/movies/MovieWriter.h"
#include "tests/platform/MovieFixtures.h"

using namespace movietest;

namespace {

// Frame k: pixel (x, y) is (alpha, red, green, blue) of a pattern that
// differs in every pixel and frame.
std::vector<uint8_t> framePixels(int w, int h, int k, long rowBytes) {
  // The padding holds 0xEE, so a writer that took it for pixels would produce colours that fail
  // the comparison.
  std::vector<uint8_t> p(size_t(rowBytes) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p[size_t(y) * rowBytes + 4 * x];
      // None of the values wraps at the sizes used here. For a 5 by 3 picture the last pixel of
      // frame 3 has alpha 40 + 150 + 4 = 194, red 220, green 81 and blue 139.
      px[0] = uint8_t(40 + 50 * k + x);
      px[1] = uint8_t(10 * x + 60 * k);
      px[2] = uint8_t(30 * y + 7 * k);
      px[3] = uint8_t(200 - 9 * x - 11 * y - k);
    }
  return p;
}

TEST(MovieWriter, TheTimeScaleKeepsTheFrameRateToTwoDecimals) {
  // The scale is the rate times 100 with the rest cut off, so 23.976 gives 2397 and not 2398.
  // Rates of zero or below give 1, which keeps the scale usable as a divisor.
  const struct {
    double rate;
    long scale;
  } cases[] = {{30.0, 3000}, {29.97, 2997}, {23.976, 2397}, {12.5, 1250}, {0.0, 1}, {-4.0, 1}};
  for (const auto& c : cases) EXPECT_EQ(MovieWriter::timeScaleFor(c.rate), c.scale) << c.rate;
}

// A narrow picture of odd size, each compressor and depth: the reader gets
// every frame back exactly, at a hundred time units a frame.
TEST(MovieWriter, EveryFrameReadsBackExactly) {
  constexpr int w = 5, h = 3, frames = 4;
  // Each row has 20 bytes of pixels and 8 of padding, so rows can't be treated as one unbroken
  // run.
  const long rowBytes = 4 * w + 8;
  const struct {
    MovieWriter::Compressor compressor;
    int depth;
  } cases[] = {{MovieWriter::Compressor::kAnimation, 24},
               {MovieWriter::Compressor::kAnimation, 32},
               {MovieWriter::Compressor::kPNG, 24},
               {MovieWriter::Compressor::kPNG, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "compressor " << int(c.compressor) << " depth " << c.depth);
    const std::string path = scratch("written.mov");
    MovieWriter::Settings settings;
    settings.compressor = c.compressor;
    settings.depth = c.depth;
    // Gives a time scale of 1250, and at 100 units a frame that is 12.5 frames a second in whole
    // numbers.
    settings.frameRate = 12.5;
    std::string error;
    auto writer = MovieWriter::create(path, w, h, settings, &error);
    ASSERT_NE(writer, nullptr) << error;
    for (int k = 0; k < frames; ++k)
      ASSERT_TRUE(writer->addFrame(framePixels(w, h, k, rowBytes).data(), rowBytes, &error)) << error;
    ASSERT_TRUE(writer->finish(&error)) << error;
    // The writer is gone before the reader opens the same path.
    writer.reset();

    auto movie = Movie::open(path, &error);
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_EQ(movie->width(), w);
    EXPECT_EQ(movie->height(), h);
    EXPECT_EQ(movie->timeScale(), 1250);
    EXPECT_EQ(movie->durationValue(), frames * 100);
    EXPECT_EQ(movie->hasAlpha(), c.depth == 32);
    for (int k = 0; k < frames; ++k) {
      // Asks for the middle of each frame: frame 2 covers 200 to 299 and is asked for at 250.
      ASSERT_TRUE(movie->drawFrame(k * 100 + 50)) << movie->lastError();
      const std::vector<uint8_t> want = framePixels(w, h, k, rowBytes);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The reader has its own row length, which need not match the writer's, so each side is
          // indexed with its own.
          const uint8_t* got = movie->pixels() + size_t(y) * movie->rowBytes() + 4 * x;
          const uint8_t* px = &want[size_t(y) * rowBytes + 4 * x];
          // At depth 24 the pattern's alpha is not kept, and the reader reports every pixel as
          // opaque.
          EXPECT_EQ(got[0], c.depth == 32 ? px[0] : 255) << k << " " << x << "," << y;
          EXPECT_EQ(got[1], px[1]);
          EXPECT_EQ(got[2], px[2]);
          EXPECT_EQ(got[3], px[3]);
        }
    }
  }
}

TEST(MovieWriter, SizesAndDepthsOutOfRangeAreRefused) {
  MovieWriter::Settings settings;
  std::string error;
  EXPECT_EQ(MovieWriter::create(scratch("bad.mov"), 0, 4, settings, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(MovieWriter::create(scratch("bad.mov"), 4, Movie::kMaxSide + 1, settings, &error), nullptr);
  // Only the depth is wrong in this call. It goes back to 24 below, which leaves the missing
  // folder as the one reason to fail.
  settings.depth = 16;
  EXPECT_EQ(MovieWriter::create(scratch("bad.mov"), 4, 4, settings, &error), nullptr);
  settings.depth = 24;
  EXPECT_EQ(MovieWriter::create(scratch("no-such-folder/bad.mov"), 4, 4, settings, &error), nullptr);
}

// Gives each test an empty folder of its own making, so files left by an earlier test or run can't
// affect the checks on what exists.
class MovieExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratch("export");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    destination = folder + "/clip.mov";
  }
  // Rows are 16 bytes, four pixels without padding. A failed ASSERT here leaves only this helper,
  // and the calling test goes on.
  void addFrames(MovieExport& movie, int count) {
    for (int k = 0; k < count; ++k) ASSERT_TRUE(movie.addFrame(framePixels(4, 2, k, 16).data(), 16)) << movie.error();
  }
  std::string folder, destination;
};

TEST_F(MovieExportTest, TheMovieIsWrittenBesideTheDestinationAndMovedOverItWhenWhole) {
  writeBytes(destination, {'o', 'l', 'd'});
  {
    // The inner block ends the export object before the folder is checked, so whatever its
    // destructor does is covered too.
    MovieExport movie(destination);
    ASSERT_TRUE(movie.begin(4, 2, MovieWriter::Settings{}));
    EXPECT_EQ(movie.temporaryPath(), destination + "@");
    addFrames(movie, 3);
    // Until the end the old file stays whole.
    EXPECT_EQ(readBytes(destination), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(std::filesystem::exists(destination + "@"));
    ASSERT_TRUE(movie.finish()) << movie.error();
  }
  EXPECT_FALSE(std::filesystem::exists(destination + "@"));
  std::string error;
  auto read = Movie::open(destination, &error);
  ASSERT_NE(read, nullptr) << error;
  // Three frames of 100 time units each.
  EXPECT_EQ(read->durationValue(), 300);
  OSType type = 0, creator = 0;
  // Type and creator are compared only when they can be read back, so a file system that doesn't
  // store them doesn't fail the test.
  if (FSGetTypeCreator(destination, &type, &creator)) {
    EXPECT_EQ(type, MovieExport::kMovieType);
    EXPECT_EQ(creator, MovieExport::kMovieCreator);
  }
}

TEST_F(MovieExportTest, AnAbandonedMovieLeavesTheDestinationAsItWas) {
  // A stale temporary of that name goes first.
  writeBytes(destination + "@", {'s', 't', 'a', 'l', 'e'});
  {
    // Neither finish() nor abandon() is called here, so the destructor alone has to clean up. No
    // file stood at the destination before, and none may remain.
    MovieExport movie(destination);
    ASSERT_TRUE(movie.begin(4, 2, MovieWriter::Settings{}));
    addFrames(movie, 2);
  }
  EXPECT_FALSE(std::filesystem::exists(destination)) << "the placeholder goes with the movie";
  EXPECT_FALSE(std::filesystem::exists(destination + "@"));

  writeBytes(destination, {'k', 'e', 'e', 'p'});
  {
    MovieExport movie(destination);
    ASSERT_TRUE(movie.begin(4, 2, MovieWriter::Settings{}));
    addFrames(movie, 1);
    // Abandons the movie explicitly this time. The destructor still runs afterwards and must leave
    // the old file alone.
    movie.abandon();
  }
  EXPECT_EQ(readBytes(destination), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(std::filesystem::exists(destination + "@"));
}

TEST_F(MovieExportTest, ADestinationThatCannotBeWrittenFailsBeforeAnythingIsMade) {
  std::filesystem::create_directories(destination);  // a folder of that name
  MovieExport intoFolder(destination);
  EXPECT_FALSE(intoFolder.begin(4, 2, MovieWriter::Settings{}));
  EXPECT_EQ(intoFolder.failedStep(), MovieExport::Step::kDestination);
  // The parent folder doesn't exist, which fails at the same step as a destination that is itself
  // a folder.
  MovieExport missing(folder + "/gone/clip.mov");
  EXPECT_FALSE(missing.begin(4, 2, MovieWriter::Settings{}));
  EXPECT_EQ(missing.failedStep(), MovieExport::Step::kDestination);
  // The refusal comes before the temporary file is made, so there is nothing to clean up.
  EXPECT_FALSE(std::filesystem::exists(destination + "@"));
}

}  // namespace
