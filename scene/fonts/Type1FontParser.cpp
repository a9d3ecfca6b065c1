/*
 * Turns a Type 1 font program into glyphs of the target Font. Parse picks the program's bytes, and
 * parseProgram feeds them to parse_font_segment, which takes encoding and matrix from the clear
 * text and then decrypts the rest token by token. Charstrings are decoded as they are met, so the
 * encoding, lenIV and subroutines they use have to be read before them. The stream position and
 * the running key advance together, so encrypted bytes can be neither skipped nor read twice.
 * Failures go through error() into the font's status, which the loops test.
 */
#include "scene/fonts/Type1FontParser.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/ScopeGuard.h"
#include "platform/fonts/FontManager.h"
#include "platform/fonts/MacRoman.h"
#include "platform/fonts/Type1Program.h"
#include "scene/fonts/PrinterFontLookup.h"

namespace halvoren {

namespace {

// Indexed by fileFormat: Parse starts it at 0 for a file or 2 for resource data, and
// read_segment_header turns 0 into 1.
const char* const fileFormatNames[] = {"Unknown", "Basic Postscript", "Mac Format", "PC Format"};
// Indexed by segmentKind: 1 has the encrypted part read as raw bytes instead of hexadecimal
// digits, and 2 ends parseProgram's loop.
const char* const segmentFormatNames[] = {"ASCII", "Binary", "End-of-file"};

// Zero counts as white space, as in PostScript; -1, the end of the data, does not, so loops that
// skip white space stop there.
constexpr bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0; }

// Per byte: its hexadecimal value, kBlank for white space, -1 otherwise;
// the encrypted part is read a byte at a time through it.
constexpr signed char kBlank = 16;
// Filled at compile time. Digits give 0 to 15, so kBlank at 16 cannot be taken for one: 'A' and
// 'a' both give 10, a space 16 and 'G' -1.
struct HexTable {
  signed char value[256];
  constexpr HexTable() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = isSpace(c) ? kBlank : -1;
      if (c >= '0' && c <= '9') value[c] = static_cast<signed char>(c - '0');
      if (c >= 'a' && c <= 'f') value[c] = static_cast<signed char>(c - 'a' + 10);
      if (c >= 'A' && c <= 'F') value[c] = static_cast<signed char>(c - 'A' + 10);
    }
  }
};
constexpr HexTable kHex;

// The test for a negative c keeps the end of the data from indexing the table. A blank becomes -1
// here, so the two digits of a byte must stand together.
int hexValue(int c) {
  const int v = c < 0 ? -1 : kHex.value[c];
  return v == kBlank ? -1 : v;
}

const char* const kTruncated = "Type 1 font outline data is truncated.";

}  // namespace

Type1FontParser::Type1FontParser(Font& target, int, long familyID)
    : Font::Parser(target), familyReference(int32_t(familyID)) {
  // Matches the usual matrix scale of 0.001 that ParseFontMatrix treats as the default.
  target.fUnitsPerEm = 1000;
}

Type1FontParser::~Type1FontParser() = default;

// The arguments are unused: family, file spec and path come from the font itself. The printer file
// of the family is tried first, and the font's own file is read when that yields no bytes.
void Type1FontParser::Parse(const std::string&, FSSpec*, bool) {
  familyReference = font.fFamilyID;
  std::string program;
  // The family's printer-font file, beside its suitcase.
  if (familyReference > 0) {
    const platform::FontManager& fonts = platform::FontManager::installed();
    const platform::InstalledFamily* family = fonts.family(familyReference);
    const platform::InstalledFont* plain = family ? fonts.fontFromFamilyInstance(familyReference, 0) : nullptr;
    if (plain) {
      char familyName[256];
      std::snprintf(familyName, sizeof familyName, "%s", family->name.c_str());
      char shortName[512];
      PrinterFontLookup::CreatePrinterFilename(familyName, shortName);
      // If the path cannot be split, both searches below still run, with this spec as it was
      // constructed.
      FSSpec container;
      std::string folder, name;
      if (FSSplitPath(plain->container.path, &folder, &name)) {
        container.folder = folder;
        FSSpecSetName(container, name.c_str());
      }
      std::unique_ptr<platform::ResourceFork> printer =
          PrinterFontLookup::FindAndOpenPrinterFile(&container, familyName, shortName);
      // The index is searched only when the direct lookup has found nothing.
      if (!printer) printer = PrinterFontLookup::IndexFindType1File(&container, familyName, shortName);
      if (printer) program = PrinterFontLookup::ConcatenatePOSTResources(*printer);
    }
  }
  // Empty also when a printer file was opened but gave no data, so that case falls back to the
  // font's file as well.
  if (!program.empty()) {
    FontStream s(program);
    parseProgram(s, 2);
  } else {
    // The file spec wins; fFilePath is used only when the spec gives no path.
    std::string path = FSSpecPath(font.fFileSpec);
    if (path.empty()) path = font.fFilePath;
    std::string problem;
    if (!platform::Type1Program::readTextForm(path, program, problem)) {
      error(problem == "Unable to open file for reading." ? "Unable to open file for reading."
                                                          : "Invalid Type 1 font (1).");
      return;
    }
    FontStream s(program);
    parseProgram(s, 0);
  }
  // The encoding may point into customEncoding, whose rows point into customNames, so it goes back
  // to the static table before both are cleared. The glyphs have their codes by now.
  encoding = Type1Encoding::sStandardEncoding;
  customEncoding.clear();
  customNames.clear();
}

void Type1FontParser::parseProgram(FontStream& s, int format) {
  fileFormat = format;
  segmentKind = 0;
  // Resource data is a single segment as long as the whole stream.
  if (format == 2) segmentLength = int64_t(s.size());
  charStringsDone = false;
  if (!s.good()) {
    error("Invalid Type 1 font (2).");
    return;
  }
  while (s.good() && font.fStatus != 1 && !charStringsDone && segmentKind != 2) parse_font_segment(s);
  // Glyphs whose charstrings gave neither an outline nor a width (all of
  // them shorter than the font's lenIV, say) are no glyphs either.
  bool anyUsable = false;
  // One glyph with a curve or an advance is enough, so the scan stops at the first.
  for (int i = 0; i < font.GlyphCount() && !anyUsable; ++i) {
    const Font::Glyph& g = font.GetIndexedGlyph(i);
    anyUsable = g.curves.count > 0 || g.advance != 0;
  }
  // Only with status 0, so that an earlier and more exact message is kept.
  if (font.fStatus == 0 && !anyUsable) error("Type 1 font holds no glyphs.");
}

// Returns true when a segment starts here. Once the font has glyphs, a byte other than '%' is
// passed over without an error; it has been consumed, so parseProgram's loop still moves forward.
bool Type1FontParser::read_segment_header(FontStream& s) {
  const int c = s.get();
  if (c != '%') {
    segmentLength = 2147483647;
    if (font.GlyphCount() > 0) return false;
    log("Unexpected first byte: '%c' (0x%02x).\n", c < 0 ? ' ' : c, c < 0 ? 0 : c);
    error("Invalid Type 1 font (2).");
    return false;
  }
  if (fileFormat == 0) fileFormat = 1;
  segmentKind = 0;
  // Steps back onto the '%', which belongs to the segment's length and to the "%!" tested below.
  s.seekg(s.tellg() - 1);
  // Added in 64 bits, since a length of 2147483647 plus any offset above zero would overflow 32.
  segmentEnd = int64_t(s.tellg()) + segmentLength;
  log("-------------------------------------------------------------\n");
  log("  TYPE 1 SEGMENT HEADER: %s: %s, length: %d\n", fileFormatNames[fileFormat], segmentFormatNames[segmentKind],
      int(segmentLength > INT32_MAX ? INT32_MAX : segmentLength));
  log("-------------------------------------------------------------\n");
  if (font.GlyphCount() > 0) return true;
  while (s.good() && isSpace(s.peek())) s.get();
  std::string line;
  while (s.good() && s.peek() != '\r' && s.peek() != '\n' && line.size() < 1024) line += char(s.get());
  log("%s\n", line.c_str());
  if (line.compare(0, 2, "%!") == 0) return true;
  error("Invalid Type 1 font (3).");
  return false;
}

// Leaves the white space after the word unread. parse_font_segment relies on this after "eexec",
// where the next byte decides where the encrypted data starts. A word over 4096 bytes comes back
// in pieces.
bool Type1FontParser::readClearWord(FontStream& s, std::string& word) {
  word.clear();
  while (s.good() && isSpace(s.peek())) s.get();
  while (s.good() && !isSpace(s.peek()) && word.size() < 4096) word += char(s.get());
  return !word.empty();
}

void Type1FontParser::parse_font_segment(FontStream& s) {
  if (!read_segment_header(s)) return;
  bool foundEexec = false;
  if (segmentKind == 0) {
    std::string word;
    while (s.good() && int64_t(s.tellg()) < segmentEnd && readClearWord(s, word)) {
      log("%s%s", word.c_str(), " ");
      if (word == "/Encoding") {
        std::string next;
        readClearWord(s, next);
        if (next == "StandardEncoding") {
          encoding = Type1Encoding::sStandardEncoding;
          font.fEncoding = 0;
        } else if (next == "ISOLatin1Encoding") {
          encoding = Type1Encoding::sISOLatin1Encoding;
          font.fEncoding = 1;
        } else {
          // For "/Encoding 256 array" the count is 256. The call itself reads on through eexec, so
          // the word loop must end here, and a stream still good stands for having found it.
          read_custom_font_encoding(s, std::atoi(next.c_str()));
          font.fEncoding = 2;
          foundEexec = s.good();
          break;
        }
      } else if (word == "/FontMatrix") {
        ParseFontMatrix(s);
      } else if (word == "eexec") {
        foundEexec = true;
        break;
      }
    }
  }
  if (fileFormat == 2) {
    segmentKind = 1;
    // Drops the one separator after "eexec". Just one byte may go: in binary data the next could
    // look like white space and still be cipher.
    s.get();
  }
  if (!foundEexec || !s.good()) {
    log("Unable to locate \"eexec\" section.\n");
    error("Unable to locate font outline data.");
    return;
  }
  // The starting key the Type 1 format gives for eexec; lenIV is 4 unless the font sets another.
  key = 55665;
  lenIV = 4;
  // The first four plain bytes are filler. They are decrypted rather than skipped because each
  // cipher byte also advances the key.
  for (int i = 0; i < 4; ++i) get_decrypted_char(s, false);
  std::string token;
  while (s.good() && int64_t(s.tellg()) < segmentEnd && font.fStatus == 0 && get_decrypted_token(s, token)) {
    // Searched for within the token, since PostScript lets a name follow the previous token
    // without a space.
    if (token.find("/Subrs") != std::string::npos) {
      if (!readSubroutines(s)) return;
    } else if (token.find("/lenIV") != std::string::npos) {
      std::string value;
      get_decrypted_token(s, value);
      char* end = nullptr;
      // Accepts -1 to 255; the end pointer catches a token that does not start with a number.
      const long v = std::strtol(value.c_str(), &end, 10);
      // A negative lenIV marks charstrings that are not encrypted.
      if (end == value.c_str() || v > 255 || v < -1) {
        error("Invalid Type 1 lenIV.");
        return;
      }
      lenIV = int32_t(v);
    } else if (token.find("/CharStrings") != std::string::npos) {
      readCharStrings(s);
      // Either the glyphs are complete or the font's status holds the error, so nothing after the
      // dictionary is read.
      return;
    }
  }
  // Reached when the tokens or the segment ran out before any /CharStrings.
  if (font.fStatus == 0 && !charStringsDone) error("Unable to locate font outline data.");
}

// Reads entries such as "dup 65 /A put" and then skips to just after eexec. Words before a dup are
// passed over, and meeting eexec early ends the list even if count promised more entries.
void Type1FontParser::read_custom_font_encoding(FontStream& s, int count) {
  std::vector<Type1EncodingEntry> list;
  // One row per code, in order, so a row's position is its code.
  for (int i = 0; i < 256; ++i) list.push_back({i, ""});
  std::vector<std::string> names(256);
  int found = 0;
  std::string word;
  bool atEexec = false;
  for (int n = 0; n < count && n < kMaxEntries && !atEexec; ++n) {
    bool dup = false;
    while (readClearWord(s, word)) {
      if (word == "eexec") {
        atEexec = true;
        break;
      }
      if (word == "dup") {
        dup = true;
        break;
      }
    }
    if (!dup) break;
    std::string codeWord, name;
    readClearWord(s, codeWord);
    log("%s ", codeWord.c_str());
    // Code and name may be joined: "65/A" gives the name "/A", and atoi stops at the slash to give
    // 65.
    const size_t slash = codeWord.find('/');
    if (slash != std::string::npos)
      name = codeWord.substr(slash);
    else
      readClearWord(s, name);
    log("%s\n", name.c_str());
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    const int code = std::atoi(codeWord.c_str());
    // An entry outside 0 to 255 or without a name is dropped but still uses up one of count. A
    // repeated code takes its last name.
    if (code >= 0 && code < 256 && !name.empty()) {
      names[size_t(code)] = name;
      ++found;
    }
  }
  while (!atEexec && readClearWord(s, word)) atEexec = word == "eexec";
  // With no usable entry the encoding stays as it was.
  if (found == 0) return;
  // The names move to their final home before c_str() is taken, as the rows keep bare pointers
  // into them. customNames must not change while the encoding is in use.
  customNames = std::move(names);
  for (int i = 0; i < 256; ++i) list[size_t(i)].name = customNames[size_t(i)].c_str();
  // The closing row is needed: each walk over an encoding stops at code -1.
  list.push_back({-1, ""});
  customEncoding = std::move(list);
  encoding = customEncoding.data();
}

// Looks for '[' within 26 bytes and ']' within 100 more. Anything missing or malformed returns
// early and leaves the matrix untouched.
void Type1FontParser::ParseFontMatrix(FontStream& s) {
  int c = -1;
  for (int i = 0; i < 26 && s.good(); ++i)
    if ((c = s.get()) == '[') break;
  if (c != '[') return;
  std::string text;
  for (int i = 0; i < 100 && s.good(); ++i) {
    c = s.get();
    if (c == ']') break;
    text += char(c);
  }
  if (c != ']') return;
  float v[6];
  if (std::sscanf(text.c_str(), "%f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) return;
  for (float f : v)
    if (!std::isfinite(f) || std::fabs(f) > 1000.0f) return;  // no font draws through such a matrix
  // The tolerance absorbs float rounding: 0.001 read as a float is not exactly the double 0.001.
  auto near = [](float a, double b) { return std::fabs(double(a) - b) <= 0.000001; };
  if (near(v[0], 0.001) && near(v[3], 0.001) && near(v[1], 0) && near(v[2], 0) && near(v[4], 0) && near(v[5], 0)) {
    hasMatrix = false;
    return;
  }
  // Scaled so that the default matrix would be the identity: 0.001 becomes 1, and a slant of
  // 0.000212 becomes 0.212.
  for (int i = 0; i < 6; ++i) matrix[i] = double(v[i]) * 1000.0;
  hasMatrix = true;
}

// Undoes the second layer of encryption, inside the eexec one. The key restarts at 4330 for each
// charstring. The lenIV filler bytes stay in front, and decode_charstring is given their number.
void Type1FontParser::charstring_decrypt_buffer(std::string& bytes) {
  unsigned short k = 4330;
  for (char& c : bytes) c = char(decrypt_byte((unsigned char)c, k));
}

namespace {

// The next encrypted byte: a byte of a binary segment, else two
// hexadecimal digits after any white space; -1 where the encrypted part
// ends (past the data, or at anything not hexadecimal).
inline int nextCipher(FontStream& s, bool binary) {
  if (binary) return s.get();
  int c = s.get();
  while (c >= 0 && kHex.value[c] == kBlank) c = s.get();
  // The initialisers run in order, so hi is the first digit: "4F" gives 4 * 16 + 15 = 79.
  const int hi = hexValue(c), lo = hexValue(s.get());
  if (hi < 0 || lo < 0) {
    // Moves to the end so that later calls do not pick up hexadecimal-looking text further on.
    s.seekg(s.size());
    return -1;
  }
  return hi * 16 + lo;
}

}  // namespace

int Type1FontParser::get_decrypted_char(FontStream& s, bool trace) {
  const int cipher = nextCipher(s, segmentKind == 1);
  if (cipher < 0) return -1;
  const int plain = decrypt_byte((unsigned char)cipher, key);
  if (trace && Font::LogMessagesEnabled()) log("%c", plain);
  return plain;
}

// A short read shows in the size of out, which the callers compare with n; the return value speaks
// only of the stream. A negative n gives an empty string.
bool Type1FontParser::get_decrypted_bytes(FontStream& s, int n, std::string& out) {
  out.resize(size_t(n < 0 ? 0 : n));
  const bool binary = segmentKind == 1;
  int i = 0;
  for (; i < n; ++i) {
    const int cipher = nextCipher(s, binary);
    if (cipher < 0) break;
    out[size_t(i)] = char(decrypt_byte((unsigned char)cipher, key));
  }
  out.resize(size_t(i));
  return s.good();
}

// Consumes the one white space byte after the token, unlike readClearWord. After RD this is what
// puts the stream on the first byte of the binary data.
bool Type1FontParser::get_decrypted_token(FontStream& s, std::string& token) {
  token.clear();
  int c;
  do {
    c = get_decrypted_char(s, true);
  } while (c >= 0 && isSpace(c));
  while (c >= 0 && !isSpace(c) && token.size() < 4096) {
    token += char(c);
    c = get_decrypted_char(s, true);
  }
  return !token.empty();
}

// The next token as a number from 0 to limit.
bool Type1FontParser::readCount(FontStream& s, int& value, int limit) {
  std::string token;
  if (!get_decrypted_token(s, token)) {
    error(kTruncated);
    return false;
  }
  char* end = nullptr;
  const long v = std::strtol(token.c_str(), &end, 10);
  // The whole token must be a number: "12x", "-1" and anything above limit are refused, so callers
  // can size storage by the result.
  if (end == token.c_str() || *end != 0 || v < 0 || v > limit) {
    error("Invalid Type 1 count or length.");
    return false;
  }
  value = int(v);
  return true;
}

// Reads entries such as "dup 0 15 RD", 15 bytes and a closing word. Scanning for the next dup
// passes over "array" and the closing words.
bool Type1FontParser::readSubroutines(FontStream& s) {
  int count;
  if (!readCount(s, count, kMaxEntries)) return false;
  // A slot holds a position in subroutines, or -1 for none.
  subroutineSlots.assign(size_t(count), -1);
  std::string token, bytes;
  for (int i = 0; i < count; ++i) {
    do {
      if (!get_decrypted_token(s, token)) {
        error(kTruncated);
        return false;
      }
    } while (token != "dup");
    int index, length;
    if (!readCount(s, index, kMaxEntries) || !readCount(s, length, 65535)) return false;
    get_decrypted_token(s, token);  // RD
    get_decrypted_bytes(s, length, bytes);
    if (int(bytes.size()) != length) {
      error(kTruncated);
      return false;
    }
    if (lenIV >= 0) charstring_decrypt_buffer(bytes);
    // The first entry for an index keeps the slot. An index at or above count gets no slot but is
    // still found by lookup_subr's scan.
    if (index < count && subroutineSlots[size_t(index)] < 0) subroutineSlots[size_t(index)] = int(subroutines.size());
    subroutines.emplace_back(index, bytes);
    // Run without a state, for the log only; glyphs decode the subroutines when they call them.
    if (Font::LogMessagesEnabled()) decode_charstring(bytes, lenIV < 0 ? 0 : lenIV, nullptr);
  }
  return true;
}

bool Type1FontParser::readCharStrings(FontStream& s) {
  std::string token, name, bytes;
  int count = -1;
  while (count < 0) {
    if (!get_decrypted_token(s, token)) {
      error(kTruncated);
      return false;
    }
    // At most eight digits, so atoi cannot overflow.
    if (token.find_first_not_of("0123456789") == std::string::npos && token.size() < 9)
      count = std::atoi(token.c_str());
  }
  if (count > kMaxEntries) {
    error("Invalid Type 1 count or length.");
    return false;
  }
  // Passes over the words between count and first glyph, "dict dup begin".
  for (int i = 0; i < 3; ++i) get_decrypted_token(s, token);
  // The index serves this dictionary only: the encoding it points into may
  // go with a later segment.
  indexEncoding();
  // Runs on every return, errors included. The index holds views of the encoding's names, which
  // must not outlive them.
  ScopeExit unindex([this] {
    indexedEncoding = nullptr;
    rowsByName.clear();
  });
  // Each round takes one entry, such as "/A 120 RD", 120 bytes and ND. An error raised while
  // decoding a glyph ends the loop through the status.
  for (int i = 0; i < count && font.fStatus == 0; ++i) {
    int length;
    if (!get_decrypted_token(s, name)) {
      error(kTruncated);
      return false;
    }
    if (!readCount(s, length, 65535)) return false;
    get_decrypted_token(s, token);  // RD
    get_decrypted_bytes(s, length, bytes);
    if (int(bytes.size()) != length) {
      error(kTruncated);
      return false;
    }
    if (lenIV >= 0) charstring_decrypt_buffer(bytes);
    addGlyph(name, bytes);
    get_decrypted_token(s, token);  // ND
  }
  if (font.fStatus != 0) return false;
  addFallbacks();
  build_seac_characters();
  charStringsDone = true;
  return true;
}

// A glyph goes to every code whose name it bears, so that no character of
// the encoding loses it. Where Mac OS Roman puts a second name on a code
// (quotesingle at 39, grave at 96), the glyph of that name wins over the
// other, whatever their order in the font.
void Type1FontParser::addGlyph(const std::string& rawName, const std::string& charstring) {
  const std::string name = !rawName.empty() && rawName[0] == '/' ? rawName.substr(1) : rawName;
  struct Target {
    int code;
    bool preferred;
  };
  std::vector<Target> targets;
  // One name can have several rows: in the standard table quoteright stands at 39 and 213.
  rowsNamed(name, rowScratch);
  for (int row : rowScratch) {
    const Type1EncodingEntry* e = encoding + row;
    // A row is preferred when it is the last for its code. At 39, quoteright is followed by
    // another 39 and is not, while quotesingle is followed by 40 and is. The closing row makes
    // e[1] valid for the last one.
    targets.push_back({e->code, e[1].code != e->code});
  }
  if (targets.empty()) {
    log("## Unable to find '%s' in the encoding vector. ## ", name.c_str());
    keepFallback(name, charstring);
    return;
  }
  Font::Glyph glyph(targets[0].code, name);
  CurveState state(glyph);
  // The accent commands from before up to after are the ones this charstring added.
  const int before = accents.count;
  decode_charstring(charstring, lenIV < 0 ? 0 : lenIV, &state);
  if (font.fStatus != 0) return;
  const int after = accents.count;
  static_assert(sizeof(int) >= 4);
  for (size_t t = 0; t < targets.size(); ++t) {
    const int code = targets[t].code;
    if (code < 0 || code > 255) continue;
    // A quoteright that comes after quotesingle is kept off 39 but still goes to 213.
    if (!targets[t].preferred && preferredPlaced.test(size_t(code))) continue;
    if (targets[t].preferred) preferredPlaced.set(size_t(code));
    glyph.code = code;
    font.fGlyphs->add(glyph);
    // The charstring was decoded once, under the first target's code, so the other codes need
    // their own copies of its accent commands.
    for (int a = before; a < after && t > 0; ++a) {
      SeacCommand copy = accents[a];
      copy.code = code;
      accents.add(copy);
    }
  }
}

// Fonts name some Mac OS Roman characters only by their Unicode value
// ("uni03A9" for Omega, "uni00A0" for the no-break space). Such a glyph
// stands in for its code when the font has no glyph of the code's own name.
void Type1FontParser::keepFallback(const std::string& name, const std::string& charstring) {
  // Codes from MacRoman fit the standard table only. Seven characters are "uni" and four more,
  // which must all be hexadecimal.
  if (encoding != Type1Encoding::sStandardEncoding || name.size() != 7 || name.compare(0, 3, "uni") != 0) return;
  char* end = nullptr;
  const unsigned long unicode = std::strtoul(name.c_str() + 3, &end, 16);
  uint8_t code;
  // Only the code's own Unicode value: an alias (the ohm sign for Omega)
  // is a different glyph.
  if (*end != 0 || !platform::MacRoman::fromUnicode(uint32_t(unicode), code) || code < 128 ||
      platform::MacRoman::toUnicode(code) != unicode)
    return;
  Font::Glyph glyph(code, name);
  CurveState state(glyph);
  const int before = accents.count;
  decode_charstring(charstring, lenIV < 0 ? 0 : lenIV, &state);
  // Restoring the count discards the accent commands decoding has just added.
  accents.count = before;  // a stand-in is not assembled from accents
  if (font.fStatus == 0) fallbacks.push_back(glyph);
}

void Type1FontParser::addFallbacks() {
  for (const Font::Glyph& glyph : fallbacks)
    if (!font.GetCharacterGlyph(glyph.code)) font.fGlyphs->add(glyph);
  fallbacks.clear();
}

// Gives the first matching row, so quoteright yields 39 rather than 213, or -1 if there is none.
// Empty names are skipped, so an empty name does not match code 0.
int Type1FontParser::lookup_glyph_code(const std::string& rawName) const {
  const std::string name = !rawName.empty() && rawName[0] == '/' ? rawName.substr(1) : rawName;
  for (const Type1EncodingEntry* e = encoding; e->code >= 0; ++e)
    if (e->name[0] && name == e->name) return e->code;
  return -1;
}

// Sorts the named rows so that rowsNamed can use a binary search instead of walking the table for
// each glyph. It must run again if the encoding changes.
void Type1FontParser::indexEncoding() {
  rowsByName.clear();
  for (const Type1EncodingEntry* e = encoding; e->code >= 0; ++e)
    if (e->name[0]) rowsByName.push_back({std::string_view(e->name), int(e - encoding)});
  std::sort(rowsByName.begin(), rowsByName.end());
  indexedEncoding = encoding;
}

void Type1FontParser::rowsNamed(const std::string& name, std::vector<int>& rows) const {
  rows.clear();
  // The index is used only for the encoding it was built from; otherwise the table is walked,
  // which finds the same rows.
  if (indexedEncoding != encoding) {
    for (const Type1EncodingEntry* e = encoding; e->code >= 0; ++e)
      if (e->name[0] && name == e->name) rows.push_back(int(e - encoding));
    return;
  }
  const std::string_view wanted(name);
  // Row -1 is below any real row, so the search cannot start past the first row of that name.
  auto at = std::lower_bound(rowsByName.begin(), rowsByName.end(), NamedRow{wanted, -1});
  for (; at != rowsByName.end() && at->name == wanted; ++at) rows.push_back(at->row);
}

// Tries the slot first. The scan serves indexes without one, such as subroutines that
// runPlainCharstring adds directly. The pointer goes into the list and may not be kept while
// subroutines are added; null means no such index.
const std::string* Type1FontParser::lookup_subr(int index) const {
  if (index >= 0 && size_t(index) < subroutineSlots.size() && subroutineSlots[size_t(index)] >= 0)
    return &subroutines[size_t(subroutineSlots[size_t(index)])].bytes;
  for (const Subroutine& r : subroutines)
    if (r.index == index) return &r.bytes;
  return nullptr;
}

}  // namespace halvoren
