/*
 * Turns an installed font file into closed point loops for the tests. A font is loaded, one
 * character's curves are copied out and scaled, and the curves are flattened into polylines whose
 * repeated points are dropped. Loading answers null on failure while glyphProfile takes a
 * reference, so callers must test the pointer in between.
 */
#include "tests/scene/GlyphLoops.h"

#include <filesystem>

#include "geometry/Shape2DB.h"

namespace extrusiontest {

std::unique_ptr<halvoren::Font> loadFont(const InstalledFont& font) {
  if (!std::filesystem::exists(font.path)) return nullptr;
  auto loaded = std::make_unique<halvoren::Font>(false, font.type, font.name, font.path, nullptr, 0, -1, nullptr);
  if (loaded->fStatus != 0) return nullptr;
  return loaded;
}

std::unique_ptr<halvoren::Font> loadFontNamed(const std::string& name) {
  for (const InstalledFont& f : kGlyphFonts)
    if (name == f.name) return loadFont(f);
  for (const InstalledFont& f : kMoreFonts)
    if (name == f.name) return loadFont(f);
  return nullptr;
}

InputProfile2 glyphProfile(halvoren::Font& font, unsigned short code, double size) {
  InputProfile2 profile;
  if (font.FindCharIndex(code) < 0) return profile;
  if (const InputProfile2* p = font.GetProfile(code)) profile = *p;
  profile.scale(size);
  return profile;
}

std::vector<qrArrayClass<Vector2>> flattenedLoops(const InputProfile2& profile, double flatness) {
  Shape2DB flat;
  profile.polylineFlatten(flatness, 0.0, &flat);
  std::vector<qrArrayClass<Vector2>> loops;
  for (int e = 0; e < flat.elements.count; ++e) {
    const Shape2Element& el = flat.elements.data[e];
    qrArrayClass<Vector2> loop;
    for (int k = 0; k < el.vertices.count; ++k) {
      const Vector2& p = flat.vertices.data[el.vertices.data[k]];
      // Only a point away from the last kept one is added: A, A, B, A comes through as A, B, A.
      // The trimming below then drops the closing A, and the two points left are too few for a
      // loop.
      if (loop.count == 0 || distance2(p, loop.data[loop.count - 1]) > 0) loop.add(p);
    }
    while (loop.count > 1 && distance2(loop.data[0], loop.data[loop.count - 1]) == 0) --loop.count;
    if (loop.count >= 3) loops.push_back(loop);
  }
  return loops;
}

}  // namespace extrusiontest
