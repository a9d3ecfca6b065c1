// Uncompressed SGI image files: a 512-byte big-endian header, then one plane
// per channel (red, green, blue, alpha), each its rows from the bottom up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Failure.h"
#include "materials/Image.h"
#include "materials/ImageFileBytes.h"

namespace {

constexpr int kHeaderSize = 512;
constexpr int kMagic = 474;

// Assembles the value from single bytes, so the host's own byte order plays no part: the bytes 1
// and 218 give 256 + 218 = 474, the magic number.
inline unsigned be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }
inline unsigned be32(const uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }
inline void put16(uint8_t* p, unsigned v) { p[0] = static_cast<uint8_t>(v >> 8), p[1] = static_cast<uint8_t>(v); }
inline void put32(uint8_t* p, unsigned v) { put16(p, v >> 16), put16(p + 2, v & 0xFFFF); }

}  // namespace

int Image::readSGI(const char* path) {
  clearForRead();
  std::vector<uint8_t> bytes;
  if (!path || !readWholeFile(AFileSpec(path, 0, 0), &bytes) || bytes.size() < kHeaderSize) return -1;
  const uint8_t* h = bytes.data();
  const int storage = h[2], channelBytes = h[3], channels = static_cast<int>(be16(h + 10));
  if (be16(h) != kMagic || channelBytes != 1 || be32(h + 104) != 0 || (channels != 3 && channels != 4)) return -1;
  if (storage != 0) return -1;  // run-length encoded files are not read
  const int w = static_cast<int>(be16(h + 6)), ht = static_cast<int>(be16(h + 8));
  const size_t planeBytes = static_cast<size_t>(w) * ht;
  // The last argument is how many pixels the bytes after the header can supply: 1200 bytes in 3
  // channels make 400. The copy loop below tests no bounds itself, so it depends on this check.
  if (!plausibleSize(w, ht, static_cast<long long>(bytes.size() - kHeaderSize) / channels)) return -1;
  createImage(w, ht, channels == 4 ? kRGBA8Bit : kRGB8Bit, nullptr, 0);
  uint8_t* pixels = static_cast<uint8_t*>(getPixelBuffer());
  const uint8_t* plane = bytes.data() + kHeaderSize;
  // Plane c fills every channels-th byte from byte c on: pixel 5 of plane 2 in a four-channel file
  // lands at byte 22. This needs a pixel buffer without padding between rows.
  for (int c = 0; c < channels; ++c, plane += planeBytes)
    for (size_t k = 0; k < planeBytes; ++k) pixels[k * channels + c] = plane[k];
  return 0;
}

int Image::writeSGI(const char* path, double depthScale) {
  if (m_format != kRGB8Bit && m_format != kRGBA8Bit && m_format != kFLOATPix) return -1;
  // The header stores sizes in 16 bits, where 65536 would be cut to 0.
  if (!path || width > 65535 || height > 65535) return -1;
  const int channels = m_format == kRGBA8Bit ? 4 : 3;
  const size_t planeBytes = static_cast<size_t>(width) * height;
  std::vector<uint8_t> out;
  try {
    out.assign(kHeaderSize + planeBytes * channels, 0);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("SGI file bytes");
  }
  uint8_t* h = out.data();
  // Fields not set here keep the zeros of the assign, among them the storage byte and the word at
  // 104, which readSGI requires to be 0.
  put16(h, kMagic);
  h[3] = 1;
  put16(h + 4, 3);
  put16(h + 6, static_cast<unsigned>(width));
  put16(h + 8, static_cast<unsigned>(height));
  put16(h + 10, static_cast<unsigned>(channels));
  put32(h + 16, 255);
  const size_t n = std::strlen(path);
  // A long path keeps its end: of 100 characters the first 21 are dropped. At most 79 bytes are
  // copied, so a zero still follows the name.
  std::memcpy(h + 24, n > 79 ? path + n - 79 : path, std::min<size_t>(n, 79));
  uint8_t* planes = out.data() + kHeaderSize;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t k = static_cast<size_t>(y) * width + x;
      uint8_t v[4] = {0, 0, 0, 0};
      if (auto* s = storageAs<RGB8Bit>()) {
        RGB8Bit p;
        s->getPixel(x, y, &p);
        v[0] = p.r, v[1] = p.g, v[2] = p.b;
      } else if (auto* s4 = storageAs<RGBA8Bit>()) {
        RGBA8Bit p;
        s4->getPixel(x, y, &p);
        v[0] = p.r, v[1] = p.g, v[2] = p.b, v[3] = p.a;
      } else {
        FLOATPix d;
        storageAs<FLOATPix>()->getPixel(x, y, &d);
        // Near is bright: depth 2.5 on a scale of 10 gives 0.75 * 255, stored as 191. Depths of 0
        // or less, NaN, or a scale not above 0 leave the pixel black.
        if (depthScale > 0.0 && d.depth > 0.0)
          v[0] = v[1] = v[2] = static_cast<uint8_t>(std::clamp((1.0 - d.depth / depthScale) * 255.0, 0.0, 255.0));
      }
      for (int c = 0; c < channels; ++c) planes[c * planeBytes + k] = v[c];
    }
  if (writeWholeFile(AFileSpec(path, 0, 0), out.data(), out.size(), 0, 0) != 0) return -1;
  if (m_name[0] == 0) setName(path);
  return 0;
}
