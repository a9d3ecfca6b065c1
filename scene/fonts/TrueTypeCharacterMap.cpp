// The 'cmap' table: from character codes to glyph indices.
#include <algorithm>

#include "platform/fonts/MacRoman.h"
#include "scene/fonts/TrueTypeFontParser.h"

namespace halvoren {

namespace {

const char* const sCharacterMapNames[] = {
    "Apple Standard", "Invalid (1)", "High-byte", "Invalid (3)", "Microsoft Standard", "Invalid (5)", "Trimmed",
};

}  // namespace

int TrueTypeFontParser::SegmentMap::lookup(uint32_t code, bool* stop) const {
  // The first segment whose end reaches the code: `reach` holds the
  // running maximum of the ends, so it is found by bisection even when a
  // damaged font lists its segments out of order.
  return lookupIn(size_t(std::lower_bound(reach.begin(), reach.end(), code) - reach.begin()), code, stop);
}

int TrueTypeFontParser::SegmentMap::lookupIn(size_t seg, uint32_t code, bool* stop) const {
  *stop = false;
  if (seg >= reach.size()) {
    *stop = true;
    return 0;
  }
  if (ends[seg] == 0xFFFF) {
    *stop = true;
    return 0;
  }
  if (code < starts[seg]) return 0;
  if (rangeOffsets[seg] == 0) return int((deltas[seg] + code) & 0xFFFF);
  const int64_t index = rangeOffsets[seg] / 2 + int64_t(code - starts[seg]) + int64_t(seg) - int64_t(ends.size());
  if (index < 0 || index >= int64_t(glyphIds.size())) return 0;
  const int entry = glyphIds[size_t(index)];
  return entry ? int((entry + deltas[seg]) & 0xFFFF) : 0;
}

bool TrueTypeFontParser::read_character_map(FontStream& s, const DirEntry* e) {
  if (!tableFits(s, e, 4, "cmap")) return false;
  const size_t start = e->offset, tableEnd = size_t(e->offset) + e->length;
  s.skip(2);
  const int records = s.u16();
  if (uint64_t(records) * 8 > tableEnd - s.tellg()) {
    damaged("cmap");
    return false;
  }
  characterMap.count = 0;
  bool usedMacRoman = false, used = false, damagedSeen = false;
  SegmentMap unicode;
  for (int r = 0; r < records; ++r) {
    const int platform = s.u16(), encoding = s.u16();
    const uint32_t offset = s.u32();
    const size_t back = s.tellg();
    // A subtable this reader cannot use, or one that does not fit, is passed
    // over: a usable one may follow (fonts often list a format-12 table
    // before their Windows format-4 one).
    if (uint64_t(offset) + 6 > e->length) {
      damagedSeen = true;
      continue;
    }
    s.seekg(start + offset);
    const int format = s.u16(), length = s.u16();
    s.skip(2);  // language
    // A subtable ends at its length, and never past its table.
    const size_t end = std::min<uint64_t>(uint64_t(start) + offset + length, tableEnd);
    bool stop = false;
    if (format > 6)
      log("  format %d: Unknown Character Map!\n", format);
    else if (format == 0 || format == 4 || format == 6 || r == 0)
      log("  format %d: %s Character Map\n", format, sCharacterMapNames[format]);
    switch (format) {
      case 0:
        if (s.tellg() + 256 > end) {
          damagedSeen = true;
          break;
        }
        used = true;
        usedMacRoman |= platform == 1 && encoding == 0;
        for (int c = 0; c < 256; ++c) {
          const int g = s.u8();
          if (c < characterMap.count)
            characterMap[c] = g;
          else
            characterMap.add(g);
        }
        break;
      case 2:
        if (r != 0) break;
        used = true;
        usedMacRoman |= platform == 1 && encoding == 0;
        read_high_byte_character_map(s, end);
        stop = true;
        break;
      case 4: {
        SegmentMap map;
        if (!read_microsoft_standard_character_map(s, end, map)) {
          damagedSeen = true;
          break;
        }
        used = true;
        usedMacRoman |= platform == 1 && encoding == 0;
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) unicode = std::move(map);
        break;
      }
      case 6:
        if (!read_trimmed_character_map(s, end)) {
          damagedSeen = true;
          break;
        }
        used = true;
        usedMacRoman |= platform == 1 && encoding == 0;
        stop = true;
        break;
      default: break;
    }
    s.seekg(back);
    if (stop) break;
  }
  // Damage that left nothing to map is the table's; an unknown format alone
  // leaves the font without glyphs for the text.
  if (!used && damagedSeen) {
    damaged("cmap");
    return false;
  }
  if (!usedMacRoman && !unicode.ends.empty()) mapRomanThroughUnicode(unicode);
  return true;
}

void TrueTypeFontParser::read_high_byte_character_map(FontStream& s, size_t end) {
  const size_t begin = s.tellg() - 6;
  if (begin + 518 > end) return;
  int keys[256];
  int highest = 0;
  for (int& k : keys) {
    k = s.u16() / 8;
    highest = std::max(highest, k);
  }
  s.skip(uint64_t(highest + 1) * 8);  // the sub-headers' values are not applied
  const int64_t arrayCount = (int64_t(end) - int64_t(s.tellg())) / 2;
  const int limit = std::min(256, glyphCount);
  for (int c = 0; c < limit; ++c) {
    int g = 0;
    if (keys[c] == 0 && c < arrayCount) {
      const size_t back = s.tellg();
      s.skip(uint64_t(c) * 2);
      g = s.u16();
      s.seekg(back);
    }
    characterMap.add(g);
  }
}

bool TrueTypeFontParser::read_microsoft_standard_character_map(FontStream& s, size_t end, SegmentMap& map) {
  const int segments = s.u16() / 2;
  s.skip(6);
  if (s.tellg() + uint64_t(segments) * 8 + 2 > end) return false;
  map.ends.resize(size_t(segments));
  map.starts.resize(size_t(segments));
  map.deltas.resize(size_t(segments));
  map.rangeOffsets.resize(size_t(segments));
  map.reach.resize(size_t(segments));
  uint16_t reach = 0;
  for (int i = 0; i < segments; ++i) {
    map.ends[size_t(i)] = s.u16();
    reach = std::max(reach, map.ends[size_t(i)]);
    map.reach[size_t(i)] = reach;
  }
  s.skip(2);
  for (uint16_t& v : map.starts) v = s.u16();
  for (int16_t& v : map.deltas) v = s.s16();
  for (uint16_t& v : map.rangeOffsets) v = s.u16();
  const size_t ids = s.tellg() < end ? (end - s.tellg()) / 2 : 0;
  map.glyphIds.resize(ids);
  for (uint16_t& v : map.glyphIds) v = s.u16();
  // Codes of the text go up to 255 without a character list; with one,
  // mapping beyond its highest code would be cut away again.
  int limit = 255;
  if (font.fHasCharList) {
    limit = 0;
    for (int i = 0; i < font.fChars.count; ++i) limit = std::max(limit, int(font.fChars[i]));
    limit = std::min(limit, 65534);
  }
  const int initial = characterMap.count;
  // Room for every code at once.
  if (limit >= characterMap.count) characterMap.resize(limit + 1);
  // The codes rise, and so does their segment: it is stepped to, not
  // sought, and the codes it reaches are mapped together, as lookupIn maps
  // them one by one (the walk stops at the closing segment or past the last).
  size_t seg = 0;
  for (int code = 0; code <= limit;) {
    while (seg < map.reach.size() && map.reach[seg] < uint32_t(code)) ++seg;
    if (seg >= map.reach.size() || map.ends[seg] == 0xFFFF) break;
    const int top = std::min(int(map.reach[seg]), limit);
    const int from = std::max(code, initial);
    code = top + 1;
    if (from > top) continue;
    characterMap.resize(std::max(characterMap.capacity, top + 1));
    int32_t* const out = characterMap.data + characterMap.count;
    const int start = map.starts[seg];
    const int delta = map.deltas[seg];
    if (map.rangeOffsets[seg] == 0) {
      for (int c = from; c <= top; ++c) out[c - from] = c < start ? 0 : int((delta + c) & 0xFFFF);
    } else {
      for (int c = from; c <= top; ++c) {
        bool stop;
        out[c - from] = c < start ? 0 : map.lookupIn(seg, uint32_t(c), &stop);
      }
    }
    characterMap.count += top - from + 1;
  }
  return true;
}

bool TrueTypeFontParser::read_trimmed_character_map(FontStream& s, size_t end) {
  const int first = s.u16(), count = s.u16();
  // A count that runs past the subtable marks it damaged: it maps nothing.
  if (s.tellg() + uint64_t(count) * 2 > end) return false;
  while (characterMap.count < first) characterMap.add(0);
  for (int i = 0; i < count; ++i) {
    const int g = s.u16();
    const int code = first + i;
    if (code < characterMap.count)
      characterMap[code] = g;
    else
      characterMap.add(g);
  }
  return true;
}

// Text codes are Mac OS Roman. A font without a Macintosh Roman subtable
// is looked up through the Unicode values of codes 128 to 255, which would
// otherwise land on control characters and show the missing glyph (and of
// the lower codes that its own walk left out).
void TrueTypeFontParser::mapRomanThroughUnicode(const SegmentMap& unicode) {
  const int mapped = characterMap.count;
  while (characterMap.count < 256) characterMap.add(0);
  for (int code = std::min(mapped, 128); code < 256; ++code) {
    bool stop;
    const int g = unicode.lookup(platform::MacRoman::toUnicode(uint8_t(code)), &stop);
    characterMap[code] = stop ? 0 : g;
  }
}

void TrueTypeFontParser::reduce_character_map() {
  qrArrayClass<int32_t> reduced;
  reduced.step = 10;
  for (int i = 0; i < font.fChars.count; ++i) {
    const int code = font.fChars[i];
    reduced.add(code < characterMap.count ? characterMap[code] : 0);
  }
  characterMap = reduced;
}

}  // namespace halvoren
