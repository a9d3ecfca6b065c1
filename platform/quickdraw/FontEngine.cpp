#include "platform/quickdraw/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/quickdraw/InstalledFamilies.h"
#include "platform/quickdraw/InterfaceFonts.h"

namespace platform {

namespace {

// Cached glyph images beyond this are dropped all at once: interface text
// uses few sizes, so the cache rarely fills.
constexpr size_t kMaxCachedGlyphs = 8192;
constexpr size_t kMaxCachedAdvances = 65536;

}  // namespace

struct FontEngine::Impl {
  // What a style's family and face bits resolve to: the key of its face in
  // `faces` and the width it is set at.
  struct Resolved {
    std::string file;
    int width = 100;
  };

  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;  // by file and face; null when it failed to open
  // Every glyph drawn asks for its style's face: the font file is looked
  // for once per style, not once per glyph. A style whose file was not
  // found or did not open is looked for again, as a font put in place
  // later is then found.
  std::map<std::pair<int16_t, int16_t>, Resolved> styles;
  size_t lookups = 0;
  std::map<std::tuple<std::string, int, uint32_t>, GlyphImage> glyphs;
  std::map<std::tuple<std::string, int, uint32_t>, int> advances;
  GlyphImage none;

  ~Impl() {
    for (auto& [path, face] : faces)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // The face of the style, sized to `pixels`; null when there is none.
  // `file` names the file and the face within it.
  FT_Face face(const TextStyle& style, int pixels, std::string* file) {
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    const auto key = std::make_pair(style.family, style.face);
    auto known = styles.find(key);
    if (known != styles.end()) {
      const auto it = faces.find(known->second.file);
      if (it == faces.end() || !it->second) {
        styles.erase(known);
        known = styles.end();
      }
    }
    if (known == styles.end()) {
      Resolved resolved;
      if (!open(style, resolved)) return nullptr;
      known = styles.emplace(key, std::move(resolved)).first;
    }
    *file = known->second.file;
    FT_Face f = faces[*file];
    const FT_F26Dot6 height = FT_F26Dot6(pixels) * 64;
    if (FT_Set_Char_Size(f, height * known->second.width / 100, height, 72, 72) != 0) return nullptr;
    return f;
  }

  // Looks for the style's font file and opens its face; false when there is
  // no file or it does not open.
  bool open(const TextStyle& style, Resolved& resolved) {
    ++lookups;
    FontContainer container;
    resolved.width = 100;  // percent of the face's own width
    if (!installedFontContainer(style.family, style.face, &container)) {
      container = FontContainer{interfaceFontFile(style.family, style.face), 0};
      resolved.width = interfaceFontWidth(style.family);
    }
    if (container.path.empty()) return false;
    resolved.file = container.path + '\n' + std::to_string(container.faceIndex);
    // A narrower setting is a face of its own, so that its glyphs and
    // advances are cached apart from the full-width ones.
    if (resolved.width != 100) resolved.file += '\n' + std::to_string(resolved.width) + '%';
    auto it = faces.find(resolved.file);
    if (it == faces.end()) {
      FT_Face f = nullptr;
      if (FT_New_Face(library, container.path.c_str(), container.faceIndex, &f) != 0) f = nullptr;
      it = faces.emplace(resolved.file, f).first;
    }
    return it->second != nullptr;
  }
};

FontEngine::FontEngine() : fImpl(std::make_unique<Impl>()) {}
FontEngine::~FontEngine() = default;

int16_t FontEngine::pixelSize(int16_t size) { return size <= 0 ? 12 : std::min<int16_t>(size, 512); }

int16_t FontEngine::measureSize(int16_t size) { return size <= 0 ? 12 : size; }

size_t FontEngine::fileLookups() const { return fImpl->lookups; }

TextMetrics FontEngine::metrics(const TextStyle& style) {
  std::string file;
  FT_Face f = fImpl->face(style, measureSize(style.size), &file);
  if (!f) return {};
  const FT_Size_Metrics& m = f->size->metrics;
  TextMetrics out;
  out.ascent = int((m.ascender + 63) >> 6);
  out.descent = int((-m.descender + 63) >> 6);
  out.leading = std::max(0, int((m.height + 32) >> 6) - out.ascent - out.descent);
  out.widMax = int((m.max_advance + 63) >> 6);
  return out;
}

int FontEngine::advance(const TextStyle& style, uint32_t codepoint) {
  const int pixels = measureSize(style.size);
  if (pixels <= pixelSize(style.size)) return glyph(style, codepoint).advance;
  // Past the images' limit only the outline's advance is loaded.
  std::string file;
  FT_Face f = fImpl->face(style, pixels, &file);
  if (!f) return 0;
  auto key = std::make_tuple(file, pixels, codepoint);
  auto it = fImpl->advances.find(key);
  if (it != fImpl->advances.end()) return it->second;
  if (fImpl->advances.size() >= kMaxCachedAdvances) fImpl->advances.clear();
  int width = 0;
  if (FT_Load_Glyph(f, FT_Get_Char_Index(f, codepoint), FT_LOAD_DEFAULT) == 0)
    width = int((f->glyph->advance.x + 32) >> 6);
  return fImpl->advances.emplace(std::move(key), width).first->second;
}

const GlyphImage& FontEngine::glyph(const TextStyle& style, uint32_t codepoint) {
  std::string file;
  FT_Face f = fImpl->face(style, pixelSize(style.size), &file);
  if (!f) return fImpl->none;
  auto key = std::make_tuple(file, int(pixelSize(style.size)), codepoint);
  auto it = fImpl->glyphs.find(key);
  if (it != fImpl->glyphs.end()) return it->second;
  if (fImpl->glyphs.size() >= kMaxCachedGlyphs) fImpl->glyphs.clear();

  GlyphImage g;
  if (FT_Load_Glyph(f, FT_Get_Char_Index(f, codepoint), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer) {
      g.width = int(bm.width);
      g.height = int(bm.rows);
      g.coverage.resize(size_t(g.width) * g.height);
      for (int y = 0; y < g.height; ++y)
        std::copy_n(bm.buffer + ptrdiff_t(y) * bm.pitch, g.width, g.coverage.begin() + ptrdiff_t(y) * g.width);
    }
  }
  return fImpl->glyphs.emplace(std::move(key), std::move(g)).first->second;
}

}  // namespace platform
