#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/qrArrayClass.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/FontParser.h"
#include "scene/fonts/FontStream.h"
#include "scene/fonts/TrueTypeFilePieces.h"

namespace halvoren {

// Fills a TrueType font (type 1) with the glyphs of the characters it was
// made for: from an 'sfnt' resource of a suitcase, a .ttf file, or one face
// of a .ttc collection. Every offset, length and count of the file is
// checked against the data; a damaged font fails with a message.
class TrueTypeFontParser : public Font::Parser {
 public:
  struct DirEntry {
    char tag[5] = {};
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  struct LocationTableEntry {
    int32_t offset = 0;
    int32_t length = 0;
  };
  // One component of a composite glyph.
  struct SubGlyph {
    int32_t index = -1;
    int32_t flags = 0;
    int32_t arg1 = 0, arg2 = 0;
    int32_t a = 0x10000, b = 0, c = 0, d = 0x10000;  // 16.16
  };
  // A format-4 subtable kept for lookups by Unicode value.
  struct SegmentMap {
    std::vector<uint16_t> ends, starts, rangeOffsets, glyphIds, reach;
    std::vector<int16_t> deltas;
    // The glyph of a code; stop is set when the walk of codes ends here.
    int lookup(uint32_t code, bool* stop) const;
    // The same, given the first segment whose reach is the code or more
    // (reach.size() when none): a walk of rising codes steps to it.
    int lookupIn(size_t seg, uint32_t code, bool* stop) const;
  };

  TrueTypeFontParser(Font& font, int fontID, long familyID);
  void Parse(const std::string& path, FSSpec* file, bool quick) override;

  // The 'sfnt' resource of the named font (a length-prefixed name) in a
  // suitcase; false when the file holds none.
  static bool GetSFNTFontResource(FSSpec* file, const unsigned char* name, std::vector<uint8_t>& sfnt);

  void parse_truetype_stream(FontStream& s, bool unused = false);
  int GetMapIndex(int glyphIndex) const;
  // Point n of the glyph's curves first up to end (not included).
  static Font::Glyph::GlyphPoint _locate_point(const Font::Glyph& glyph, int first, int end, int n);
  static std::string read_tag(FontStream& s);
  static std::string read_string(FontStream& s, bool twoByte, int length);

  // Deepest nesting of composite glyphs, and the most points one font may
  // gather, so that composites naming each other cannot run away.
  static constexpr int kMaxCompositeDepth = 16;
  static constexpr int64_t kMaxFontPoints = 4000000;
  static constexpr int64_t kMaxGlyphReads = 1000000;

  int32_t glyphCount = 0;
  int32_t metricCount = 0;
  int32_t longOffsets = 1;
  qrArrayClass<int32_t> characterMap;

 private:
  bool parse_truetype_collection_stream(FontStream& s);
  const DirEntry* find_table(const char* tag) const;
  // Loaded tells whether the table's bytes are wanted at once (see pieces).
  bool tableFits(FontStream& s, const DirEntry* e, uint32_t minimum, const char* tag, bool loaded = true);
  // A .ttf file read in pieces as the stream over it reaches them.
  void parseInPieces(const platform::FontFileReader& file);
  void need(uint64_t from, uint64_t to, bool ahead = false);
  void damaged(const char* tag);
  bool read_font_name(FontStream& s, const DirEntry* e);
  bool read_max_profile(FontStream& s, const DirEntry* e);
  bool read_character_map(FontStream& s, const DirEntry* e);
  void read_high_byte_character_map(FontStream& s, size_t end);
  // False, mapping nothing, when the segments do not fit the subtable.
  bool read_microsoft_standard_character_map(FontStream& s, size_t end, SegmentMap& map);
  // False, mapping nothing, when the subtable is damaged.
  bool read_trimmed_character_map(FontStream& s, size_t end);
  void mapRomanThroughUnicode(const SegmentMap& unicode);
  void reduce_character_map();
  bool read_font_header(FontStream& s, const DirEntry* e);
  bool read_horiz_header(FontStream& s, const DirEntry* e);
  bool read_location_index(FontStream& s, const DirEntry* e);
  bool read_glyphs(FontStream& s, const DirEntry* e);
  bool read_horiz_metrics(FontStream& s, const DirEntry* e);
  // *origin gets the glyph's origin in its own coordinates (the phantom
  // point left of the outline by the left side bearing).
  bool read_a_glyph(FontStream& s, const DirEntry& glyf, int glyphIndex, Font::Glyph& glyph, int depth,
                    int32_t* origin);
  bool read_simple_glyph(FontStream& s, size_t end, int glyphIndex, Font::Glyph& glyph, int contourCount);
  bool read_composite_glyph(FontStream& s, size_t end, const DirEntry& glyf, int glyphIndex, Font::Glyph& glyph,
                            int depth, int32_t* origin);
  // A glyph's place in 'glyf' as 'loca' gives it, read from the table's
  // bytes when the glyph is wanted (glyphIndex within locationCount).
  LocationTableEntry location(int glyphIndex) const;
  // The advances and left side bearings of 'hmtx', read once before the
  // glyphs (which are placed by their bearings); none when the table is
  // missing or damaged (read_horiz_metrics then says so).
  void read_side_bearings(FontStream& s, const DirEntry* e);
  int32_t sideBearing(int glyphIndex) const;
  // The advance of a glyph within glyphCount, the metrics read.
  int32_t advanceOf(int glyphIndex) const;
  int codeOfSlot(int slot) const;
  // The glyph of a slot, within the font's glyphs.
  int glyphOfSlot(int slot) const;
  // Glyphs the font holds, or held before their outlines were made.
  int glyphsHeld() const { return font.GlyphCount() + glyphsMade; }
  // The advance of each slot's glyph as the metrics give it ('hmtx' read
  // whole): a space without one takes the carriage return's.
  void slotMetrics(int slot, Font::Glyph& glyph) const;

  // The file's bytes when they are read as needed; null when the whole
  // font is in memory.
  TrueTypeFilePieces* pieces = nullptr;
  int32_t fontReference;
  int32_t familyReference;
  std::vector<DirEntry> directory;
  int64_t pointsRead = 0;
  int64_t glyphReads = 0;
  // 'loca' and 'hmtx' where the stream holds them, checked to hold
  // locationCount + 1 offsets and the metrics of glyphCount glyphs: each
  // glyph's are read when it is (a face opened for a few characters reads a
  // few). Null when not read (for 'hmtx': missing or damaged).
  const uint8_t* locations = nullptr;
  int32_t locationCount = 0;
  const uint8_t* metrics = nullptr;
  int32_t metricPairs = 0;
  // A simple glyph's contour ends, flags and coordinates, kept from glyph
  // to glyph so that reading one allocates only its contours.
  std::vector<int> endsScratch;
  std::vector<uint8_t> flagsScratch;
  std::vector<int32_t> xScratch, yScratch;
  // Set by Parse for a font read for its outlines: each glyph is read into
  // one scratch glyph and made into its outline at once, so the glyphs'
  // points are never all held together and are still in the cache when
  // converted (see read_glyphs).
  bool outlinesAsRead = false;
  int glyphsMade = 0;
  Font::Glyph scratchGlyph;
  // The first slots of the space and of the carriage return (-1: none).
  int spaceSlot = -1, returnSlot = -1;
};

}  // namespace halvoren
