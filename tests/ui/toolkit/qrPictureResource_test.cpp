/*
 * Writes a small PNG into a resource folder and checks that a picture built from its number alone
 * finds it, while numbers without a usable file give pictures with no buffer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/ui/toolkit/PicturePixels.h"
#include "ui/toolkit/qrPicture.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

TEST(qrPictureResource, APictureByNumberComesFromTheResourceFolder) {
  const fs::path root = fs::path(HALVOREN_TEST_TMP) / "toolkit_picture_resources";
  fs::remove_all(root);
  fs::create_directories(root / "PICT");
  platform::PixelBuffer pixels;
  ASSERT_TRUE(pixels.allocate(7, 4, 0xFF20A040));
  ASSERT_TRUE(platform::writePngFile((root / "PICT" / "1000.png").string(), pixels));
  SetDeliverableResourceFolder(root.string());

  qrPicture found(1000);
  qrPicture absent(1001);
  // 70000 does not fit in 16 bits, unlike 1001, which merely has no file.
  qrPicture outOfRange(70000);
  // The folder is cleared before the checks, since a failing ASSERT would leave the test early
  // with the setting still in force.
  SetDeliverableResourceFolder("");

  ASSERT_TRUE(found.HasBuffer());
  EXPECT_EQ(found.GetWidth(), 7);
  EXPECT_EQ(found.GetHeight(), 4);
  EXPECT_EQ(pictest::pixel(found, 6, 3) & 0xFFFFFF, 0x20A040u);
  EXPECT_FALSE(absent.HasBuffer());
  EXPECT_FALSE(outOfRange.HasBuffer());
}

}  // namespace
