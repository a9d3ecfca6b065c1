// PICT files: the reader draws the picture's pixel images (PictFile.h) and
// takes the result as format 1 when the picture had 32-bit pixels with
// alpha, else format 0; the writer writes one 32-bit DirectBitsRect.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Diagnostics.h"
#include "materials/Image.h"
#include "materials/ImageFileBytes.h"
#include "materials/PictFile.h"

namespace {

constexpr size_t kFileHeader = 512;
constexpr unsigned long kTypePICT = 0x50494354;  // 'PICT'

void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void put32(std::vector<uint8_t>& out, unsigned long v) {
  put16(out, static_cast<unsigned>(v >> 16));
  put16(out, static_cast<unsigned>(v & 0xFFFF));
}
void putRect(std::vector<uint8_t>& out, int w, int h) {
  put16(out, 0), put16(out, 0), put16(out, static_cast<unsigned>(h)), put16(out, static_cast<unsigned>(w));
}

// PackBits of literal packets only: always valid, never longer than the
// data by more than one byte in 128.
void packLiterals(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  for (size_t at = 0; at < n; at += 128) {
    const size_t count = std::min<size_t>(128, n - at);
    out.push_back(static_cast<uint8_t>(count - 1));
    out.insert(out.end(), data + at, data + at + count);
  }
}

}  // namespace

int Image::readPICT(AFileSpec& file) {
  clearForRead();
  std::vector<uint8_t> bytes;
  if (!readWholeFile(file, &bytes)) return -1;
  PictCanvas canvas;
  // Only pixel images are drawn, so a frame far larger than its data could
  // describe is refused rather than allocated.
  const long long maxPixels = std::min(Image::kMaxPixelBytes / 4, (static_cast<long long>(bytes.size()) + 1024) * 1024);
  // Files from resource forks lack the 512-byte file header.
  PictResult result = PictResult::Malformed;
  if (bytes.size() > kFileHeader)
    result = drawPict(bytes.data() + kFileHeader, bytes.size() - kFileHeader, &canvas, maxPixels);
  if (result == PictResult::Malformed) result = drawPict(bytes.data(), bytes.size(), &canvas, maxPixels);
  if (result != PictResult::Drawn) {
    if (result == PictResult::Malformed) Diagnostics::report("PICT: %s is not a readable picture", file.name);
    return -1;
  }
  createImage(canvas.width, canvas.height, canvas.has32BitAlpha ? kRGBA8Bit : kRGB8Bit, nullptr, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = canvas.argb.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
      if (auto* s = storageAs<RGBA8Bit>()) {
        const RGBA8Bit q{p[1], p[2], p[3], p[0]};
        s->setPixel(x, y, &q);
      } else {
        const RGB8Bit q{p[1], p[2], p[3]};
        storageAs<RGB8Bit>()->setPixel(x, y, &q);
      }
    }
  return 0;
}

int Image::writePICT(const AFileSpec& file) {
  if ((m_format != kRGB8Bit && m_format != kRGBA8Bit) || width < 1 || height < 1 || width > 32767 || height > 32767)
    return -1;
  const bool alpha = m_format == kRGBA8Bit;
  const int components = alpha ? 4 : 3;
  const unsigned rowBytes = static_cast<unsigned>(width) * 4;
  std::vector<uint8_t> out(kFileHeader, 0);
  put16(out, 0);  // size: unused in version 2
  putRect(out, width, height);
  put16(out, 0x0011), put16(out, 0x02FF);  // version 2
  put16(out, 0x0C00);                      // header: extended version 2, 72 dpi
  put16(out, 0xFFFE), put16(out, 0);
  put32(out, 0x00480000), put32(out, 0x00480000);
  putRect(out, width, height);
  put32(out, 0);
  put16(out, 0x001E);                                               // default highlight
  put16(out, 0x0001), put16(out, 10), putRect(out, width, height);  // clip region
  put16(out, 0x009A);
  put32(out, 0x000000FF);
  put16(out, 0x8000 | rowBytes);
  putRect(out, width, height);
  put16(out, 0);                     // pixmap version
  put16(out, rowBytes < 8 ? 1 : 4);  // packing: by component planes
  put32(out, 0);                     // packed size
  put32(out, 0x00480000), put32(out, 0x00480000);
  put16(out, 16);  // direct pixels
  put16(out, 32), put16(out, static_cast<unsigned>(components)), put16(out, 8);
  put32(out, 0), put32(out, 0), put32(out, 0);
  putRect(out, width, height);  // source
  putRect(out, width, height);  // destination
  put16(out, 0);                // copy mode
  std::vector<uint8_t> planes(static_cast<size_t>(width) * components), packed;
  for (int n = 0; n < height; ++n) {
    const int y = height - 1 - n;  // the file's first row is the top
    for (int x = 0; x < width; ++x) {
      RGBA8Bit p{0, 0, 0, 255};
      if (alpha) {
        storageAs<RGBA8Bit>()->getPixel(x, y, &p);
      } else {
        RGB8Bit q;
        storageAs<RGB8Bit>()->getPixel(x, y, &q);
        p = {q.r, q.g, q.b, 255};
      }
      if (rowBytes < 8) {
        out.insert(out.end(), {p.a, p.r, p.g, p.b});
        continue;
      }
      const int first = alpha ? 1 : 0;
      if (alpha) planes[x] = p.a;
      planes[static_cast<size_t>(first) * width + x] = p.r;
      planes[static_cast<size_t>(first + 1) * width + x] = p.g;
      planes[static_cast<size_t>(first + 2) * width + x] = p.b;
    }
    if (rowBytes < 8) continue;
    packed.clear();
    packLiterals(planes.data(), planes.size(), packed);
    if (rowBytes > 250)
      put16(out, static_cast<unsigned>(packed.size()));
    else
      out.push_back(static_cast<uint8_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  if (out.size() & 1) out.push_back(0);
  put16(out, 0x00FF);
  return writeWholeFile(file, out.data(), out.size(), kTypePICT, kCreatorPreview);
}
