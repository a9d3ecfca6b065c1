#pragma once

#include <string>
#include <vector>

namespace platform {

// One installed face as the font configuration describes it (UTF-8 names),
// before it is sorted into families.
struct FontFace {
  enum Format { kTrueType, kType1 };

  std::string path;
  int index = 0;
  Format format = kTrueType;
  std::vector<std::string> families;  // English names, most general first
  std::string style;                  // "Bold", "Book", "Oblique", ...
  std::string fullName;               // "DejaVu Sans Bold"
  std::string postscriptName;
  int weight = 80;  // fontconfig scale: 80 regular, 200 bold
  int slant = 0;    // 0 roman, 100 italic, 110 oblique
  int width = 100;  // 100 normal, below condensed, above expanded
};

}  // namespace platform
