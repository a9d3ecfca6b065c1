#pragma once

// Small Type 1 fonts made in the tests: the font program is written in
// t1asm's text form and assembled by t1asm (t1utils, a test-only tool).

#include <string>
#include <utility>
#include <vector>

namespace fonttest {

struct Type1TestFont {
  std::string matrix = "0.001 0 0 0.001 0 0";
  std::string encoding = "StandardEncoding";  // or a full "/Encoding ..." clear-text block
  int lenIV = 4;
  std::string privateExtra;        // more lines of the Private dictionary, before the subroutines
  std::vector<std::string> subrs;  // bodies, index = position
  std::vector<std::pair<std::string, std::string>> charStrings;  // name, body

  // The assembled font as .pfa (hexadecimal) or .pfb; empty when t1asm
  // is missing or fails.
  std::string write(const std::string& name, bool binary = false) const;
  std::string source() const;
  static bool haveAssembler();
};

// The four subroutines every font with flex and hint replacement carries.
std::vector<std::string> standardSubrs();

}  // namespace fonttest
