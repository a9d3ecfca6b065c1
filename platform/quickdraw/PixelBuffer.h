#pragma once
// A block of 32-bit pixels, four bytes each in memory order: unused (alpha),
// red, green, blue. Rows run from the top down without padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PixelBuffer {
 public:
  // Largest side and largest block: bigger requests are refused rather than
  // attempted, so a size from damaged input cannot exhaust memory.
  static constexpr int32_t kMaxSide = 32767;
  static constexpr uint64_t kMaxBytes = uint64_t(1) << 30;

  // Replaces the pixels with a width x height block of the given value
  // (0xAARRGGBB); false (and empty) when the size is refused.
  bool allocate(int32_t width, int32_t height, uint32_t fill);
  // Changes the size keeping the pixels that stay inside; new pixels get fill.
  bool resize(int32_t width, int32_t height, uint32_t fill);

  int32_t width() const { return fWidth; }
  int32_t height() const { return fHeight; }
  int32_t rowBytes() const { return fWidth * 4; }
  bool empty() const { return fWidth == 0 || fHeight == 0; }
  uint8_t* data() { return fBytes.data(); }
  const uint8_t* data() const { return fBytes.data(); }
  uint8_t* at(int32_t x, int32_t y) { return fBytes.data() + (size_t(y) * fWidth + x) * 4; }
  const uint8_t* at(int32_t x, int32_t y) const { return fBytes.data() + (size_t(y) * fWidth + x) * 4; }

  // The whole pixel as 0xAARRGGBB, and its colour part as 0x00RRGGBB.
  uint32_t pixel(int32_t x, int32_t y) const { return load(at(x, y)); }
  uint32_t rgb(int32_t x, int32_t y) const { return pixel(x, y) & 0xFFFFFF; }
  void setPixel(int32_t x, int32_t y, uint32_t v) { store(at(x, y), v); }
  // Writes red, green and blue, leaving the unused byte as it is.
  void setRGB(int32_t x, int32_t y, uint32_t rgb) { storeRGB(at(x, y), rgb); }
  void fill(uint32_t v);

  static uint32_t load(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  }
  static void store(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    storeRGB(p, v);
  }
  // over laid on under with alpha 0 to 255, each channel rounded.
  static uint32_t blend(uint32_t under, uint32_t over, int alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int u = int((under >> shift) & 0xFF), o = int((over >> shift) & 0xFF);
      out |= uint32_t((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
  }
  static void storeRGB(uint8_t* p, uint32_t rgb) {
    p[1] = uint8_t(rgb >> 16);
    p[2] = uint8_t(rgb >> 8);
    p[3] = uint8_t(rgb);
  }

 private:
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  std::vector<uint8_t> fBytes;
};

}  // namespace platform
