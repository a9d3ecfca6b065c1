#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/FontFace.h"
#include "platform/fonts/InstalledFont.h"

namespace platform {

// The installed outline fonts sorted into families the way the text
// features expect them: a TrueType family holds its plain, bold, italic and
// bold-italic members by style bits; every Type 1 face is a family of its own
// (the font list keeps one Type 1 font per family). Only formats the
// system's parsers read are offered: TrueType outlines in .ttf/.ttc files
// and Type 1 in .pfb/.pfa/.t1 files; CFF-flavoured OpenType is left out.
class FontManager {
 public:
  // Built from the faces given; the installed list uses fontconfig's.
  explicit FontManager(std::vector<FontFace> faces);

  // The process-wide list, made from fontconfig on first use and kept
  // for the process: fonts installed later appear in a new process.
  static const FontManager& installed();
  // What fontconfig lists, filtered to the readable formats.
  static std::vector<FontFace> scanFontconfig();

  const std::vector<InstalledFamily>& families() const { return fFamilies; }
  const std::vector<InstalledFont>& fonts() const { return fFonts; }

  const InstalledFamily* family(int family) const;
  const InstalledFont* font(int32_t font) const;
  // The member with exactly those style bits; null when there is none.
  const InstalledFont* fontFromFamilyInstance(int family, int style) const;
  // Exact match of the English full name or the family name plus style
  // words ("DejaVu Sans Bold Italic"), Mac OS Roman.
  const InstalledFont* findByName(const std::string& name) const;
  // The name of a member as the font list composes it: family name and
  // the words of its style bits.
  std::string listName(const InstalledFont& font) const;

 private:
  std::vector<InstalledFamily> fFamilies;
  std::vector<InstalledFont> fFonts;
};

}  // namespace platform
