// Helpers for the image tests: netpbm files (the common ground with the
// outside tools), running a tool, and images filled from a pattern.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "materials/Image.h"

namespace halvoren_test {

// Top row first, r, g, b per pixel.
struct RGBPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

inline void writePPM(const std::string& path, const RGBPicture& p) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
}

// A binary PPM (P6) or PGM (P5) of maxval 255; empty on anything else.
inline RGBPicture readPNM(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  in.get();
  RGBPicture p;
  if ((magic != "P6" && magic != "P5") || maxval != 255 || w < 1 || h < 1) return p;
  const int channels = magic == "P6" ? 3 : 1;
  std::vector<uint8_t> data(static_cast<size_t>(w) * h * channels);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!in) return p;
  p.width = w, p.height = h;
  for (size_t k = 0; k < data.size(); k += channels)
    for (int c = 0; c < 3; ++c) p.rgb.push_back(data[k + (channels == 3 ? c : 0)]);
  return p;
}

// Runs a shell command; true when it exits with 0.
inline bool runTool(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

inline bool haveTool(const char* name) { return runTool(std::string("command -v ") + name + " >/dev/null"); }

// A picture with a different colour in every pixel and every channel.
inline RGBPicture patternPicture(int w, int h) {
  RGBPicture p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.rgb.push_back(static_cast<uint8_t>(x * 37 + y * 11));
      p.rgb.push_back(static_cast<uint8_t>(y * 53 + 7));
      p.rgb.push_back(static_cast<uint8_t>(x * 5 + y * 29 + 100));
    }
  return p;
}

// The image's colour at (x, y) of a top-first picture, bytes 0, 1, 2 of its pixel.
inline std::vector<uint8_t> imageBytes(Image& image, int x, int yFromTop) {
  const int y = image.height - 1 - yFromTop;
  if (auto* s = image.storageAs<RGB8Bit>()) {
    RGB8Bit p;
    s->getPixel(x, y, &p);
    return {p.r, p.g, p.b};
  }
  RGBA8Bit p{};
  if (auto* s4 = image.storageAs<RGBA8Bit>()) s4->getPixel(x, y, &p);
  return {p.r, p.g, p.b, p.a};
}

// Every pixel of the image's colour against the picture, within tolerance.
inline ::testing::AssertionResult sameColours(Image& image, const RGBPicture& p, int tolerance = 0) {
  if (image.width != p.width || image.height != p.height)
    return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height << " against " << p.width
                                         << "x" << p.height;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const auto got = imageBytes(image, x, y);
      for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - p.at(x, y)[c]) > tolerance)
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << " from the top) channel " << c << ": "
                                               << int(got[c]) << " against " << int(p.at(x, y)[c]);
    }
  return ::testing::AssertionSuccess();
}

// An RGB8Bit image of the picture (row 0 its bottom row).
inline Image* imageOf(const RGBPicture& p) {
  Image* image = new Image(p.width, p.height, Image::kRGB8Bit, nullptr, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = p.at(x, y);
      const RGB8Bit px{c[0], c[1], c[2]};
      image->storageAs<RGB8Bit>()->setPixel(x, p.height - 1 - y, &px);
    }
  return image;
}

}  // namespace halvoren_test
