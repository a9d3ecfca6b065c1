// Accumulation buffers: passes averaged into an 8-bit picture.
#include <gtest/gtest.h>

#include <vector>

#include "render/driver/VeskAccumBuffer.h"

namespace {

// Pixels of 4 bytes (alpha, red, green, blue), width x height, no padding.
using Pixels = std::vector<unsigned char>;

// A base buffer reads its passes from the output buffer itself.
Pixels averageOfBase(const std::vector<Pixels>& passes, int width, int height, bool flip) {
  Pixels out(static_cast<std::size_t>(width) * height * 4);
  VeskAccumBuffer buffer(width, width * 4, height, out.data());
  buffer.start();
  for (const Pixels& pass : passes) {
    out = pass;
    buffer.add();
  }
  buffer.finish(flip);
  return out;
}

}  // namespace

TEST(VeskAccumBuffer, OnePassOfOpaquePixelsComesBackExactly) {
  const Pixels pass = {255, 10, 20, 30, 255, 200, 100, 0};
  EXPECT_EQ(averageOfBase({pass}, 2, 1, false), pass);
}

TEST(VeskAccumBuffer, AlphaIsDividedOutOfTheColours) {
  const Pixels a = {255, 100, 0, 0, 0, 0, 0, 0}, b = {0, 0, 0, 0, 0, 0, 0, 0};
  const Pixels out = averageOfBase({a, b}, 2, 1, false);
  EXPECT_EQ(out, (Pixels{127, 100, 0, 0, 0, 0, 0, 0}));
}

TEST(VeskAccumBuffer, AveragesAboveFullClampInsteadOfWrapping) {
  // A colour above its alpha (not premultiplied) would average past 255.
  const Pixels pass = {100, 255, 200, 10};
  const Pixels out = averageOfBase({pass, pass}, 1, 1, false);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(out[2], 255);
  EXPECT_EQ(out[3], 25);
}

TEST(VeskAccumBuffer, FlipWritesTheFirstSumRowLast) {
  const Pixels pass = {255, 1, 1, 1, 255, 2, 2, 2};
  EXPECT_EQ(averageOfBase({pass}, 1, 2, true), (Pixels{255, 2, 2, 2, 255, 1, 1, 1}));
}

TEST(VeskAccumBuffer, ARGBFramesKeepTheColourOfTheVisiblePasses) {
  Pixels out(8), a = {255, 100, 40, 0, 0, 0, 0, 0}, b = {0, 0, 0, 0, 0, 0, 0, 0};
  VeskAccumBufferUsingARGB buffer(2, 8, 1, out.data());
  buffer.start();
  buffer.add(a.data());
  buffer.add(b.data());
  buffer.finish(false);
  EXPECT_EQ(out, (Pixels{127, 100, 40, 0, 0, 0, 0, 0}));
  EXPECT_EQ(buffer.passCount(), 2);
}
