/*
 * Builds small TrueType fonts and collections in memory, so that tests can choose the outlines,
 * metrics and character maps themselves. TrueTypeTestFont::build writes the tables through the
 * big-endian writer Bytes, and sfnt puts the table directory in front of them. makeCollection and
 * findTable read finished fonts back with the get and set helpers, which also let a test change
 * single fields. Checksums and binary-search fields are left zero, so the fonts suit readers that
 * do not check them.
 */
#include "tests/scene/fonts/TrueTypeTestFont.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace fonttest {

namespace {

// The writers return the object itself, so a chain of calls reads like the field list of a table.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(int v) {
    b.push_back(uint8_t(v));
    return *this;
  }
  // Negative numbers come out as two's complement: -100 becomes FF 9C.
  Bytes& u16(int v) { return u8(v >> 8).u8(v); }
  Bytes& u32(uint32_t v) { return u16(int(v >> 16)).u16(int(v & 0xFFFF)); }
  Bytes& tag(const char* t) {
    b.insert(b.end(), t, t + 4);
    return *this;
  }
  Bytes& append(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

// Components take precedence over contours. A glyph with neither gives no bytes, which TrueType
// reads as a glyph without an outline.
std::vector<uint8_t> glyphData(const TestGlyph& g) {
  Bytes d;
  if (!g.components.empty()) {
    // A contour count of -1 marks a composite glyph; its bounding box is left zero.
    d.u16(0xFFFF).u16(0).u16(0).u16(0).u16(0);
    for (size_t i = 0; i < g.components.size(); ++i) {
      const TestComponent& c = g.components[i];
      // 1 means 16-bit arguments, 2 that they are offsets, 32 that another component follows. The
      // first of two unscaled offset components gets 35, the last 3.
      int flags = 1 | (c.xy ? 2 : 0) | (i + 1 < g.components.size() ? 32 : 0);
      // The flag tells a reader how many scale values follow: one for both axes, two for x and y,
      // four for a full matrix.
      flags |= c.scale.size() == 1 ? 8 : c.scale.size() == 2 ? 64 : c.scale.size() == 4 ? 128 : 0;
      if (c.useMyMetrics) flags |= 0x200;
      d.u16(flags).u16(c.glyph).u16(c.arg1).u16(c.arg2);
      for (int v : c.scale) d.u16(v);
    }
    return d.b;
  }
  if (g.contours.empty()) return {};
  int xMin = 1 << 30, yMin = 1 << 30, xMax = -(1 << 30), yMax = -(1 << 30);
  for (const auto& contour : g.contours)
    for (const TestPoint& p : contour) {
      xMin = std::min(xMin, p.x);
      xMax = std::max(xMax, p.x);
      yMin = std::min(yMin, p.y);
      yMax = std::max(yMax, p.y);
    }
  d.u16(int(g.contours.size())).u16(xMin).u16(yMin).u16(xMax).u16(yMax);
  int end = -1;
  // TrueType stores the index of a contour's last point, hence the start at -1: contours of 4 and
  // 3 points give 3 and 6.
  for (const auto& contour : g.contours) d.u16(end += int(contour.size()));
  d.u16(0);  // no instructions
  // With just the on-curve bit used, the short and repeat forms are off, so the coordinates below
  // must be 16-bit differences.
  for (const auto& contour : g.contours)
    for (const TestPoint& p : contour) d.u8(p.on ? 1 : 0);
  // All x differences come before all y differences, and last carries over from one contour to the
  // next. The x values 50, 150, 150 are stored as 50, 100, 0.
  for (int axis = 0; axis < 2; ++axis) {
    int last = 0;
    for (const auto& contour : g.contours)
      for (const TestPoint& p : contour) {
        const int v = axis == 0 ? p.x : p.y;
        d.u16(v - last);
        last = v;
      }
  }
  return d.b;
}

// The map iterates in tag order, which is the order a table directory must have.
std::vector<uint8_t> sfnt(const std::map<std::string, std::vector<uint8_t>>& tables) {
  Bytes out;
  out.u32(0x00010000).u16(int(tables.size())).u16(0).u16(0).u16(0);
  uint32_t offset = uint32_t(12 + 16 * tables.size());
  std::vector<uint8_t> body;
  for (const auto& [tag, data] : tables) {
    // The offset is taken before the data is added, and the length leaves out the padding that
    // keeps tables on four-byte bounds.
    out.tag(tag.c_str()).u32(0).u32(offset + uint32_t(body.size())).u32(uint32_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    while (body.size() % 4) body.push_back(0);
  }
  return out.append(body).b;
}

}  // namespace

std::vector<uint8_t> TrueTypeTestFont::build() const {
  std::map<std::string, std::vector<uint8_t>> tables;
  Bytes glyf, loca;
  for (const TestGlyph& g : glyphs) {
    // loca holds the start of each glyph, and the extra entry after the loop closes the last one.
    // Two equal entries mean an empty glyph.
    loca.u32(uint32_t(glyf.b.size()));
    glyf.append(glyphData(g));
    while (glyf.b.size() % 4) glyf.u8(0);
  }
  loca.u32(uint32_t(glyf.b.size()));
  tables["glyf"] = glyf.b;
  tables["loca"] = loca.b;
  Bytes head;
  head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0).u16(unitsPerEm);
  head.u32(0).u32(0).u32(0).u32(0);
  // The 1 near the end declares 32-bit loca entries and must match the u32 calls above.
  head.u16(-100).u16(-300).u16(1100).u16(1000).u16(0).u16(8).u16(2).u16(1).u16(0);
  tables["head"] = head.b;
  Bytes hhea;
  hhea.u32(0x00010000).u16(800).u16(-200).u16(0).u16(1000).u16(0).u16(0).u16(1000).u16(1).u16(0).u16(0);
  // The last field counts the full entries in hmtx, here one for each glyph.
  hhea.u16(0).u16(0).u16(0).u16(0).u16(0).u16(int(glyphs.size()));
  tables["hhea"] = hhea.b;
  Bytes maxp;
  maxp.u32(0x00005000).u16(int(glyphs.size()));
  tables["maxp"] = maxp.b;
  Bytes hmtx;
  for (const TestGlyph& g : glyphs) hmtx.u16(g.advance).u16(g.lsb);
  tables["hmtx"] = hmtx.b;
  // The full name, UTF-16 big-endian, for the Windows English record.
  Bytes name;
  // The text starts at 18, after 6 bytes of header and one 12-byte record.
  name.u16(0).u16(1).u16(6 + 12).u16(3).u16(1).u16(0x409).u16(4).u16(int(fullName.size() * 2)).u16(0);
  for (char c : fullName) name.u16(uint8_t(c));
  tables["name"] = name.b;
  Bytes cmap;
  const int records = int(leading.size()) + (unicode.empty() ? 0 : 1) + (macRoman.empty() ? 0 : 1);
  cmap.u16(0).u16(records);
  Bytes subtables;
  // Offsets count from the start of cmap, so the number of records must be known first: with two,
  // the subtables begin at 4 + 16 = 20.
  const uint32_t first = uint32_t(4 + 8 * records);
  for (const RawSubtable& raw : leading) {
    cmap.u16(raw.platform).u16(raw.encoding).u32(first + uint32_t(subtables.b.size()));
    subtables.append(raw.bytes);
  }
  if (!unicode.empty()) {
    std::vector<std::pair<int, int>> map = unicode;
    // Format 4 requires its segments in ascending order of end code.
    std::sort(map.begin(), map.end());
    // One segment for each mapping, plus the closing 0xFFFF segment the format demands.
    const int segments = int(map.size()) + 1;
    Bytes s;
    s.u16(4).u16(16 + 8 * segments).u16(0).u16(segments * 2).u16(0).u16(0).u16(0);
    for (const auto& m : map) s.u16(m.first);
    s.u16(0xFFFF).u16(0);
    for (const auto& m : map) s.u16(m.first);
    s.u16(0xFFFF);
    // The glyph is the code plus this delta, modulo 65536: code 65 to glyph 3 stores -62.
    for (const auto& m : map) s.u16(m.second - m.first);
    // 0xFFFF + 1 wraps to glyph 0.
    s.u16(1);
    for (int i = 0; i < segments; ++i) s.u16(0);
    cmap.u16(3).u16(1).u32(first + uint32_t(subtables.b.size()));
    subtables.append(s.b);
  }
  if (!macRoman.empty()) {
    Bytes s;
    s.u16(0).u16(262).u16(0);
    std::vector<uint8_t> ids(256, 0);
    // Codes not listed stay at glyph 0. Format 0 has one byte for a glyph, so ids must stay below
    // 256.
    for (const auto& m : macRoman) ids[size_t(m.first)] = uint8_t(m.second);
    s.append(ids);
    cmap.u16(1).u16(0).u32(first + uint32_t(subtables.b.size()));
    subtables.append(s.b);
  }
  cmap.append(subtables.b);
  tables["cmap"] = cmap.b;
  return sfnt(tables);
}

// Puts all directories first and the tables after them. Tables are copied for each font, not
// shared.
std::vector<uint8_t> makeCollection(const std::vector<std::vector<uint8_t>>& fonts) {
  Bytes out;
  out.tag("ttcf").u32(0x00010000).u32(uint32_t(fonts.size()));
  size_t directories = 12 + 4 * fonts.size();
  std::vector<size_t> faceOffsets;
  for (const auto& f : fonts) {
    faceOffsets.push_back(directories);
    // After this loop, directories is the offset where table data begins.
    directories += 12 + 16 * size_t(get16(f, 4));
  }
  for (size_t o : faceOffsets) out.u32(uint32_t(o));
  std::vector<uint8_t> body;
  for (const auto& f : fonts) {
    const int tables = get16(f, 4);
    out.append(std::vector<uint8_t>(f.begin(), f.begin() + 12));
    for (int t = 0; t < tables; ++t) {
      const size_t rec = 12 + 16 * size_t(t);
      const uint32_t offset = get32(f, rec + 8), length = get32(f, rec + 12);
      std::vector<uint8_t> record(f.begin() + long(rec), f.begin() + long(rec) + 16);
      // Table offsets count from the start of the file, so they must be rewritten for the new
      // position.
      set32(record, 8, uint32_t(directories + body.size()));
      out.append(record);
      body.insert(body.end(), f.begin() + offset, f.begin() + offset + length);
      while (body.size() % 4) body.push_back(0);
    }
  }
  return out.append(body).b;
}

// Also returns where the directory record lies, so a test can alter the entry itself. When the tag
// is absent, table stays as it was.
bool findTable(const std::vector<uint8_t>& font, const char* tag, SfntTable* table) {
  const int tables = get16(font, 4);
  for (int t = 0; t < tables; ++t) {
    const size_t rec = 12 + 16 * size_t(t);
    if (std::memcmp(font.data() + rec, tag, 4) == 0) {
      table->record = rec;
      table->offset = get32(font, rec + 8);
      table->length = get32(font, rec + 12);
      return true;
    }
  }
  return false;
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return (uint32_t(get16(b, at)) << 16) | get16(b, at + 2); }
uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }
// Overwrites in place and never grows the vector, so both bytes must already exist.
void set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  set16(b, at, v >> 16);
  set16(b, at + 2, v & 0xFFFF);
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

}  // namespace fonttest
