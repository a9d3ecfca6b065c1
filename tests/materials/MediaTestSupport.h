// Shared set-up of the image cache, image map and image file tests: the
// materials set up, movies allowed, the deliverable's pictures from the
// source tree, and an empty cache before and after every test. Stills are
// written as Targa files of known colours.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/AFileSpec.h"
#include "core/Color.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageMedia.h"
#include "materials/MaterialsSetup.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/platform/MovieFixtures.h"

namespace mediatest {

struct RGB {
  int r, g, b;
};

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    ImageMedia::m_AllowMovies = true;
    ImageMedia::m_CurrentTime = 0.0;
    clearCache();
  }
  void TearDown() override {
    clearCache();
    ImageMedia::m_AllowMovies = false;
    SetDeliverableResourceFolder("");
  }
  static void clearCache() {
    icacheClear();
    icacheExternalClear();
    icacheSetDefault(nullptr);
  }

  // A folder of this test's own under the scratch folder.
  static std::string folder(const std::string& name) {
    const std::string dir = std::string(HALVOREN_TEST_TMP) + "/media/" + name;
    std::filesystem::create_directories(dir);
    return dir;
  }

  // A Targa still of w x h whose pixel (x, y), y from the bottom, is colour(x, y).
  static AFileSpec writeStill(const std::string& path, int w, int h, const std::function<RGB(int, int)>& colour) {
    Image image(w, h, Image::kRGB8Bit, nullptr, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const RGB c = colour(x, y);
        Color pixel(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        image.setPixel(x, y, pixel);
      }
    const AFileSpec file(path.c_str(), 0, 0);
    EXPECT_EQ(image.writeTGA(file, 0.0), 0) << path;
    return file;
  }

  static AFileSpec solidStill(const std::string& path, RGB c) {
    return writeStill(path, 2, 2, [c](int, int) { return c; });
  }
};

inline RGB rgbOf(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

inline bool operator==(const RGB& a, const RGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline void PrintTo(const RGB& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline RGB frameRGB(int k) {
  uint8_t rgb[3];
  movietest::frameColour(k, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace mediatest
