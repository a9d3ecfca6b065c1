/*
 * Reads the reference PNG and compares it with the image, size first and then colour by colour, or
 * writes the reference when asked to through the environment. The outcome is an AssertionResult,
 * so a caller's EXPECT_TRUE prints the message with the reason.
 */
#include "QuickDrawReferenceImage.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/quickdraw/PngCodec.h"

::testing::AssertionResult matchesReferenceImage(const std::string& name, const platform::PixelBuffer& image) {
  const std::string reference = std::string(HALVOREN_FIXTURES) + "/quickdraw/" + name + ".png";
  const char* regenerate = std::getenv("HALVOREN_REGENERATE_FIXTURES");
  // Just the exact value 1 switches to writing; unset, empty or other values still compare.
  if (regenerate && std::strcmp(regenerate, "1") == 0) {
    std::string error;
    if (!platform::writePngFile(reference, image, &error))
      return ::testing::AssertionFailure() << "cannot write " << reference << ": " << error;
    std::cout << "[ regenerated ] " << reference << "\n";
    return ::testing::AssertionSuccess();
  }
  platform::PixelBuffer expected;
  std::string error;
  if (!platform::readPngFile(reference, expected, &error))
    return ::testing::AssertionFailure() << "no reference image " << reference << " (" << error
                                         << "); run with HALVOREN_REGENERATE_FIXTURES=1 to make it";
  const std::string actualPath = std::string(HALVOREN_TEST_TMP) + "/" + name + ".actual.png";
  // The sizes must agree before the loop below, which reads both images at the same coordinates.
  if (expected.width() != image.width() || expected.height() != image.height()) {
    platform::writePngFile(actualPath, image);
    return ::testing::AssertionFailure() << name << ": size " << image.width() << "x" << image.height()
                                         << ", reference " << expected.width() << "x" << expected.height();
  }
  int differing = 0, firstX = -1, firstY = -1;
  // rgb leaves alpha out, so images that differ in alpha alone count as equal.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.rgb(x, y) != expected.rgb(x, y) && differing++ == 0) {
        // The count is raised only for a differing pixel and was 0 just once, so this keeps the
        // first mismatch in row order while counting goes on.
        firstX = x;
        firstY = y;
      }
  if (differing == 0) return ::testing::AssertionSuccess();
  platform::writePngFile(actualPath, image);
  std::ostringstream msg;
  msg << name << ": " << differing << " pixels differ from the reference, the first at " << firstX << "," << firstY
      << " (" << std::hex << image.rgb(firstX, firstY) << " instead of " << expected.rgb(firstX, firstY)
      << "); the image is in " << actualPath;
  return ::testing::AssertionFailure() << msg.str();
}
