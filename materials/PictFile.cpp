/*
 * Decodes a PICT stream by walking its opcodes in order. Pixel images are expanded to 32-bit ARGB
 * and copied, scaled, into the canvas; other opcodes are skipped by their computed length. One
 * reader is shared by the whole walk, and each step must leave it exactly at the end of its data,
 * or the next opcode is read from the wrong place. Images are drawn as they are met, so a
 * Malformed result can leave a partly drawn canvas.
 */
#include "materials/PictFile.h"

#include <algorithm>
#include <cstring>

#include "platform/quickdraw/PackBits.h"

namespace {

// Bounds-checked big-endian reading; a read past the end sets failed and
// answers 0, so callers check once after a group of reads.
class PictReader {
 public:
  // Keeps only the pointer, so the data must outlive the reader.
  PictReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool failed() const { return m_failed; }
  size_t position() const { return m_at; }
  size_t left() const { return m_failed ? 0 : m_size - m_at; }
  const uint8_t* here() const { return m_data + m_at; }
  bool skip(size_t n) {
    // Comparing with the bytes left, rather than adding n to the position, keeps a huge n from
    // wrapping round. A failed skip does not move the position.
    if (m_failed || n > m_size - m_at) return m_failed = true, false;
    m_at += n;
    return true;
  }
  unsigned u8() { return skip(1) ? m_data[m_at - 1] : 0; }
  unsigned u16() { return skip(2) ? (m_data[m_at - 2] << 8) | m_data[m_at - 1] : 0; }
  int s16() { return static_cast<int16_t>(u16()); }
  // The high word is read in its own statement because C++ does not fix the order in which the
  // operands of | are evaluated.
  unsigned long u32() {
    const unsigned long hi = u16();
    return (hi << 16) | u16();
  }
  // Evenness is counted from the start of the data given to the reader.
  void align() {
    if (m_at & 1) skip(1);
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  bool m_failed = false;
};

// Right and bottom are exclusive. Width and height can come out zero or negative, so users test
// them before dividing or allocating.
struct PictRect {
  int top, left, bottom, right;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

PictRect readRect(PictReader& in) {
  PictRect r;
  r.top = in.s16(), r.left = in.s16(), r.bottom = in.s16(), r.right = in.s16();
  return r;
}

struct PixMapInfo {
  int rowBytes = 0;
  PictRect bounds{};
  bool isPixMap = false;
  int packType = 0, pixelSize = 1, cmpCount = 1;
  std::vector<uint32_t> colours;  // argb of each index
};

// The top bit of the row-bytes word tells a pixel map from a bit map, and the mask drops the two
// highest bits: 0x8010 is a pixel map with 16 bytes a row. Direct images carry no colour table, so
// none is read for them.
bool readPixMap(PictReader& in, PixMapInfo* pm, bool direct) {
  const unsigned rb = in.u16();
  pm->isPixMap = (rb & 0x8000) != 0;
  pm->rowBytes = rb & 0x3FFF;
  pm->bounds = readRect(in);
  if (pm->isPixMap) {
    in.u16();  // version
    pm->packType = in.u16();
    in.skip(4 + 8);  // pack size, resolutions
    in.u16();        // pixel type
    pm->pixelSize = in.u16();
    pm->cmpCount = in.u16();
    in.skip(2 + 4 + 4 + 4);  // component size, plane bytes, table, reserved
    if (!direct) {
      in.skip(4 + 2);  // seed, flags
      // The stored count is one less than the number of entries, so 255 means 256 entries of 8
      // bytes. Their total size is checked before the loop.
      const int entries = in.u16() + 1;
      if (in.failed() || static_cast<size_t>(entries) * 8 > in.left()) return false;
      // Indices without a table entry stay opaque black.
      pm->colours.assign(256, 0xFF000000);
      for (int k = 0; k < entries; ++k) {
        const unsigned index = in.u16() & 0xFF;
        // Components are 16 bits wide and the high byte is kept, so 0xFFFF becomes 0xFF.
        const unsigned r = in.u16() >> 8, g = in.u16() >> 8, b = in.u16() >> 8;
        // Up to 256 entries are placed by position and their stored index is ignored; in a longer
        // table the low byte of the stored index decides.
        pm->colours[entries <= 256 ? (k & 0xFF) : index] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
  } else {
    pm->pixelSize = 1;
    pm->colours = {0xFFFFFFFFu, 0xFF000000u};  // a bit map: white and black
  }
  if (in.failed()) return false;
  const int ps = pm->pixelSize;
  return (ps == 1 || ps == 2 || ps == 4 || ps == 8 || ps == 16 || ps == 32) && pm->rowBytes > 0 &&
         pm->bounds.width() > 0 && pm->bounds.height() > 0;
}

// Reads one row of pixel data into row (rowBytes bytes, or width x cmpCount
// for packed 32-bit pixels).
bool readRow(PictReader& in, const PixMapInfo& pm, std::vector<uint8_t>& row, size_t bytes) {
  row.assign(bytes, 0);
  // Rows shorter than 8 bytes, pack type 1, and 32-bit pixels of pack type 2 are stored raw; the
  // last of these take three bytes a pixel.
  const bool packed = pm.rowBytes >= 8 && pm.packType != 1 && !(pm.pixelSize == 32 && pm.packType == 2);
  if (!packed) {
    const size_t raw = pm.pixelSize == 32 && pm.packType == 2 ? static_cast<size_t>(pm.bounds.width()) * 3 : bytes;
    if (in.left() < raw) return false;
    row.assign(in.here(), in.here() + raw);
    return in.skip(raw);
  }
  // The packed length takes two bytes when rowBytes is above 250, otherwise one.
  const size_t count = pm.rowBytes > 250 ? in.u16() : in.u8();
  if (in.failed() || count > in.left()) return false;
  // 16-bit pixels are unpacked in units of two bytes, the others byte by byte.
  const bool ok = unpackBits(in.here(), count, row.data(), bytes, pm.pixelSize == 16 ? 2 : 1);
  // Moves by the stated count, whatever the unpacking made of it, so the next row starts in the
  // right place.
  in.skip(count);
  return ok;
}

// A pixel image and its copy from the source rectangle into the destination.
bool drawBits(PictReader& in, unsigned opcode, const PictRect& frame, PictCanvas* canvas) {
  const bool direct = opcode == 0x9A || opcode == 0x9B;
  if (direct) in.skip(4);  // base address
  PixMapInfo pm;
  if (!readPixMap(in, &pm, direct)) return false;
  const PictRect src = readRect(in), dst = readRect(in);
  in.u16();                                             // transfer mode
  // Odd opcodes carry a region whose size word counts itself: 10 leaves 8 bytes to skip. The max
  // keeps a size below 2 from wrapping the unsigned subtraction.
  if (opcode & 1) in.skip(std::max(2u, in.u16()) - 2);  // the region: drawn without it
  if (in.failed()) return false;
  const int w = pm.bounds.width(), h = pm.bounds.height();
  // Limits the allocation by the data left. A packed run yields at most 128 bytes, each of at most
  // eight pixels, so 99 bytes left admit (99 + 1) x 1024 = 102400 pixels.
  if (static_cast<long long>(w) * h > static_cast<long long>(in.left() + 1) * 128 * 8) return false;
  const bool wide = pm.pixelSize == 32;
  const int components = wide ? (pm.cmpCount == 4 ? 4 : 3) : 1;
  // The unpacked size of a row: packed 32-bit rows hold one plane of w bytes for each component,
  // other rows hold rowBytes.
  const size_t rowSize =
      wide && pm.packType != 1 && pm.rowBytes >= 8 ? static_cast<size_t>(w) * components : pm.rowBytes;
  // A row must hold w pixels, since the loop below indexes it by x. Ten 1-bit pixels need 10 bits,
  // so a rowBytes of 1 is refused and 2 passes.
  if (!wide && static_cast<long long>(pm.rowBytes) * 8 < static_cast<long long>(w) * pm.pixelSize) return false;
  if (wide && (pm.packType == 1 || pm.rowBytes < 8) && pm.rowBytes < w * 4) return false;
  if (wide && components == 4) canvas->has32BitAlpha = true;

  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  std::vector<uint8_t> row;
  for (int y = 0; y < h; ++y) {
    if (!readRow(in, pm, row, rowSize)) return false;
    uint32_t* out = pixels.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      // Four bytes a pixel, with the first ignored and alpha set to 255.
      if (wide && (pm.packType == 1 || pm.rowBytes < 8)) {
        const uint8_t* p = row.data() + x * 4;
        out[x] = 0xFF000000u | (p[1] << 16) | (p[2] << 8) | p[3];
      } else if (wide && pm.packType == 2) {
        const uint8_t* p = row.data() + x * 3;
        out[x] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
      } else if (wide) {
        // Planes: alpha (with four components), red, green, blue.
        const uint8_t* plane = row.data() + (components == 4 ? w : 0);
        // With w = 10 and four components, pixel 3 has alpha at byte 3, red at 13, green at 23 and
        // blue at 33. With three components red is at byte 3 and alpha is 255.
        const uint32_t a = components == 4 ? row[x] : 0xFF;
        out[x] = (a << 24) | (plane[x] << 16) | (plane[w + x] << 8) | plane[2 * w + x];
      } else if (pm.pixelSize == 16) {
        const unsigned v = (row[x * 2] << 8) | row[x * 2 + 1];
        // Repeats the top bits in the low ones so that the full range is reached: 31 gives 248 | 7
        // = 255, and 16 gives 132.
        auto five = [](unsigned c) { return (c << 3) | (c >> 2); };
        out[x] = 0xFF000000u | (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) | five(v & 31);
      } else {
        const int bit = x * pm.pixelSize;
        // The leftmost pixel sits in the highest bits. At 2 bits a pixel, x = 5 starts at bit 10,
        // which is byte 1 shifted right by 4 and masked with 3.
        const unsigned index = (row[bit / 8] >> (8 - pm.pixelSize - bit % 8)) & ((1u << pm.pixelSize) - 1);
        out[x] = index < pm.colours.size() ? pm.colours[index] : 0xFF000000u;
      }
    }
  }

  // Copy src (in the image's coordinates) to dst (in the frame's), scaled.
  if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return !in.failed();
  // Clipping to the frame keeps the writes inside the canvas, which has the frame's size.
  for (int dy = std::max(dst.top, frame.top); dy < std::min(dst.bottom, frame.bottom); ++dy) {
    // Picks the nearest earlier source row: 2 rows stretched over 4 give 0, 0, 1, 1. The product
    // is taken in 64 bits to avoid overflow.
    const int sy = src.top + static_cast<int>(static_cast<long long>(dy - dst.top) * src.height() / dst.height());
    // Where the source rectangle reaches outside the image, the canvas keeps what it had.
    if (sy < pm.bounds.top || sy >= pm.bounds.bottom) continue;
    for (int dx = std::max(dst.left, frame.left); dx < std::min(dst.right, frame.right); ++dx) {
      const int sx = src.left + static_cast<int>(static_cast<long long>(dx - dst.left) * src.width() / dst.width());
      if (sx < pm.bounds.left || sx >= pm.bounds.right) continue;
      const uint32_t p = pixels[static_cast<size_t>(sy - pm.bounds.top) * w + (sx - pm.bounds.left)];
      // The frame's top left corner is the canvas origin. Pixels are replaced outright, alpha
      // included, so later images cover earlier ones.
      uint8_t* o = canvas->argb.data() + (static_cast<size_t>(dy - frame.top) * canvas->width + (dx - frame.left)) * 4;
      o[0] = p >> 24, o[1] = (p >> 16) & 0xFF, o[2] = (p >> 8) & 0xFF, o[3] = p & 0xFF;
    }
  }
  return !in.failed();
}

// Data bytes that follow an opcode other than the pixel images, or -1 for
// one whose length cannot be told.
long long operandLength(PictReader& in, unsigned op, bool version2) {
  // Where the length is stored in the stream, the length field is consumed here and the result
  // counts only the bytes after it.
  switch (op) {
    case 0x00:
    case 0x1C:
    case 0x1E:
    case 0x38:
    case 0x39:
    case 0x3A:
    case 0x3B:
    case 0x3C:
    case 0x48:
    case 0x49:
    case 0x4A:
    case 0x4B:
    case 0x4C:
    case 0x58:
    case 0x59:
    case 0x5A:
    case 0x5B:
    case 0x5C:
    case 0x78:
    case 0x79:
    case 0x7A:
    case 0x7B:
    case 0x7C:
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8B:
    case 0x8C: return 0;
    case 0x04:
    case 0x23: return op == 0x04 ? 1 : 2;
    case 0x03:
    case 0x05:
    case 0x08:
    case 0x0D:
    case 0x15:
    case 0x16:
    case 0xA0: return 2;
    case 0x06:
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x0E:
    case 0x0F:
    case 0x21: return 4;
    case 0x1A:
    case 0x1B:
    case 0x1D:
    case 0x1F:
    case 0x22: return 6;
    case 0x02:
    case 0x09:
    case 0x0A:
    case 0x10:
    case 0x20: return 8;
    case 0x11: return version2 ? 2 : 1;
    case 0x0C00: return 24;
    // The first word is dropped; the second is the length of the data that follows.
    case 0xA1: in.u16(); return in.u16();
    default: break;
  }
  if (op >= 0x30 && op <= 0x34) return 8;
  if (op >= 0x40 && op <= 0x44) return 8;
  if (op >= 0x50 && op <= 0x54) return 8;
  if (op >= 0x60 && op <= 0x64) return 12;
  if (op >= 0x68 && op <= 0x6C) return 4;
  // This size word counts its own two bytes, so 10 leaves 8. A value below 2 is impossible and
  // gives -1.
  if ((op >= 0x70 && op <= 0x74) || (op >= 0x80 && op <= 0x84) || op == 0x01) {
    const long long n = in.u16();
    return n >= 2 ? n - 2 : -1;
  }
  // Here the length word does not count itself.
  if ((op >= 0x24 && op <= 0x2F) || (op >= 0x92 && op <= 0x97) || (op >= 0x9C && op <= 0x9F) ||
      (op >= 0xA2 && op <= 0xAF))
    return in.u16();
  if (op >= 0xB0 && op <= 0xCF) return 0;
  if ((op >= 0xD0 && op <= 0xFE) || op >= 0x8100) return static_cast<long long>(in.u32());
  if (op >= 0x8000) return 0;
  // The high byte is the number of data words: 0x0300 is followed by 6 bytes.
  if (op >= 0x0100) return (op >> 8) * 2;
  return -1;
}

}  // namespace

PictResult drawPict(const uint8_t* data, size_t size, PictCanvas* canvas, long long maxPixels) {
  PictReader in(data, size);
  in.u16();  // the size field: not to be trusted in files above 32 KB
  const PictRect frame = readRect(in);
  if (in.failed()) return PictResult::Malformed;
  if (frame.width() <= 0 || frame.height() <= 0) return PictResult::EmptyFrame;
  // Checked before the canvas is touched, so a refused frame allocates nothing.
  if (static_cast<long long>(frame.width()) * frame.height() > maxPixels) return PictResult::Malformed;
  canvas->width = frame.width();
  canvas->height = frame.height();
  canvas->argb.assign(static_cast<size_t>(canvas->width) * canvas->height * 4, 0xFF);
  for (size_t k = 0; k < canvas->argb.size(); k += 4) canvas->argb[k] = 0;  // white, alpha 0

  bool version2 = false;
  for (;;) {
    // Version 2 opcodes are words at even offsets; data ending at offset 37 is followed by a pad
    // byte and the next opcode at 38.
    if (version2) in.align();
    const unsigned op = version2 ? in.u16() : in.u8();
    if (in.failed()) return PictResult::Malformed;
    if (op == 0xFF) break;
    // The walk starts with one-byte opcodes, so the version 2 opening 00 11 02 FF reads as an
    // opcode without data, the version opcode, the version, and a last byte dropped here. Word
    // opcodes begin after it.
    if (op == 0x11) {
      const unsigned v = in.u8();
      version2 = v == 0x02;
      if (version2) in.u8();
      continue;
    }
    if (op == 0x90 || op == 0x91 || op == 0x98 || op == 0x99 || op == 0x9A || op == 0x9B) {
      if (!drawBits(in, op, frame, canvas)) return PictResult::Malformed;
      continue;
    }
    const long long n = operandLength(in, op, version2);
    // A length that cannot be told ends the walk, as the next opcode could not be found. A failed
    // length read ends it too, because skip then answers false.
    if (n < 0 || !in.skip(static_cast<size_t>(n))) return PictResult::Malformed;
  }
  return PictResult::Drawn;
}
