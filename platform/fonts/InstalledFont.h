#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/FontContainer.h"

namespace platform {

// Font formats as the font manager names them.
constexpr uint32_t kFontFormatTrueType = 0x74727565;  // 'true'
constexpr uint32_t kFontFormatType1 = 0x4C57464E;     // 'LWFN'

// QuickDraw style bits of a family member.
enum FontStyleBits { kStyleBold = 1, kStyleItalic = 2, kStyleCondensed = 32, kStyleExtended = 64 };

// One installed font: a member of a family, reached by its font reference.
struct InstalledFont {
  int32_t font = 0;    // font reference, from 1
  int16_t family = 0;  // family reference, from 1
  int style = 0;       // QuickDraw style bits within the family
  uint32_t format = kFontFormatTrueType;
  FontContainer container;
  std::string fullName;        // Mac OS Roman, English
  std::string postscriptName;  // ASCII
};

// A family: its name and its members.
struct InstalledFamily {
  int16_t family = 0;
  std::string name;            // Mac OS Roman
  std::vector<int32_t> fonts;  // member font references, plain style first
};

}  // namespace platform
