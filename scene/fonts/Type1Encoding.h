#pragma once

namespace halvoren {

// One row of an encoding: a code and its PostScript glyph name. Lists end
// with a row of code -1; an empty name maps nothing.
struct Type1EncodingEntry {
  int code;
  const char* name;
};

struct Type1Encoding {
  // Mac OS Roman with PostScript glyph names (258 rows): codes 39 and 96
  // carry a second row each, quotesingle and grave, the characters Mac OS
  // Roman puts there.
  static const Type1EncodingEntry sStandardEncoding[];
  static const Type1EncodingEntry sISOLatin1Encoding[];
  // Adobe StandardEncoding from 169 to 251: the accents of seac.
  static const Type1EncodingEntry sPotentialAccentChars[];
  static constexpr int kPotentialAccentCount = 46;
};

}  // namespace halvoren
