/*
 * Chooses where a font's bytes come from and drives the reading of its tables into the target
 * font. A bare sfnt file goes through a buffer filled on demand; otherwise a suitcase resource or
 * the whole file is used. Each source ends in parse_truetype_stream, which moves a collection to
 * the wanted face, loads the table directory and runs the table readers in an order their shared
 * state depends on. With the on-demand buffer, need must be called for a range before the stream
 * reads it.
 */
#include "scene/fonts/TrueTypeFontParser.h"

#include <cstring>

#include "core/ScopeGuard.h"
#include "platform/fonts/FontFileBytes.h"

namespace halvoren {

namespace {

// Messages must outlive the font, so every table has its two fixed texts.
struct TableMessages {
  const char* tag;
  const char* missing;
  const char* damaged;
};

const TableMessages kTableMessages[] = {
    {"name", "TrueType font has no 'name' table.", "TrueType 'name' table is damaged."},
    {"maxp", "TrueType font has no 'maxp' table.", "TrueType 'maxp' table is damaged."},
    {"cmap", "TrueType font has no 'cmap' table.", "TrueType 'cmap' table is damaged."},
    {"head", "TrueType font has no 'head' table.", "TrueType 'head' table is damaged."},
    {"hhea", "TrueType font has no 'hhea' table.", "TrueType 'hhea' table is damaged."},
    {"loca", "TrueType font has no 'loca' table.", "TrueType 'loca' table is damaged."},
    {"glyf", "TrueType font has no 'glyf' table.", "TrueType 'glyf' table is damaged."},
    {"hmtx", "TrueType font has no 'hmtx' table.", "TrueType 'hmtx' table is damaged."},
};

// A tag without a row gets the 'name' texts, so a new table needs its own row above.
const TableMessages& messagesFor(const char* tag) {
  for (const TableMessages& m : kTableMessages)
    if (std::strcmp(m.tag, tag) == 0) return m;
  return kTableMessages[0];
}

bool isSfntVersion(uint32_t v) { return v == 0x00010000 || v == 0x74727565 /* 'true' */; }

}  // namespace

TrueTypeFontParser::TrueTypeFontParser(Font& target, int fontID, long familyID)
    : Font::Parser(target), fontReference(fontID), familyReference(int32_t(familyID)) {
  characterMap.step = 10;
}

void TrueTypeFontParser::Parse(const std::string&, FSSpec*, bool quick) {
  outlinesAsRead = !quick;
  std::string path = FSSpecPath(font.fFileSpec);
  if (path.empty()) path = font.fFilePath;
  std::string readError;
  // The message passed on is a literal, since readError ends with this call while the font may
  // still hold the message.
  auto failedRead = [&] {
    error(readError == "Font file is too large." ? "Font file is too large." : "Unable to open file for reading.");
  };
  // A bare sfnt file is read as far as the parser goes; collections,
  // suitcases and anything else are read whole.
  {
    platform::FontFileReader file;
    if (!file.open(path, readError)) {
      failedRead();
      return;
    }
    uint8_t first[4];
    // 12 bytes is the fixed sfnt header; a shorter file takes the whole-file path below.
    if (file.size() >= 12 && file.readAt(0, first, 4) == 4 &&
        isSfntVersion((uint32_t(first[0]) << 24) | (uint32_t(first[1]) << 16) | (uint32_t(first[2]) << 8) | first[3])) {
      parseInPieces(file);
      return;
    }
  }
  std::vector<uint8_t> bytes;
  if (!platform::FontFileBytes::read(path, bytes, readError)) {
    failedRead();
    return;
  }
  // A bare sfnt or collection is read directly; anything else may be a
  // suitcase holding the font as a resource.
  const uint32_t head =
      bytes.size() >= 4 ? (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3]
                        : 0;
  // 'OTTO' passes as a bare font here so that parse_truetype_stream can reject it with its own
  // message instead of a suitcase search.
  if (!isSfntVersion(head) && head != 0x74746366 /* 'ttcf' */ && head != 0x4F54544F /* 'OTTO' */) {
    unsigned char name[256];
    // The length must fit the single prefix byte, so longer names are cut to 255.
    const size_t n = std::min<size_t>(std::strlen(font.fFontName), 255);
    name[0] = uint8_t(n);
    std::memcpy(name + 1, font.fFontName, n);
    std::vector<uint8_t> sfnt;
    if (GetSFNTFontResource(&font.fFileSpec, name, sfnt)) {
      FontStream s(sfnt.data(), sfnt.size());
      if (s.good()) parse_truetype_stream(s);
      // Without quick, a resource that gave neither glyphs nor a failure status falls through, and
      // the file's own bytes are tried.
      if (quick || glyphsHeld() > 0 || font.fStatus != 0) return;
    }
  }
  FontStream s(bytes.data(), bytes.size());
  if (!s.good()) {
    error("TrueType font file is empty.");
    return;
  }
  parse_truetype_stream(s);
  if (font.fStatus == 0 && glyphsHeld() == 0) error("TrueType font holds no glyphs for the text.");
}

void TrueTypeFontParser::parseInPieces(const platform::FontFileReader& file) {
  TrueTypeFilePieces data(file);
  pieces = &data;
  // Declared after data, so it runs first on leaving and pieces never points at a destroyed
  // buffer.
  ScopeExit whole([this] { pieces = nullptr; });
  FontStream s(data.data(), data.size());
  parse_truetype_stream(s);
  if (font.fStatus == 0 && glyphsHeld() == 0) error("TrueType font holds no glyphs for the text.");
}

void TrueTypeFontParser::need(uint64_t from, uint64_t to, bool ahead) {
  if (pieces) pieces->need(from, to, ahead);
}

void TrueTypeFontParser::parse_truetype_stream(FontStream& s, bool) {
  // Nothing of an earlier stream is read from this one.
  locations = metrics = nullptr;
  locationCount = metricPairs = 0;
  need(s.tellg(), uint64_t(s.tellg()) + 12);
  uint32_t version = s.u32();
  if (version == 0x74746366 /* 'ttcf' */) {
    if (!parse_truetype_collection_stream(s)) {
      if (font.fStatus == 0) error("The TrueType collection holds no face of that name.");
      return;
    }
    // The collection reader left the stream at the chosen face, whose own version comes first.
    version = s.u32();
  }
  if (s.failed()) {
    error("TrueType font header is truncated.");
    return;
  }
  if (version == 0x4F54544F /* 'OTTO' */) {
    error("OpenType fonts with PostScript outlines are not read.");
    return;
  }
  if (!isSfntVersion(version)) {
    error("Not a TrueType font.");
    return;
  }
  log("sfnt version: %08x\n", version);
  const int tableCount = s.u16();
  s.skip(6);
  log("Building font table directory:\n");
  // Each directory entry takes 16 bytes, so 10 tables need 160 after the 12-byte header.
  if (s.failed() || uint64_t(tableCount) * 16 > s.remaining()) {
    error("TrueType table directory is truncated.");
    return;
  }
  need(s.tellg(), s.tellg() + uint64_t(tableCount) * 16);
  directory.clear();
  for (int i = 0; i < tableCount; ++i) {
    DirEntry e;
    const std::string tag = read_tag(s);
    std::memcpy(e.tag, tag.data(), 4);
    s.skip(4);
    e.offset = s.u32();
    e.length = s.u32();
    directory.push_back(e);
    log("  %s @ %d, len: %d\n", e.tag, int(e.offset), int(e.length));
  }
  if (!read_font_name(s, find_table("name")) || !read_max_profile(s, find_table("maxp")) ||
      !read_character_map(s, find_table("cmap")))
    return;
  // This must come before the glyphs are read: from here codeOfSlot takes a slot as a position in
  // fChars, no longer as a code.
  if (font.fHasCharList) reduce_character_map();
  if (!read_font_header(s, find_table("head")) || !read_horiz_header(s, find_table("hhea")) ||
      !read_location_index(s, find_table("loca")))
    return;
  // Has to precede read_glyphs, which shifts outlines by these bearings and makes them at once
  // only if metrics is set.
  read_side_bearings(s, find_table("hmtx"));
  if (!read_glyphs(s, find_table("glyf"))) return;
  read_horiz_metrics(s, find_table("hmtx"));
}

// On success the stream stands at the start of the face whose full name equals fFontName. No range
// is requested through need, because Parse sends only bare sfnt files through pieces.
bool TrueTypeFontParser::parse_truetype_collection_stream(FontStream& s) {
  s.skip(4);
  const uint32_t faceCount = s.u32();
  // Checked before the vector is sized, so the count is bounded by the data. In 32 bits a count of
  // 0x40000000 times 4 would wrap to 0 and pass.
  if (s.failed() || uint64_t(faceCount) * 4 > s.remaining()) {
    error("TrueType collection header is truncated.");
    return false;
  }
  std::vector<uint32_t> offsets(faceCount);
  for (uint32_t& o : offsets) o = s.u32();
  for (uint32_t faceOffset : offsets) {
    if (!s.seekg(faceOffset)) break;
    s.skip(4);
    const int tableCount = s.u16();
    s.skip(6);
    uint32_t nameOffset = 0, nameLength = 0;
    bool found = false;
    for (int i = 0; i < tableCount && !s.failed(); ++i) {
      const std::string tag = read_tag(s);
      s.skip(4);
      const uint32_t offset = s.u32(), length = s.u32();
      if (tag == "name") {
        nameOffset = offset;
        nameLength = length;
        found = true;
        break;
      }
    }
    // A face without a readable 'name' table ends the whole search, not just this face.
    if (s.failed() || !found || !s.seekg(nameOffset)) break;
    const uint64_t nameEnd = uint64_t(nameOffset) + nameLength;
    s.skip(2);
    const int recordCount = s.u16();
    const uint16_t storage = s.u16();
    for (int r = 0; r < recordCount && !s.failed(); ++r) {
      const int platform = s.u16();
      s.skip(2);
      const int language = s.u16(), nameID = s.u16(), length = s.u16(), offset = s.u16();
      if (platform >= 4 || length > 2048 || nameID != 4) continue;
      const uint64_t at = uint64_t(nameOffset) + storage + offset;
      if (at + length > nameEnd) break;
      const size_t back = s.tellg();
      s.seekg(at);
      const std::string text = read_string(s, platform == 3, length);
      s.seekg(back);
      // Name ID 4 is the full name; it is compared only if it is Macintosh English (platform 1,
      // language 0) or US English (1033).
      if (((platform == 1 && language == 0) || language == 1033) && text == font.fFontName) {
        s.seekg(faceOffset);
        return !s.failed();
      }
      break;  // only the first full-name record of a face counts
    }
  }
  return false;
}

// The first entry wins when a tag occurs twice. The pointer goes into directory and holds only
// until that vector changes; null becomes the "missing" message in tableFits.
const TrueTypeFontParser::DirEntry* TrueTypeFontParser::find_table(const char* tag) const {
  log("Parsing '%s' table:\n", tag);
  for (const DirEntry& e : directory)
    if (std::memcmp(e.tag, tag, 4) == 0) return &e;
  return nullptr;
}

// The table exists, lies inside the data and holds at least `minimum`
// bytes; the stream is then at its start.
bool TrueTypeFontParser::tableFits(FontStream& s, const DirEntry* e, uint32_t minimum, const char* tag, bool loaded) {
  const TableMessages& m = messagesFor(tag);
  if (!e) {
    error(m.missing);
    return false;
  }
  // Summed in 64 bits: offset 0xFFFFFFF0 with length 0x20 gives 0x100000010, where 32 bits would
  // wrap to 0x10 and seem to fit.
  if (uint64_t(e->offset) + e->length > s.size() || e->length < minimum || !s.seekg(e->offset)) {
    error(m.damaged);
    return false;
  }
  if (loaded) need(e->offset, uint64_t(e->offset) + e->length);
  return true;
}

void TrueTypeFontParser::damaged(const char* tag) { error(messagesFor(tag).damaged); }

// The four spaces returned at the end of the data keep callers that copy four bytes within the
// string.
std::string TrueTypeFontParser::read_tag(FontStream& s) {
  if (s.remaining() < 4) {
    s.fail();
    s.skip(s.remaining());
    return "    ";
  }
  return s.bytes(4);
}

// Two-byte text is big-endian and keeps the low byte of each pair: 00 41 00 42 becomes "AB". An
// odd last byte is dropped, and a negative length reads nothing.
std::string TrueTypeFontParser::read_string(FontStream& s, bool twoByte, int length) {
  std::string text = s.bytes(size_t(length < 0 ? 0 : length));
  if (!twoByte) return text;
  std::string low;
  for (size_t i = 1; i < text.size(); i += 2) low += text[i];
  return low;
}

// Several slots may share a glyph; the lowest one is returned, or -1 when none has it.
int TrueTypeFontParser::GetMapIndex(int glyphIndex) const {
  for (int i = 0; i < characterMap.count; ++i)
    if (characterMap[i] == glyphIndex) return i;
  return -1;
}

int TrueTypeFontParser::codeOfSlot(int slot) const { return font.fHasCharList ? font.fChars[slot] : slot; }

}  // namespace halvoren
