#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/qrArrayClass.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/FontParser.h"
#include "scene/fonts/FontStream.h"
#include "scene/fonts/Type1Encoding.h"

namespace halvoren {

// Fills a Type 1 font (type 0): reads the clear text for the encoding and
// the font matrix, decrypts the private part, collects the subroutines and
// interprets every charstring into glyph contours, then assembles accented
// characters. The font program comes from the family's printer-font file or
// from the font's own file in text form.
class Type1FontParser : public Font::Parser {
 public:
  enum action { kNone = 0, kMove = 1, kLine = 2, kCurvePoint = 3 };

  struct Subroutine {
    Subroutine() = default;
    Subroutine(int number, const std::string& charstring) : index(number), bytes(charstring) {}
    int32_t index = -1;
    std::string bytes;
  };
  struct SeacCommand {
    int32_t asb = 0, adx = 0, ady = 0, bchar = 0, achar = 0, code = 0;
  };
  struct CurveState {
    explicit CurveState(Font::Glyph& target) : glyph(target) {}
    Font::Glyph& glyph;
    int32_t x = 0, y = 0;
    uint8_t onCurve = 1;
    bool contourOpen = false;
    action lastAction = kNone;
    qrArrayClass<int32_t> params;
    qrArrayClass<int32_t> psStack;
    int64_t operations = 0;  // work done for this glyph, bounded
    bool seacSeen = false;   // seac ends a glyph: later ones are ignored
  };

  Type1FontParser(Font& font, int fontID, long familyID);
  ~Type1FontParser() override;
  void Parse(const std::string& path, FSSpec* file, bool quick) override;

  // Runs the font program; used by Parse once the program's bytes are at
  // hand. fileFormat 1 reads PostScript text, 2 concatenated resources.
  void parseProgram(FontStream& s, int format);

  static unsigned char decrypt_byte(unsigned char cipher, unsigned short& key) {
    const unsigned char plain = cipher ^ (key >> 8);
    key = (unsigned short)((cipher + key) * 52845u + 22719u);
    return plain;
  }
  static void charstring_decrypt_buffer(std::string& bytes);
  int lookup_glyph_code(const std::string& name) const;

  // The charstring interpreter.
  int decode_charstring(const std::string& bytes, int start, CurveState* state);
  void build_seac_characters();

  // Limits that keep damaged charstrings from running away.
  static constexpr int kMaxOperands = 64;
  static constexpr int kMaxSubroutineDepth = 10;
  static constexpr int64_t kMaxOperations = 1000000;
  static constexpr int kMaxGlyphPoints = 100000;
  // And for the whole font, so that many glyphs cannot add up to a hang.
  static constexpr int64_t kMaxFontOperations = 50000000;
  static constexpr int64_t kMaxFontPoints = 4000000;
  static constexpr int kMaxEntries = 65536;

  int32_t fileFormat = 0;
  int32_t segmentKind = 0;
  int64_t segmentLength = 2147483647;
  int64_t segmentEnd = 0;
  unsigned short key = 0;
  int32_t lenIV = 4;
  int32_t familyReference = -1;
  bool hasMatrix = false;
  double matrix[6] = {1000, 0, 0, 1000, 0, 0};  // a b c d e f, times 1000
  const Type1EncodingEntry* encoding = Type1Encoding::sStandardEncoding;
  std::vector<Type1EncodingEntry> customEncoding;
  std::vector<std::string> customNames;
  std::vector<Subroutine> subroutines;
  int32_t subroutineDepth = 0;
  bool fParsingFlexCommands = false;
  qrArrayClass<SeacCommand> accents;

 private:
  bool read_segment_header(FontStream& s);
  void parse_font_segment(FontStream& s);
  void read_custom_font_encoding(FontStream& s, int count);
  void ParseFontMatrix(FontStream& s);
  bool readClearWord(FontStream& s, std::string& word);
  int get_decrypted_char(FontStream& s, bool log);
  bool get_decrypted_bytes(FontStream& s, int n, std::string& out);
  bool get_decrypted_token(FontStream& s, std::string& token);
  bool readCount(FontStream& s, int& value, int limit);
  bool readSubroutines(FontStream& s);
  bool readCharStrings(FontStream& s);
  void addGlyph(const std::string& name, const std::string& charstring);
  void keepFallback(const std::string& name, const std::string& charstring);
  void addFallbacks();
  const std::string* lookup_subr(int index) const;
  // Drawing.
  bool add_curve_point(int dx, int dy, action a, CurveState& st, bool onCurve, bool applyMatrix);
  bool add_flex_curve_segments(CurveState& st);
  void closepath(CurveState& st);
  void ApplyMatrixCoord(int* x, int* y) const;
  // The charstring operators: one-byte codes, and the codes after the
  // escape byte 12 as kEscaped plus the second byte.
  static constexpr int kEscaped = 0x100;
  enum class Op : int {
    hstem = 1,
    vstem = 3,
    vmoveto = 4,
    rlineto = 5,
    hlineto = 6,
    vlineto = 7,
    rrcurveto = 8,
    closepath = 9,
    callsubr = 10,
    return_ = 11,
    hsbw = 13,
    endchar = 14,
    rmoveto = 21,
    hmoveto = 22,
    vhcurveto = 30,
    hvcurveto = 31,
    dotsection = kEscaped + 0,
    vstem3 = kEscaped + 1,
    hstem3 = kEscaped + 2,
    seac = kEscaped + 6,
    sbw = kEscaped + 7,
    div = kEscaped + 12,
    callothersubr = kEscaped + 16,
    pop = kEscaped + 17,
    setcurrentpoint = kEscaped + 33,
  };
  static Op opOf(int code, int escape);
  // Runs one operator on the operands gathered; false once the glyph failed.
  bool runCommand(int code, int escape, CurveState& st);
  bool runMove(Op op, CurveState& st);
  bool runDraw(Op op, CurveState& st);
  bool runCallSubr(CurveState& st);
  bool runOtherSubr(Op op, CurveState& st);
  bool runMetrics(Op op, CurveState& st);
  bool need(CurveState& st, int n);
  void growBounds(const CurveState& st);

  // The positions of the encoding's rows that bear a glyph name, in the
  // encoding's order.
  void rowsNamed(const std::string& name, std::vector<int>& rows) const;
  // The rows by name, sorted once for the glyphs of one CharStrings
  // dictionary (a font names hundreds of glyphs, the encoding as many rows).
  struct NamedRow {
    std::string_view name;
    int row;
    bool operator<(const NamedRow& other) const { return name != other.name ? name < other.name : row < other.row; }
  };
  const Type1EncodingEntry* indexedEncoding = nullptr;
  std::vector<NamedRow> rowsByName;
  std::vector<int> rowScratch;
  void indexEncoding();

  std::vector<Font::Glyph> fallbacks;  // "uniXXXX" glyphs for codes whose name the font lacks
  std::bitset<256> preferredPlaced;    // codes whose Mac OS Roman name has its glyph
  std::vector<int> subroutineSlots;    // subroutine index -> position in `subroutines`
  bool charStringsDone = false;
  int64_t fontOperations = 0;
  int64_t fontPoints = 0;
};

}  // namespace halvoren
