#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Type 1 fonts are installed as .pfb (segments with binary eexec) or as
// .t1/.pfa (PostScript text whose eexec part may be binary). The system's
// parser reads the text form with a hexadecimal eexec part; this turns any
// of them into that form.
struct Type1Program {
  static bool toTextForm(const std::vector<uint8_t>& bytes, std::string& text, std::string& error);
  static bool readTextForm(const std::string& path, std::string& text, std::string& error);
};

}  // namespace platform
