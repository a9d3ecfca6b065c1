// Targa files: uncompressed and run-length encoded, 8-bit grey, 16, 24 and
// 32 bits. The reader works on the whole file in memory and checks every
// length against it; the writer writes formats 0, 1 and 5 uncompressed.
//
// Pixels run blue, green, red (then alpha) in the file and red, green, blue
// (then alpha) in the image, both ways: an image read and written back keeps
// its colours.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Diagnostics.h"
#include "core/Failure.h"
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

// The file's pixels in order from run-length packets, which run on across
// row ends; next answers false when the data ends first.
class RunLengthPixels {
 public:
  RunLengthPixels(const uint8_t* data, size_t size, int bytes, bool grey)
      : fData(data), fSize(size), fBytes(bytes), fGrey(grey) {}

  bool next(RGBA8Bit* out, int count) {
    for (int done = 0; done < count;) {
      if (fLeft == 0 && !startPacket()) return false;
      const int n = std::min(fLeft, count - done);
      if (fRepeat) {
        std::fill_n(out + done, n, fPixel);
      } else {
        for (int k = 0; k < n; ++k, fAt += fBytes) out[done + k] = decodePixel(fData + fAt, fBytes, fGrey);
      }
      fLeft -= n, done += n;
    }
    return true;
  }

 private:
  bool startPacket() {
    if (fAt >= fSize) return false;
    const int header = fData[fAt++];
    fLeft = (header & 0x7F) + 1;
    fRepeat = (header & 0x80) != 0;
    // A packet's bytes must all be there before any is used.
    const size_t need = static_cast<size_t>(fRepeat ? 1 : fLeft) * fBytes;
    if (fSize - fAt < need) return false;
    if (fRepeat) {
      fPixel = decodePixel(fData + fAt, fBytes, fGrey);
      fAt += fBytes;
    }
    return true;
  }

  const uint8_t* fData;
  size_t fSize, fAt = 0;
  int fBytes;
  bool fGrey;
  int fLeft = 0;
  bool fRepeat = false;
  RGBA8Bit fPixel{};
};

// Raw pixels; the caller has checked that the data holds them all.
void decodeRawRow(const uint8_t* src, int bytes, bool grey, RGBA8Bit* out, int count) {
  switch (bytes) {
    case 1:
      for (int k = 0; k < count; ++k) out[k] = {src[k], src[k], src[k], 255};
      break;
    case 3:
      for (int k = 0; k < count; ++k, src += 3) out[k] = {src[2], src[1], src[0], 255};
      break;
    case 4:
      for (int k = 0; k < count; ++k, src += 4) out[k] = {src[2], src[1], src[0], src[3]};
      break;
    default:
      for (int k = 0; k < count; ++k, src += bytes) out[k] = decodePixel(src, bytes, grey);
  }
}

// Whether any pixel of raw data sets its alpha (the byte after the colour).
bool rawAlphaSet(const uint8_t* data, long long pixels, int bytes) {
  for (long long k = 0; k < pixels; ++k)
    if (data[k * bytes + bytes - 1] != 0) return true;
  return false;
}

inline void store(RGB8Bit& out, const RGBA8Bit& p) { out = {p.r, p.g, p.b}; }
inline void store(RGBA8Bit& out, const RGBA8Bit& p) { out = p; }

// Decodes the file's rows into the storage, turning a top-first file over.
// A file whose alpha is never set is opaque; otherwise a raw pixel of alpha
// 0 is cleared whole (run-length pixels keep their colour). runAlpha tells
// whether a run-length file set any alpha.
template <class Out>
bool decodeRows(pixelStorageClass<Out>& storage, const TargaHeader& h, const uint8_t* data, size_t size, int pixelBytes,
                bool hasAlpha, bool* runAlpha) {
  const int w = h.width, rows = h.height;
  const bool rawAlpha = hasAlpha && !h.runLength() && rawAlphaSet(data, static_cast<long long>(w) * rows, pixelBytes);
  std::vector<RGBA8Bit> decoded(static_cast<size_t>(w));
  std::vector<Out> converted(storage.pixels ? 0 : static_cast<size_t>(w));
  RunLengthPixels packets(data, size, pixelBytes, h.grey());
  *runAlpha = false;
  for (int k = 0; k < rows; ++k) {
    if (h.runLength()) {
      if (!packets.next(decoded.data(), w)) return false;
    } else {
      decodeRawRow(data + static_cast<size_t>(k) * w * pixelBytes, pixelBytes, h.grey(), decoded.data(), w);
    }
    if (hasAlpha && h.runLength()) {
      for (const RGBA8Bit& p : decoded) *runAlpha |= p.a != 0;
    } else if (hasAlpha) {
      for (RGBA8Bit& p : decoded) {
        if (!rawAlpha)
          p.a = 255;
        else if (p.a == 0)
          p = {0, 0, 0, 0};
      }
    }
    const int y = h.topFirst() ? rows - 1 - k : k;
    Out* row = storage.pixels ? storage.pixels + static_cast<size_t>(y) * w : converted.data();
    for (int x = 0; x < w; ++x) store(row[x], decoded[x]);
    if (!storage.pixels) storage.setScan(y, row);
  }
  return true;
}

// Makes every pixel opaque, row by row.
void makeOpaque(pixelStorageClass<RGBA8Bit>& storage) {
  std::vector<RGBA8Bit> row(static_cast<size_t>(storage.width));
  for (int y = 0; y < storage.height; ++y) {
    storage.getScan(y, row.data());
    for (RGBA8Bit& p : row) p.a = 255;
    storage.setScan(y, row.data());
  }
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
  // Every pixel needs its bytes, or a share of a run packet of 128.
  const long long most = h.runLength() ? static_cast<long long>(size / (1 + pixelBytes) + 1) * 128
                                       : static_cast<long long>(size / pixelBytes);
  if (!plausibleSize(h.width, h.height, most)) return -1;

  const bool hasAlpha = h.bits == 32 || (h.bits == 16 && h.grey());
  createImage(h.width, h.height, h.bits == 8 || h.bits == 24 ? kRGB8Bit : kRGBA8Bit, nullptr, 0);
  bool runAlpha = false, whole = false;
  try {
    if (auto* s = storageAs<RGB8Bit>())
      whole = decodeRows(*s, h, data, size, pixelBytes, hasAlpha, &runAlpha);
    else if (auto* s4 = storageAs<RGBA8Bit>())
      whole = decodeRows(*s4, h, data, size, pixelBytes, hasAlpha, &runAlpha);
  } catch (const std::bad_alloc&) {
    clearForRead();
    throw Failure::allocation("Targa pixels");
  }
  if (!whole) {
    clearForRead();
    return -1;
  }
  if (hasAlpha && h.runLength() && !runAlpha) makeOpaque(*storageAs<RGBA8Bit>());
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
    throw Failure::allocation("Targa file bytes");
  }
  out[2] = 2;
  out[12] = width & 0xFF, out[13] = width >> 8;
  out[14] = height & 0xFF, out[15] = height >> 8;
  out[16] = static_cast<uint8_t>(bits);
  out[17] = bits == 32 ? 8 : 0;  // alpha bits; rows run bottom up
  uint8_t* p = out.data() + kHeaderSize;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += pixelBytes) {
      // Targa pixels run blue, green, red (then alpha).
      if (auto* s = storageAs<RGB8Bit>()) {
        RGB8Bit c;
        s->getPixel(x, y, &c);
        p[0] = c.b, p[1] = c.g, p[2] = c.r;
      } else if (auto* s4 = storageAs<RGBA8Bit>()) {
        RGBA8Bit c;
        s4->getPixel(x, y, &c);
        p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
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
