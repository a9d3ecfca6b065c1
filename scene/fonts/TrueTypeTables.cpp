// The fixed-layout tables of a TrueType font: names, profile, header,
// horizontal header, glyph locations and horizontal metrics.
#include "scene/fonts/TrueTypeFontParser.h"

namespace halvoren {

bool TrueTypeFontParser::read_font_name(FontStream& s, const DirEntry* e) {
  if (!tableFits(s, e, 6, "name")) return false;
  // The names go only to the trace.
  if (!Font::LogMessagesEnabled()) return true;
  const size_t start = e->offset, end = size_t(e->offset) + e->length;
  s.skip(2);
  const int count = s.u16();
  const int storage = s.u16();
  for (int i = 0; i < count; ++i) {
    if (s.tellg() + 12 > end) break;
    const int platform = s.u16();
    s.skip(4);
    s.skip(2);
    const int length = s.u16(), offset = s.u16();
    if (platform >= 4 || length > 2048) continue;
    const uint64_t at = uint64_t(start) + storage + offset;
    if (at + length > end) continue;
    const size_t back = s.tellg();
    s.seekg(at);
    log("  %s\n", read_string(s, platform == 3 || platform == 0, length).c_str());
    s.seekg(back);
  }
  return true;
}

bool TrueTypeFontParser::read_max_profile(FontStream& s, const DirEntry* e) {
  if (!tableFits(s, e, 6, "maxp")) return false;
  s.skip(4);
  glyphCount = s.u16();
  log("  num glyphs: %d\n", glyphCount);
  return true;
}

bool TrueTypeFontParser::read_font_header(FontStream& s, const DirEntry* e) {
  if (!tableFits(s, e, 52, "head")) return false;
  s.skip(18);
  const int16_t unitsPerEm = s.s16();
  log("  units per em: %hd\n", unitsPerEm);
  if (unitsPerEm <= 0) {
    error("TrueType font has an invalid number of units per em.");
    return false;
  }
  font.fUnitsPerEm = unitsPerEm;
  s.skip(16);
  font.fXMin = s.s16();
  font.fYMin = s.s16();
  font.fXMax = s.s16();
  font.fYMax = s.s16();
  log("  x min: %hd\n", int16_t(font.fXMin));
  log("  y min: %hd\n", int16_t(font.fYMin));
  log("  x max: %hd\n", int16_t(font.fXMax));
  log("  y max: %hd\n", int16_t(font.fYMax));
  s.skip(6);
  longOffsets = s.s16() != 0;
  log("  location table format: %d\n", longOffsets ? 1 : 0);
  return true;
}

bool TrueTypeFontParser::read_horiz_header(FontStream& s, const DirEntry* e) {
  if (!tableFits(s, e, 36, "hhea")) return false;
  s.skip(4);
  static const char* const kLines[] = {"  ascender:  %hd\n",
                                       "  descender: %hd\n",
                                       "  line gap:  %hd\n",
                                       "  advance width max: %hd\n",
                                       "  min left sidebearing:  %hd\n",
                                       "  min right sidebearing: %hd\n",
                                       "  max x extent: %hd\n"};
  for (const char* line : kLines) {
    const int16_t v = s.s16();
    log(line, v);
  }
  s.skip(16);
  metricCount = s.u16();
  log("  num horizontal metrics: %d\n", metricCount);
  return true;
}

bool TrueTypeFontParser::read_location_index(FontStream& s, const DirEntry* e) {
  if (!tableFits(s, e, 0, "loca")) return false;
  const int width = longOffsets ? 4 : 2;
  log("  num location table entries: %d (should equal: %d + 1)\n", int(e->length / width), glyphCount);
  if (uint64_t(glyphCount + 1) * width > e->length) {
    damaged("loca");
    return false;
  }
  // Every offset lies in the table (checked above, the table in the data):
  // they are read straight from the bytes, each glyph's when it is read.
  locations = s.at(s.tellg());
  locationCount = glyphCount;
  s.skip(uint64_t(glyphCount + 1) * width);
  // A font without a single glyph outline (no glyphs at all, or every
  // location empty) has nothing to show for any text.
  bool anyGlyph = false;
  for (int i = 0; i < locationCount && !anyGlyph; ++i) anyGlyph = location(i).length > 0;
  if (!anyGlyph) {
    error("TrueType font holds no glyphs.");
    return false;
  }
  return true;
}

TrueTypeFontParser::LocationTableEntry TrueTypeFontParser::location(int glyphIndex) const {
  const int width = longOffsets ? 4 : 2;
  auto offsetAt = [&](int i) -> int64_t {
    const uint8_t* at = locations + size_t(i) * size_t(width);
    return longOffsets ? (int64_t(at[0]) << 24) | (at[1] << 16) | (at[2] << 8) | at[3]
                       : int64_t((at[0] << 8) | at[1]) * 2;
  };
  const int64_t previous = offsetAt(glyphIndex), offset = offsetAt(glyphIndex + 1);
  LocationTableEntry entry;
  // Offsets past 2 GB cannot lie inside a font we read; they make the
  // glyph empty instead of wrapping.
  entry.offset = previous > INT32_MAX ? 0 : int32_t(previous);
  const int64_t length = offset - previous;
  entry.length = previous > INT32_MAX || length > INT32_MAX ? 0 : int32_t(length < 0 ? -1 : length);
  return entry;
}

void TrueTypeFontParser::read_side_bearings(FontStream& s, const DirEntry* e) {
  metrics = nullptr;
  metricPairs = 0;
  if (!e || glyphCount <= 0) return;
  const int pairs = metricCount < glyphCount ? metricCount : glyphCount;
  const uint64_t needed = uint64_t(pairs) * 4 + uint64_t(glyphCount - pairs) * 2;
  if (needed > e->length || uint64_t(e->offset) + e->length > s.size() || !s.seekg(e->offset)) return;
  need(e->offset, uint64_t(e->offset) + e->length);
  // The metrics lie in the table (checked above): read straight from the bytes.
  metrics = s.at(s.tellg());
  metricPairs = pairs;
  if (Font::LogMessagesEnabled())
    for (int i = 0; i < glyphCount; ++i)
      log(i < pairs ? "  %3d: width: %5d, lsb: %5d\n" : "- %3d: width: %5d, lsb: %5d\n", i, advanceOf(i),
          sideBearing(i));
  s.skip(needed);
}

int32_t TrueTypeFontParser::sideBearing(int glyphIndex) const {
  if (!metrics || glyphIndex < 0 || glyphIndex >= glyphCount) return 0;
  // The pairs, then a bearing alone for each glyph after them.
  const uint8_t* at = glyphIndex < metricPairs
                          ? metrics + 4 * size_t(glyphIndex) + 2
                          : metrics + 4 * size_t(metricPairs) + 2 * size_t(glyphIndex - metricPairs);
  return int16_t((at[0] << 8) | at[1]);
}

int32_t TrueTypeFontParser::advanceOf(int glyphIndex) const {
  // Glyphs after the pairs take the last pair's advance.
  if (metricPairs == 0) return 0;
  const uint8_t* at = metrics + 4 * size_t(glyphIndex < metricPairs ? glyphIndex : metricPairs - 1);
  return (at[0] << 8) | at[1];
}

bool TrueTypeFontParser::read_horiz_metrics(FontStream& s, const DirEntry* e) {
  // Outlines made as their glyphs were read took their metrics then.
  if (font.GlyphCount() == 0 || glyphCount == 0) return true;
  if (!tableFits(s, e, 0, "hmtx")) return false;
  const int pairs = metricCount < glyphCount ? metricCount : glyphCount;
  const uint64_t needed = uint64_t(pairs) * 4 + uint64_t(glyphCount - pairs) * 2;
  if (needed > e->length) {
    damaged("hmtx");
    return false;
  }
  // Read before the glyphs; the checks above are the ones that reading made.
  if (!metrics) {
    damaged("hmtx");
    return false;
  }
  // Every slot gets the metrics of its glyph, also when several codes
  // share one glyph: no character may lose its width.
  const int slots = font.GlyphCount() < characterMap.count ? font.GlyphCount() : characterMap.count;
  for (int slot = 0; slot < slots; ++slot) {
    const int g = glyphOfSlot(slot);
    Font::Glyph& glyph = font.GetIndexedGlyph(slot);
    glyph.advance = advanceOf(g);
    glyph.leftSidebearing = sideBearing(g);
  }
  Font::Glyph* space = font.GetCharacterGlyph(32);
  Font::Glyph* ret = font.GetCharacterGlyph(13);
  if (space && ret && space->advance == 0) space->advance = ret->advance;
  return true;
}

}  // namespace halvoren
