#include "platform/movies/PhotoshopFile.h"

#include <cstdio>
#include <cstring>

#include "platform/quickdraw/PackBits.h"

namespace {

constexpr long long kMaxFileBytes = 1ll << 30;
constexpr int kMaxSide = 30000;              // the format's own limit
constexpr long long kMaxPixels = 1ll << 26;  // what one texture may cost
constexpr int kModeGreyscale = 1;
constexpr int kModeRGB = 3;

// A cursor over the file's bytes that refuses to read past them.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  size_t left() const { return m_size - m_pos; }
  bool skip(uint64_t n) {
    if (n > left()) return false;
    m_pos += size_t(n);
    return true;
  }
  bool u16(uint32_t* v) {
    if (left() < 2) return false;
    *v = uint32_t(m_data[m_pos]) << 8 | m_data[m_pos + 1];
    m_pos += 2;
    return true;
  }
  bool u32(uint32_t* v) {
    if (left() < 4) return false;
    *v = uint32_t(m_data[m_pos]) << 24 | uint32_t(m_data[m_pos + 1]) << 16 | uint32_t(m_data[m_pos + 2]) << 8 |
         m_data[m_pos + 3];
    m_pos += 4;
    return true;
  }
  const uint8_t* here() const { return m_data + m_pos; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

bool fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

// Sets one channel (0 alpha, 1 red, 2 green, 3 blue) of every pixel from a plane.
void putPlane(const uint8_t* plane, int channel, PhotoshopImage* image) {
  const size_t pixels = size_t(image->width) * size_t(image->height);
  for (size_t p = 0; p < pixels; ++p) image->argb[p * 4 + size_t(channel)] = plane[p];
}

}  // namespace

bool IsPhotoshopSignature(const uint8_t* data, size_t size) {
  return data && size >= 4 && std::memcmp(data, "8BPS", 4) == 0;
}

bool ReadPhotoshopBytes(const uint8_t* data, size_t size, PhotoshopImage* image, std::string* error) {
  *image = PhotoshopImage{};
  Bytes in(data, size);
  uint32_t version, channels, height, width, depth, mode;
  if (!IsPhotoshopSignature(data, size) || !in.skip(4)) return fail(error, "not a Photoshop file");
  if (!in.u16(&version) || !in.skip(6) || !in.u16(&channels) || !in.u32(&height) || !in.u32(&width) ||
      !in.u16(&depth) || !in.u16(&mode))
    return fail(error, "Photoshop file: header cut short");
  if (version != 1) return fail(error, "Photoshop file: only version 1 files are read (not large documents)");
  if (channels < 1 || channels > 56) return fail(error, "Photoshop file: channel count out of range");
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return fail(error, "Photoshop file: image size out of range");
  if (static_cast<long long>(width) * height > kMaxPixels) return fail(error, "Photoshop file: image too large");
  if (depth != 8) return fail(error, "Photoshop file: unsupported depth (only 8 bits a channel are read)");
  if (mode != kModeRGB && mode != kModeGreyscale)
    return fail(error, "Photoshop file: unsupported colour mode (only RGB and greyscale are read)");
  const uint32_t colours = mode == kModeRGB ? 3 : 1;
  if (channels < colours) return fail(error, "Photoshop file: fewer channels than its colour mode needs");
  const bool alpha = channels > colours;
  const uint32_t used = colours + (alpha ? 1 : 0);

  // Colour mode data, image resources, layers and masks: skipped whole.
  for (int section = 0; section < 3; ++section) {
    uint32_t length;
    if (!in.u32(&length) || !in.skip(length)) return fail(error, "Photoshop file: a section runs past the end");
  }
  uint32_t compression;
  if (!in.u16(&compression)) return fail(error, "Photoshop file: no image data");
  if (compression != 0 && compression != 1)
    return fail(error, "Photoshop file: unsupported compression (only raw and RLE are read)");

  image->width = int(width);
  image->height = int(height);
  image->hasAlpha = alpha;
  const size_t plane = size_t(width) * height;
  image->argb.assign(plane * 4, 255);
  // Channel c of the file goes to byte kTarget[c] of the pixel; alpha follows the colours.
  const int grey[] = {1, 0};
  const int rgb[] = {1, 2, 3, 0};
  const int* target = mode == kModeRGB ? rgb : grey;
  std::vector<uint8_t> planeBytes(plane);

  if (compression == 0) {
    if (uint64_t(plane) * used > in.left()) {
      *image = PhotoshopImage{};
      return fail(error, "Photoshop file: image data cut short");
    }
    for (uint32_t c = 0; c < used; ++c) putPlane(in.here() + plane * c, target[c], image);
  } else {
    // One packed byte count per row of every channel, then the rows.
    const uint64_t rows = uint64_t(channels) * height;
    std::vector<uint32_t> counts(static_cast<size_t>(rows));
    for (auto& n : counts) {
      if (!in.u16(&n)) {
        *image = PhotoshopImage{};
        return fail(error, "Photoshop file: RLE row counts cut short");
      }
    }
    size_t row = 0;
    for (uint32_t c = 0; c < used; ++c) {
      for (uint32_t y = 0; y < height; ++y, ++row) {
        const uint32_t n = counts[row];
        if (n > in.left() || !unpackBits(in.here(), n, planeBytes.data() + size_t(y) * width, width)) {
          *image = PhotoshopImage{};
          return fail(error, "Photoshop file: RLE data damaged or cut short");
        }
        in.skip(n);
      }
      putPlane(planeBytes.data(), target[c], image);
    }
  }
  if (mode == kModeGreyscale)
    for (size_t p = 0; p < plane; ++p) image->argb[p * 4 + 2] = image->argb[p * 4 + 3] = image->argb[p * 4 + 1];
  return true;
}

bool ReadPhotoshopFile(const std::string& path, PhotoshopImage* image, std::string* error) {
  *image = PhotoshopImage{};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(error, "Photoshop file: cannot be opened");
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(size_t(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  if (!ok) return fail(error, "Photoshop file: cannot be read (or larger than 1 GiB)");
  return ReadPhotoshopBytes(bytes.data(), bytes.size(), image, error);
}
