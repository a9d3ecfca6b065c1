// FFmpeg's libraries are loaded when a movie is first used, not when a
// program starts: a program that never touches a movie never waits for
// them and the libraries they depend on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/movies/FFmpegMovie.h"

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(name) != std::string::npos) return true;
  return false;
}

TEST(MovieLibrariesDeathTest, AreLoadedWhenAMovieIsFirstUsedNotAtStart) {
  // A process of its own, started afresh, which no other test has used.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool atStart = mapped("libavformat") || mapped("libavcodec");
        FFmpegMovie::isMovieContainer("/nonexistent/movie.mov");
        const bool afterUse = mapped("libavformat") && mapped("libavcodec") && mapped("libswscale");
        std::exit(!atStart && afterUse ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
