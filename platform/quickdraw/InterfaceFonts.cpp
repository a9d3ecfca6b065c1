/*
 * Turns family names into numbers, and numbers into font files. A number selects a design from
 * kFamilies; the design with the bold and italic bits then names a DejaVu file at a fixed path, or
 * a fontconfig match when that file is absent. Results are not kept here, so each
 * interfaceFontFile call goes to the file system again.
 */
#include "platform/quickdraw/InterfaceFonts.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>

namespace {

// The values index kNames and kFamilyNames, so the order must be the same in all three.
enum class Design { Sans, Serif, Mono };

struct Family {
  int16_t number;
  const char* name;
  Design design;
};

constexpr Family kFamilies[] = {
    {0, "Chicago", Design::Sans},
    {1, "Application", Design::Sans},
    {2, "New York", Design::Serif},
    {3, "Geneva", Design::Sans},
    {4, "Monaco", Design::Mono},
    {20, "Times", Design::Serif},
    {21, "Helvetica", Design::Sans},
    {22, "Courier", Design::Mono},
    {16384, "Arial", Design::Sans},
    {16385, "DejaVu Sans", Design::Sans},
    {16386, "DejaVu Serif", Design::Serif},
    {16387, "DejaVu Sans Mono", Design::Mono},
};

Design designOf(int16_t family) {
  for (const Family& f : kFamilies)
    if (f.number == family) return f.design;
  // Numbers outside the table, kInvalidFontFamily among them, get the same design as family 0.
  return Design::Sans;
}

// Where Debian's fonts-dejavu-core puts its files; fontconfig is asked only
// when they are not there, so that interface text looks the same on every
// machine that has the package.
std::string debianFile(Design design, bool boldFace, bool italicFace) {
  static const char* const kNames[3][4] = {
      {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"},
      {"DejaVuSerif", "DejaVuSerif-Bold", "DejaVuSerif-Italic", "DejaVuSerif-BoldItalic"},
      {"DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique", "DejaVuSansMono-BoldOblique"},
  };
  // Bold adds 1 to the column and italic adds 2: a bold italic Serif reads kNames[1][3],
  // DejaVuSerif-BoldItalic.
  return std::string("/usr/share/fonts/truetype/dejavu/") +
         kNames[int(design)][(boldFace ? 1 : 0) + (italicFace ? 2 : 0)] + ".ttf";
}

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string fontconfigFile(Design design, bool boldFace, bool italicFace) {
  static const char* const kFamilyNames[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamilyNames[int(design)]));
  FcPatternAddInteger(pattern, FC_WEIGHT, boldFace ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italicFace ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  // Matching expects both substitutions to have run: the first applies the configuration's rules,
  // the second fills in properties the pattern leaves unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  // file points into match, so its text is copied to path before match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

int16_t FMGetFontFamilyFromName(ConstStr255Param name) {
  if (!name) return kInvalidFontFamily;
  return platform::interfaceFontFamily(std::string(reinterpret_cast<const char*>(name) + 1, name[0]));
}

void GetFNum(ConstStr255Param name, int16_t* family) {
  if (!family) return;
  // An unknown name answers 0, the same as "Chicago"; callers who must tell them apart need
  // FMGetFontFamilyFromName.
  const int16_t f = FMGetFontFamilyFromName(name);
  *family = f == kInvalidFontFamily ? 0 : f;
}

namespace platform {

int16_t interfaceFontFamily(const std::string& name) {
  for (const Family& f : kFamilies)
    if (strcasecmp(f.name, name.c_str()) == 0) return f.number;
  return kInvalidFontFamily;
}

int interfaceFontWidth(int16_t family) { return family == 3 ? 90 : 100; }

std::string interfaceFontFile(int16_t family, int16_t face) {
  const Design design = designOf(family);
  const bool b = face & bold, i = face & italic;
  std::string path = debianFile(design, b, i);
  if (!fileExists(path)) path = fontconfigFile(design, b, i);
  // The fontconfig answer is checked too, so a path that names no regular file comes back as
  // empty.
  if (!path.empty() && !fileExists(path)) path.clear();
  return path;
}

}  // namespace platform
