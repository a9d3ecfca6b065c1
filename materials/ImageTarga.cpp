// Targa files: uncompressed and run-length encoded, 8-bit grey, 16, 24 and
// 32 bits. The reader works on the whole file in memory and checks every
// length against it; the writer writes formats 0, 1 and 5 uncompressed.
//
// The writer takes each pixel's byte 0 as blue and byte 2 as red (the order
// in which the render window hands over its picture); the reader stores red
// in byte 0, so an image read and written back has red and blue exchanged.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Diagnostics.h"
#include "materials/Image.h"
#include "materials/ImageFileBytes.h"

namespace {

constexpr unsigned long kTypeTPIC = 0x54504943;  // 'TPIC'
constexpr int kHeaderSize = 18;
constexpr double k5BitTo8 = 8.225806451612904;  // 255 / 31

inline unsigned le16(const uint8_t* p) { return p[0] | (p[1] << 8); }

struct TargaHeader {
  int idLength, colourMapType, imageType, mapLength, mapEntryBits, width, height, bits, descriptor;
  bool grey() const { return imageType == 3 || imageType == 11; }
  bool runLength() const { return imageType == 10 || imageType == 11; }
  bool topFirst() const { return (descriptor & 0x20) != 0; }
};

TargaHeader parseHeader(const uint8_t* h) {
  return {h[0],
          h[1],
          h[2],
          static_cast<int>(le16(h + 5)),
          h[7],
          static_cast<int>(le16(h + 12)),
          static_cast<int>(le16(h + 14)),
          h[16],
          h[17]};
}

// One file pixel into RGBA; hasAlpha tells whether the pixel carries alpha.
RGBA8Bit decodePixel(const uint8_t* p, int bytes, bool grey) {
  switch (bytes) {
    case 1: return {p[0], p[0], p[0], 255};
    case 2: {
      if (grey) return {p[0], p[0], p[0], p[1]};  // grey and alpha
      const unsigned w = le16(p);
      return {static_cast<uint8_t>(((w >> 10) & 31) * k5BitTo8), static_cast<uint8_t>(((w >> 5) & 31) * k5BitTo8),
              static_cast<uint8_t>((w & 31) * k5BitTo8), 255};
    }
    case 3: return {p[2], p[1], p[0], 255};
    default: return {p[2], p[1], p[0], p[3]};
  }
}

// Decodes count pixels of packets from data into out; false when the data
// ends first. Packets run on across row ends.
bool decodeRunLength(const uint8_t* data, size_t size, int bytes, bool grey, RGBA8Bit* out, long long count) {
  size_t at = 0;
  long long done = 0;
  while (done < count) {
    if (at >= size) return false;
    const int header = data[at++];
    const long long n = std::min<long long>((header & 0x7F) + 1, count - done);
    if (header & 0x80) {
      if (size - at < static_cast<size_t>(bytes)) return false;
      const RGBA8Bit p = decodePixel(data + at, bytes, grey);
      at += bytes;
      std::fill_n(out + done, n, p);
    } else {
      const size_t need = static_cast<size_t>((header & 0x7F) + 1) * bytes;
      if (size - at < need) return false;
      for (long long k = 0; k < n; ++k) out[done + k] = decodePixel(data + at + k * bytes, bytes, grey);
      at += need;
    }
    done += n;
  }
  return true;
}

}  // namespace

int Image::readTGA(AFileSpec& file) {
  clearForRead();
  std::vector<uint8_t> bytes;
  if (!readWholeFile(file, &bytes) || bytes.size() < kHeaderSize) return -1;
  const TargaHeader h = parseHeader(bytes.data());
  if ((h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) ||
      (h.imageType != 2 && h.imageType != 3 && h.imageType != 10 && h.imageType != 11))
    return -1;
  const int pixelBytes = h.bits / 8;
  // The colour map is skipped by its size in bytes, not its entry count.
  const size_t skip = kHeaderSize + h.idLength + static_cast<size_t>(h.mapLength) * ((h.mapEntryBits + 7) / 8);
  if (skip > bytes.size()) return -1;
  const uint8_t* data = bytes.data() + skip;
  const size_t size = bytes.size() - skip;
  const long long pixels = static_cast<long long>(h.width) * h.height;
  // Every pixel needs its bytes, or a share of a run packet of 128.
  const long long most = h.runLength() ? static_cast<long long>(size / (1 + pixelBytes) + 1) * 128
                                       : static_cast<long long>(size / pixelBytes);
  if (!plausibleSize(h.width, h.height, most)) return -1;

  std::vector<RGBA8Bit> decoded;
  try {
    decoded.resize(static_cast<size_t>(pixels));
  } catch (const std::bad_alloc&) {
    throw static_cast<void*>(nullptr);
  }
  if (h.runLength()) {
    if (!decodeRunLength(data, size, pixelBytes, h.grey(), decoded.data(), pixels)) return -1;
  } else {
    for (long long k = 0; k < pixels; ++k) decoded[k] = decodePixel(data + k * pixelBytes, pixelBytes, h.grey());
  }

  const bool hasAlpha = h.bits == 32 || (h.bits == 16 && h.grey());
  if (hasAlpha) {
    const bool anyAlpha = std::any_of(decoded.begin(), decoded.end(), [](const RGBA8Bit& p) { return p.a != 0; });
    for (RGBA8Bit& p : decoded) {
      if (!anyAlpha)
        p.a = 255;  // a file that never set its alpha is opaque
      else if (p.a == 0 && !h.runLength())
        p = {0, 0, 0, 0};
    }
  }
  createImage(h.width, h.height, h.bits == 8 || h.bits == 24 ? kRGB8Bit : kRGBA8Bit, nullptr, 0);
  for (int y = 0; y < height; ++y) {
    // Bottom-up files keep their first row as row 0; top-down ones turn over.
    const RGBA8Bit* row = decoded.data() + static_cast<size_t>(h.topFirst() ? height - 1 - y : y) * width;
    for (int x = 0; x < width; ++x) {
      if (auto* s = storageAs<RGB8Bit>()) {
        const RGB8Bit p{row[x].r, row[x].g, row[x].b};
        s->setPixel(x, y, &p);
      } else {
        storageAs<RGBA8Bit>()->setPixel(x, y, &row[x]);
      }
    }
  }
  return 0;
}

int Image::writeTGA(const AFileSpec& file, double depthScale) {
  if (m_format != kRGB8Bit && m_format != kRGBA8Bit && m_format != kFLOATPix) return -1;
  // The header holds 16-bit sizes: a larger image is refused, not cut.
  if (width > 65535 || height > 65535) {
    Diagnostics::report("Targa: an image of %d x %d is too large to write", width, height);
    return -1;
  }
  const int bits = m_format == kRGBA8Bit ? 32 : 24;
  const size_t pixelBytes = bits / 8;
  std::vector<uint8_t> out;
  try {
    out.assign(kHeaderSize + static_cast<size_t>(width) * height * pixelBytes, 0);
  } catch (const std::bad_alloc&) {
    throw static_cast<void*>(nullptr);
  }
  out[2] = 2;
  out[12] = width & 0xFF, out[13] = width >> 8;
  out[14] = height & 0xFF, out[15] = height >> 8;
  out[16] = static_cast<uint8_t>(bits);
  uint8_t* p = out.data() + kHeaderSize;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += pixelBytes) {
      if (auto* s = storageAs<RGB8Bit>()) {
        s->getPixel(x, y, reinterpret_cast<RGB8Bit*>(p));
      } else if (auto* s4 = storageAs<RGBA8Bit>()) {
        s4->getPixel(x, y, reinterpret_cast<RGBA8Bit*>(p));
      } else if (depthScale > 0.0) {
        FLOATPix d;
        storageAs<FLOATPix>()->getPixel(x, y, &d);
        // Depths beyond the scale are held at black rather than wrapped.
        const double v = std::clamp((1.0 - d.depth / depthScale) * 255.0, 0.0, 255.0);
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::isnan(v) ? 0 : static_cast<int>(v));
      }
    }
  }
  return writeWholeFile(file, out.data(), out.size(), kTypeTPIC, kCreatorPreview);
}
