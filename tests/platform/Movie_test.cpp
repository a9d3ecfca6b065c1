// The movie layer: movies made with ffmpeg at test time are opened, timed and
// drawn frame by frame; files that are no movies, or damaged ones, are refused
// with a message.
#include <gtest/gtest.h>

#include "platform/movies/Movie.h"
#include "tests/platform/MovieFixtures.h"

using namespace movietest;

namespace {

// The colour and alpha of pixel (x, y), counted from the top, of the frame buffer.
std::vector<int> pixelAt(const Movie& movie, int x, int y) {
  const uint8_t* p = movie.pixels() + static_cast<size_t>(y) * movie.rowBytes() + 4 * x;
  return {p[1], p[2], p[3], p[0]};
}

std::vector<int> expectedFrame(int k, int alpha = 255) {
  uint8_t rgb[3];
  frameColour(k, rgb);
  return {rgb[0], rgb[1], rgb[2], alpha};
}

class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MOVIETEST_REQUIRE("ffmpeg");
    path = scratch("ten.mov");
    ASSERT_TRUE(makeMovie(path, 8, 6, 10, 10, false));
  }
  std::string path;
};

TEST_F(MovieTest, SizeTimingAndKind) {
  EXPECT_TRUE(Movie::isMovieFile(path));
  std::string error;
  auto movie = Movie::open(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(movie->width(), 8);
  EXPECT_EQ(movie->height(), 6);
  EXPECT_GT(movie->timeScale(), 0);
  EXPECT_NEAR(movie->durationSeconds(), 1.0, 1e-9);
  EXPECT_FALSE(movie->hasAlpha());
  EXPECT_TRUE(movie->hasMoreThanOneFrame());
  EXPECT_EQ(movie->rowBytes(), 32);
}

// The frame shown at a time is the last one starting at or before it, in any
// order of requests; exactly the duration gives the last frame.
TEST_F(MovieTest, FrameAtTime) {
  std::string error;
  auto movie = Movie::open(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  const struct {
    double seconds;
    int frame;
  } cases[] = {{0.0, 0}, {0.35, 3}, {0.4, 4}, {0.99, 9}, {1.0, 9}, {0.1, 1}, {0.0, 0}, {0.75, 7}, {5.0, 9}};
  for (const auto& c : cases) {
    ASSERT_TRUE(movie->drawFrame(static_cast<long long>(c.seconds * movie->timeScale()))) << movie->lastError();
    EXPECT_EQ(pixelAt(*movie, 0, 0), expectedFrame(c.frame)) << "at " << c.seconds << " s";
    EXPECT_EQ(pixelAt(*movie, 7, 5), expectedFrame(c.frame)) << "at " << c.seconds << " s";
  }
}

TEST(MovieAlpha, FramesCarryTheirAlpha) {
  MOVIETEST_REQUIRE("ffmpeg");
  const std::string path = scratch("alpha.mov");
  ASSERT_TRUE(makeMovie(path, 4, 4, 3, 10, true));
  std::string error;
  auto movie = Movie::open(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_TRUE(movie->hasAlpha());
  ASSERT_TRUE(movie->drawFrame(static_cast<long long>(0.2 * movie->timeScale())));
  EXPECT_EQ(pixelAt(*movie, 1, 1), expectedFrame(2, 50));
}

TEST(MovieKinds, StillsAndOtherFilesAreNoMovies) {
  MOVIETEST_REQUIRE("convert");
  const std::string jpeg = scratch("still.jpg");
  ASSERT_TRUE(runTool("convert -size 8x8 xc:red '" + jpeg + "'"));
  EXPECT_FALSE(Movie::isMovieFile(jpeg));
  const std::string text = scratch("notes.txt");
  writeBytes(text, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
  EXPECT_FALSE(Movie::isMovieFile(text));
  EXPECT_FALSE(Movie::isMovieFile(scratch("absent.mov")));
  // Names are files, never other protocols (no connection is tried).
  EXPECT_FALSE(Movie::isMovieFile("http://127.0.0.1:9/movie.mov"));
  EXPECT_FALSE(Movie::isMovieFile("pipe:0"));
  std::string error;
  EXPECT_EQ(Movie::open(text, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Damaged movies: cut short (no index), or with their frame data overwritten.
TEST_F(MovieTest, UndecodableMoviesAreRefused) {
  const std::vector<uint8_t> whole = readBytes(path);
  ASSERT_GT(whole.size(), 200u);
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  const std::string cutPath = scratch("cut.mov");
  writeBytes(cutPath, cut);
  std::string error;
  EXPECT_EQ(Movie::open(cutPath, &error), nullptr);
  EXPECT_FALSE(error.empty());

  // The frame data (between the container's header atoms and its index) as noise.
  std::vector<uint8_t> noisy = whole;
  for (size_t i = 48; i + 400 < noisy.size(); ++i) noisy[i] = static_cast<uint8_t>(i * 131 + 7);
  const std::string noisyPath = scratch("noisy.mov");
  writeBytes(noisyPath, noisy);
  auto movie = Movie::open(noisyPath, &error);
  if (movie) {
    // Whatever the decoder made of the noise, every time answers without a crash.
    for (int k = 0; k <= 10; ++k) movie->drawFrame(k * movie->timeScale() / 10);
  } else {
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
