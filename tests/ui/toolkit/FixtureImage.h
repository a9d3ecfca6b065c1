// Comparing drawn pixels with reference images under tests/fixtures/toolkit.
//
// A reference image is only ever written on purpose: run the tests with
// HALVOREN_REGENERATE_FIXTURES=1 to (re)write the images of the tests that
// run, then look at them before keeping them. Without it a missing image is
// a failure. A mismatch leaves the drawn image beside the scratch files as
// <name>-actual.png.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/quickdraw/PngCodec.h"
#include "platform/quickdraw/PixelBuffer.h"

namespace fixtureimage {

inline bool regenerating() {
  const char* v = std::getenv("HALVOREN_REGENERATE_FIXTURES");
  return v && std::strcmp(v, "1") == 0;
}

// Only the colour matters: the unused byte of each pixel is ignored.
inline ::testing::AssertionResult matches(const std::string& name, const platform::PixelBuffer& drawn) {
  const std::string path = std::string(HALVOREN_FIXTURES) + "/toolkit/" + name + ".png";
  if (regenerating()) {
    std::string error;
    if (!platform::writePngFile(path, drawn, &error))
      return ::testing::AssertionFailure() << "cannot write " << path << ": " << error;
    return ::testing::AssertionSuccess() << "regenerated " << path;
  }
  platform::PixelBuffer reference;
  std::string error;
  if (!platform::readPngFile(path, reference, &error))
    return ::testing::AssertionFailure() << "no reference image " << path << " (" << error
                                         << "); run with HALVOREN_REGENERATE_FIXTURES=1 to make it";
  const std::string actual = std::string(HALVOREN_TEST_TMP) + "/" + name + "-actual.png";
  if (reference.width() != drawn.width() || reference.height() != drawn.height()) {
    platform::writePngFile(actual, drawn);
    return ::testing::AssertionFailure() << name << ": size " << drawn.width() << "x" << drawn.height()
                                         << ", reference " << reference.width() << "x" << reference.height();
  }
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.rgb(x, y) != reference.rgb(x, y) && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
  if (differing == 0) return ::testing::AssertionSuccess();
  platform::writePngFile(actual, drawn);
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at " << firstX << ","
                                       << firstY << "; drawn image in " << actual;
}

}  // namespace fixtureimage
