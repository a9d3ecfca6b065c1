/*
 * Builds a Mac-style table of families and fonts from the faces fontconfig reports. scanFontconfig
 * filters and copies the faces; the constructor removes duplicates, gives each face a family and
 * style slot, and numbers the results; the lookups then work on those numbers. Family and font
 * references are positions plus one, so 0 and anything past the end find nothing. The two tables
 * must therefore keep their order once built.
 */
#include "platform/fonts/FontManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include <fontconfig/fontconfig.h>

#include "platform/fonts/MacRoman.h"

namespace platform {

namespace {

// The result keeps its dot, as in ".ttf". A dot in a folder name doesn't count: "/fonts.d/readme"
// gives an empty string.
std::string lowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// fontconfig's weights of a semibold and a bold face.
constexpr int kSemiboldWeight = 180;
constexpr int kBoldWeight = 200;

// The weight from which a face counts as the bold of its family: bold, or
// when the family has no face that heavy (in that slant), its heaviest face
// from semibold up, so that a semibold is not made a family of its own.
using BoldWeights = std::map<std::pair<std::string, bool>, int>;

// The names run from general to specific, so the last is the narrowest family. The list must not
// be empty; callers test that first.
std::string familyOf(const FontFace& f) { return MacRoman::fromUtf8(f.families.back()); }

BoldWeights boldWeights(const std::vector<FontFace>& faces) {
  BoldWeights heaviest;
  for (const FontFace& f : faces) {
    if (f.format == FontFace::kType1 || f.families.empty() || f.weight < kSemiboldWeight) continue;
    // A new entry starts at 0, so the first heavy face sets it. Upright and slanted faces are kept
    // apart, since each needs its own bold.
    int& w = heaviest[{familyOf(f), f.slant > 0}];
    w = std::max(w, f.weight);
  }
  // Capped at bold, so that a heavier face doesn't push the real bold out: weights 200 and 210
  // give a threshold of 200, while a family whose heaviest is 180 gets 180.
  for (auto& [key, weight] : heaviest) weight = std::min(weight, kBoldWeight);
  return heaviest;
}

int styleBits(const FontFace& f, const BoldWeights& bold) {
  const auto it = f.families.empty() ? bold.end() : bold.find({familyOf(f), f.slant > 0});
  // No entry means no face from semibold up in that slant, and the ordinary bold weight applies.
  const int from = it == bold.end() ? kBoldWeight : it->second;
  return (f.weight >= from ? kStyleBold : 0) | (f.slant > 0 ? kStyleItalic : 0);
}

struct Candidate {
  std::string familyName;  // Mac OS Roman
  int style;
  // Points into the constructor's vector of faces, which must not be resized or reordered while
  // candidates exist.
  const FontFace* face;
};

// How far a face is from the plain member of its style slot: the face that
// comes closest keeps the slot.
int distanceToSlot(const Candidate& c) {
  // A bold of weight 200 and width 100 scores 0, a black of 210 scores 10, and a regular of 80
  // with width 75 scores 25. Lower wins the slot.
  return std::abs(c.face->weight - ((c.style & kStyleBold) ? kBoldWeight : 80)) + std::abs(c.face->width - 100);
}

// English strings of a fontconfig list property (those tagged "en", else the
// first one).
std::vector<std::string> englishStrings(FcPattern* p, const char* object, const char* langObject) {
  std::vector<std::string> all, english;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(p, object, i, &s) == FcResultMatch; ++i) {
    all.emplace_back(reinterpret_cast<const char*>(s));
    FcChar8* lang = nullptr;
    // The language list runs parallel to the strings, so the same index is used for both. The test
    // is on the prefix, which lets "en-US" through as well.
    if (FcPatternGetString(p, langObject, i, &lang) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(lang)).rfind("en", 0) == 0)
      english.push_back(all.back());
  }
  if (english.empty() && !all.empty()) english.push_back(all.front());
  return english;
}

}  // namespace

FontManager::FontManager(std::vector<FontFace> faces) {
  // Fixes the order before anything is numbered, so the references don't depend on the order in
  // which the faces were delivered. It must come before the candidates take pointers to the faces.
  std::stable_sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
    return a.path != b.path ? a.path < b.path : a.index < b.index;
  });
  // The same face installed twice (.pfb and .t1 of one font) is offered once.
  std::set<std::pair<int, std::string>> seen;
  const BoldWeights bold = boldWeights(faces);
  std::vector<Candidate> candidates;
  for (const FontFace& f : faces) {
    if (f.fullName.empty() && f.families.empty()) continue;
    const std::string full = MacRoman::fromUtf8(f.fullName.empty() ? f.families.back() : f.fullName);
    // The format is part of the key: a Type 1 and a TrueType font of the same name are both kept,
    // and of two in the same format the first by path stays.
    if (!seen.insert({int(f.format), full}).second) continue;
    // A Type 1 face, or one with no family name, isn't grouped by style: it stands as a plain
    // family under its full name.
    if (f.format == FontFace::kType1 || f.families.empty())
      candidates.push_back({full, 0, &f});
    else
      candidates.push_back({familyOf(f), styleBits(f, bold), &f});
  }
  // Within one family and style the closest face comes first, which is what lets it claim the slot
  // in the loop below.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.familyName != b.familyName) return a.familyName < b.familyName;
    if (a.style != b.style) return a.style < b.style;
    return distanceToSlot(a) < distanceToSlot(b);
  });
  // A face whose slot is taken becomes a family of its own under its full
  // name, so that every installed face stays reachable.
  std::set<std::pair<std::string, int>> slots;
  for (Candidate& c : candidates)
    if (!slots.insert({c.familyName, c.style}).second) {
      c.familyName = MacRoman::fromUtf8(c.face->fullName);
      c.style = 0;
      slots.insert({c.familyName, 0});
    }
  // The renaming above may have broken the order, and the next loop starts a new family whenever
  // the name changes, so equal names must be adjacent again.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.familyName != b.familyName ? a.familyName < b.familyName : a.style < b.style;
  });
  for (const Candidate& c : candidates) {
    if (fFamilies.empty() || fFamilies.back().name != c.familyName) {
      // Ends the whole build, so the fonts of the remaining families are left out too.
      if (fFamilies.size() >= 32767) break;  // family references are 16-bit
      InstalledFamily fam;
      fam.family = int16_t(fFamilies.size() + 1);
      fam.name = c.familyName;
      fFamilies.push_back(fam);
    }
    InstalledFont font;
    font.font = int32_t(fFonts.size() + 1);
    font.family = fFamilies.back().family;
    font.style = c.style;
    font.format = c.face->format == FontFace::kType1 ? kFontFormatType1 : kFontFormatTrueType;
    font.container = {c.face->path, c.face->index};
    font.fullName = MacRoman::fromUtf8(c.face->fullName.empty() ? c.familyName : c.face->fullName);
    font.postscriptName = c.face->postscriptName;
    // Fonts are entered in ascending style order, because the candidates were sorted that way.
    fFamilies.back().fonts.push_back(font.font);
    fFonts.push_back(std::move(font));
  }
}

const FontManager& FontManager::installed() {
  // Scanned on the first call and kept for the rest of the run; fonts installed later don't
  // appear.
  static const FontManager list(scanFontconfig());
  return list;
}

std::vector<FontFace> FontManager::scanFontconfig() {
  std::vector<FontFace> faces;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG,
                                          FC_FULLNAME, FC_FULLNAMELANG, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTFORMAT,
                                          FC_POSTSCRIPT_NAME, FC_OUTLINE, nullptr);
  // A pattern without properties matches every font, and the object set limits what is returned
  // for each.
  FcFontSet* set = (pattern && objects) ? FcFontList(config, pattern, objects) : nullptr;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* s = nullptr;
    FcBool outline = FcFalse;
    // Bitmap fonts are dropped here, as are faces that don't say whether they have outlines.
    if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
    if (FcPatternGetString(p, FC_FILE, 0, &s) != FcResultMatch) continue;
    FontFace face;
    face.path = reinterpret_cast<const char*>(s);
    std::string format;
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &s) == FcResultMatch) format = reinterpret_cast<const char*>(s);
    const std::string ext = lowerExtension(face.path);
    // Format and extension must agree, so a TrueType font in an .otf file is skipped.
    if (format == "TrueType" && (ext == ".ttf" || ext == ".ttc"))
      face.format = FontFace::kTrueType;
    else if (format == "Type 1" && (ext == ".pfb" || ext == ".pfa" || ext == ".t1"))
      face.format = FontFace::kType1;
    else
      continue;
    int v = 0;
    // fontconfig keeps the instance number above the low 16 bits, so 0xFFFF still passes and
    // 0x10000 doesn't. A missing index leaves v at 0, the first face.
    if (FcPatternGetInteger(p, FC_INDEX, 0, &v) == FcResultMatch && (v < 0 || v > 0xFFFF))
      continue;  // named instances of variable fonts: not a face of their own
    face.index = v;
    face.families = englishStrings(p, FC_FAMILY, FC_FAMILYLANG);
    const std::vector<std::string> styles = englishStrings(p, FC_STYLE, FC_STYLELANG);
    if (!styles.empty()) face.style = styles.front();
    const std::vector<std::string> fullNames = englishStrings(p, FC_FULLNAME, FC_FULLNAMELANG);
    if (!fullNames.empty()) face.fullName = fullNames.back();
    if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &s) == FcResultMatch)
      face.postscriptName = reinterpret_cast<const char*>(s);
    // v is taken over only on a match; otherwise it still holds an earlier property's value and
    // the default in FontFace must stand.
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &v) == FcResultMatch) face.weight = v;
    if (FcPatternGetInteger(p, FC_SLANT, 0, &v) == FcResultMatch) face.slant = v;
    if (FcPatternGetInteger(p, FC_WIDTH, 0, &v) == FcResultMatch) face.width = v;
    if (face.families.empty() && face.fullName.empty()) continue;
    faces.push_back(std::move(face));
  }
  // The strings read above belong to this set, which is why each face holds copies.
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return faces;
}

const InstalledFamily* FontManager::family(int family) const {
  if (family < 1 || size_t(family) > fFamilies.size()) return nullptr;
  return &fFamilies[size_t(family) - 1];
}

const InstalledFont* FontManager::font(int32_t font) const {
  if (font < 1 || size_t(font) > fFonts.size()) return nullptr;
  return &fFonts[size_t(font) - 1];
}

// Only an exact style matches: asking for bold italic in a family that has just a bold gives null,
// and no nearby style is offered.
const InstalledFont* FontManager::fontFromFamilyInstance(int family, int style) const {
  const InstalledFamily* fam = this->family(family);
  if (!fam) return nullptr;
  for (int32_t f : fam->fonts)
    if (fFonts[size_t(f) - 1].style == style) return &fFonts[size_t(f) - 1];
  return nullptr;
}

// Accepts the font's full name or the name listName composes. The first match in table order wins,
// so an earlier font's list name can come before a later font's full name.
const InstalledFont* FontManager::findByName(const std::string& name) const {
  for (const InstalledFont& f : fFonts)
    if (f.fullName == name || listName(f) == name) return &f;
  return nullptr;
}

std::string FontManager::listName(const InstalledFont& font) const {
  const InstalledFamily* fam = family(font.family);
  std::string name = fam ? fam->name : std::string();
  static const char* const kWords[] = {" Bold",   " Italic",    " Underline", " Outline",
                                       " Shadow", " Condensed", " Extended"};
  // Words follow bit order from bit 0: with bits 0 and 1 set, a family "Sans" is listed as "Sans
  // Bold Italic". A plain style adds nothing.
  for (int bit = 0; bit < 7; ++bit)
    if (font.style & (1 << bit)) name += kWords[bit];
  return name;
}

}  // namespace platform
