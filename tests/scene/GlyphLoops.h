#pragma once

// Flattened glyph outlines of installed fonts for the extrusion tests: the
// loops our own font parsers give, scaled to a letter of a chosen size.

#include <memory>
#include <string>
#include <vector>

#include "core/Vector2.h"
#include "core/qrArrayClass.h"
#include "geometry/InputProfile2.h"
#include "scene/fonts/Font.h"

namespace extrusiontest {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kNimbusSans = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
inline constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline constexpr const char* kFreeMonoOblique = "/usr/share/fonts/truetype/freefont/FreeMonoOblique.ttf";
inline constexpr const char* kNimbusMonoItalic = "/usr/share/fonts/type1/urw-base35/NimbusMonoPS-Italic.t1";

struct InstalledFont {
  const char* name;
  const char* path;
  halvoren::Font::type type;
};
inline constexpr InstalledFont kGlyphFonts[] = {{"DejaVu Sans", kDejaVuSans, halvoren::Font::kTrueType},
                                                {"Nimbus Sans Regular", kNimbusSans, halvoren::Font::kType1}};
// Faces some tests sample beside those.
inline constexpr InstalledFont kMoreFonts[] = {{"Liberation Sans", kLiberationSans, halvoren::Font::kTrueType},
                                               {"FreeMono Oblique", kFreeMonoOblique, halvoren::Font::kTrueType},
                                               {"Nimbus Mono PS Italic", kNimbusMonoItalic, halvoren::Font::kType1}};

// The font with all its characters, or null when the file is not installed
// or does not load.
std::unique_ptr<halvoren::Font> loadFont(const InstalledFont& font);
// The font of either table by its name, or null as above.
std::unique_ptr<halvoren::Font> loadFontNamed(const std::string& name);

// The character's outline in ems times `size` (empty when it has none).
InputProfile2 glyphProfile(halvoren::Font& font, unsigned short code, double size);

// The closed loops of a profile flattened at the given tolerance.
std::vector<qrArrayClass<Vector2>> flattenedLoops(const InputProfile2& profile, double flatness);

}  // namespace extrusiontest
