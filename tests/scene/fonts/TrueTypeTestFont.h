#pragma once

// Small TrueType fonts and collections made in the tests, and helpers to
// find and damage the tables of real ones.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {

struct TestPoint {
  int x, y;
  bool on;
};

struct TestComponent {
  int glyph;
  bool xy = true;  // arguments are offsets, else point numbers
  int arg1 = 0, arg2 = 0;
  std::vector<int> scale;     // 2.14 values: none, one (uniform), two (x, y) or four
  bool useMyMetrics = false;  // the composite takes this component's metrics
};

struct TestGlyph {
  std::vector<std::vector<TestPoint>> contours;
  std::vector<TestComponent> components;
  int advance = 500;
  int lsb = 0;
};

// A character-map subtable as given, with its platform and encoding.
struct RawSubtable {
  int platform = 3, encoding = 10;
  std::vector<uint8_t> bytes;
};

struct TrueTypeTestFont {
  int unitsPerEm = 1000;
  std::string fullName = "Hvn Sans";
  std::vector<TestGlyph> glyphs;              // glyph 0 first
  std::vector<std::pair<int, int>> unicode;   // (code, glyph): a Windows Unicode format-4 subtable, listed first
  std::vector<std::pair<int, int>> macRoman;  // (code, glyph): a Macintosh Roman format-0 subtable
  std::vector<RawSubtable> leading;           // listed before the two above

  std::vector<uint8_t> build() const;
};

// The fonts side by side in one 'ttcf' collection, their tables moved.
std::vector<uint8_t> makeCollection(const std::vector<std::vector<uint8_t>>& fonts);

struct SfntTable {
  size_t record = 0;  // where its directory record starts
  uint32_t offset = 0;
  uint32_t length = 0;
};
bool findTable(const std::vector<uint8_t>& font, const char* tag, SfntTable* table);

uint32_t get32(const std::vector<uint8_t>& b, size_t at);
uint16_t get16(const std::vector<uint8_t>& b, size_t at);
void set16(std::vector<uint8_t>& b, size_t at, uint32_t v);
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v);

std::vector<uint8_t> readBytes(const std::string& path);
// Writes into the test scratch folder; answers the path.
std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace fonttest
