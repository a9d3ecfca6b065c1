// Compares drawn pixels with a reference image under
// tests/fixtures/<folder>/<name>.png, for every library's tests.
//
// A reference image is only ever written on purpose: with
// HALVOREN_REGENERATE_FIXTURES=1 in the environment the reference is written
// from the image instead (the test passes and says so); look at it before
// keeping it. Without it a missing reference fails. Only the colour counts
// (the unused byte of each pixel is ignored); a tolerance lets each channel
// of a pixel differ by that much, for pictures computed in floating point. On a mismatch the drawn image
// is left in the test scratch folder as <name>.actual.png for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/quickdraw/PixelBuffer.h"
#include "platform/quickdraw/PngCodec.h"
#include "tests/support/TestPaths.h"

namespace halvoren_test {

inline bool regeneratingReferenceImages() {
  const char* v = std::getenv("HALVOREN_REGENERATE_FIXTURES");
  return v && std::strcmp(v, "1") == 0;
}

// Whether every channel of two 0x00RRGGBB colours differs by at most tolerance.
inline bool sameWithin(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > tolerance || -d > tolerance) return false;
  }
  return true;
}

inline ::testing::AssertionResult matchesReferenceImage(const std::string& folder, const std::string& name,
                                                        const platform::PixelBuffer& image, int tolerance = 0) {
  const std::string reference = std::string(HALVOREN_FIXTURES) + "/" + folder + "/" + name + ".png";
  if (regeneratingReferenceImages()) {
    std::string error;
    if (!platform::writePngFile(reference, image, &error))
      return ::testing::AssertionFailure() << "cannot write " << reference << ": " << error;
    return ::testing::AssertionSuccess() << "regenerated " << reference;
  }
  platform::PixelBuffer expected;
  std::string error;
  if (!platform::readPngFile(reference, expected, &error))
    return ::testing::AssertionFailure() << "no reference image " << reference << " (" << error
                                         << "); run with HALVOREN_REGENERATE_FIXTURES=1 to make it";
  const std::string actualPath = std::string(HALVOREN_TEST_TMP) + "/" + name + ".actual.png";
  if (expected.width() != image.width() || expected.height() != image.height()) {
    platform::writePngFile(actualPath, image);
    return ::testing::AssertionFailure() << name << ": size " << image.width() << "x" << image.height()
                                         << ", reference " << expected.width() << "x" << expected.height();
  }
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!sameWithin(image.rgb(x, y), expected.rgb(x, y), tolerance) && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
  if (differing == 0) return ::testing::AssertionSuccess();
  platform::writePngFile(actualPath, image);
  std::ostringstream msg;
  msg << name << ": " << differing << " pixels differ from the reference by more than " << tolerance
      << " per channel, the first at " << firstX << "," << firstY << " (" << std::hex << image.rgb(firstX, firstY)
      << " instead of " << expected.rgb(firstX, firstY) << "); the image is in " << actualPath;
  return ::testing::AssertionFailure() << msg.str();
}

}  // namespace halvoren_test
