// Opens DejaVu Sans and Nimbus Sans and reads every mapped glyph's outline,
// with our parsers and with FreeType doing the same work; prints
// microseconds per face open and per glyph.
//   fonts_bench [repeats]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "core/ProgramEntry.h"
#include "scene/fonts/Font.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

int noop(const FT_Vector*, void*) { return 0; }
int noop2(const FT_Vector*, const FT_Vector*, void*) { return 0; }
int noop3(const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 0; }

// Every code the face's Unicode map holds (TrueType), as our character list.
std::vector<unsigned short> mappedCodes(FT_Library library, const char* path) {
  std::vector<unsigned short> codes;
  FT_Face face;
  if (FT_New_Face(library, path, 0, &face)) return codes;
  FT_UInt glyph;
  for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
    if (c < 0xFFFF) codes.push_back((unsigned short)c);
  FT_Done_Face(face);
  return codes;
}

struct Result {
  double open = 0, glyph = 0;
  int glyphs = 0;
};

// FreeType: open the face, then load and walk the outline of each glyph.
Result freetype(FT_Library library, const char* path, const std::vector<unsigned>& glyphs, int repeats) {
  Result r;
  const FT_Outline_Funcs funcs = {noop, noop, noop2, noop3, 0, 0};
  for (int k = 0; k < repeats; ++k) {
    const auto t0 = Clock::now();
    FT_Face face;
    if (FT_New_Face(library, path, 0, &face)) return r;
    const auto t1 = Clock::now();
    for (unsigned g : glyphs)
      if (!FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        FT_Outline_Decompose(&face->glyph->outline, &funcs, nullptr);
    const auto t2 = Clock::now();
    FT_Done_Face(face);
    r.open += microseconds(t1 - t0);
    r.glyph += microseconds(t2 - t1);
  }
  r.open /= repeats;
  r.glyphs = int(glyphs.size());
  r.glyph /= repeats * double(glyphs.empty() ? 1 : glyphs.size());
  return r;
}

void print(const char* who, const char* face, const Result& r) {
  std::printf("%-9s %-24s open %9.1f us   %6.2f us/glyph  (%d glyphs)\n", who, face, r.open, r.glyph, r.glyphs);
}

}  // namespace

static int programMain(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const char* nimbus = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 1;

  // TrueType: every mapped code of the face.
  std::vector<unsigned short> codes = mappedCodes(library, sans);
  if (!codes.empty()) {
    Result ours;
    for (int k = 0; k < repeats; ++k) {
      qrArrayClass<unsigned short> one;
      one.add(77);
      auto t0 = Clock::now();
      halvoren::Font open(false, halvoren::Font::kTrueType, "DejaVu Sans", sans, nullptr, 0, 0, &one);
      auto t1 = Clock::now();
      qrArrayClass<unsigned short> all;
      for (unsigned short c : codes) all.add(c);
      halvoren::Font font(false, halvoren::Font::kTrueType, "DejaVu Sans", sans, nullptr, 0, 0, &all);
      auto t2 = Clock::now();
      ours.open += microseconds(t1 - t0);
      ours.glyph += microseconds(t2 - t1) - microseconds(t1 - t0);
      ours.glyphs = all.count;
    }
    ours.open /= repeats;
    ours.glyph /= repeats * double(ours.glyphs);
    print("ours", "DejaVu Sans (TrueType)", ours);
    FT_Face face;
    std::vector<unsigned> glyphs;
    if (!FT_New_Face(library, sans, 0, &face)) {
      for (unsigned short c : codes) glyphs.push_back(FT_Get_Char_Index(face, c));
      FT_Done_Face(face);
    }
    print("FreeType", "DejaVu Sans (TrueType)", freetype(library, sans, glyphs, repeats));
  }

  // Type 1: a font is always read whole, for all 256 codes.
  {
    Result ours;
    int encoded = 0;
    for (int k = 0; k < repeats; ++k) {
      auto t0 = Clock::now();
      halvoren::Font font(false, halvoren::Font::kType1, "Nimbus Sans", nimbus, nullptr, 0, -1, nullptr);
      auto t1 = Clock::now();
      encoded = 0;
      for (int c = 0; c < 256; ++c) encoded += font.GetWidth((unsigned short)c) > 0;
      ours.open += microseconds(t1 - t0);
    }
    ours.open /= repeats;
    ours.glyphs = encoded;
    ours.glyph = ours.open / (encoded ? encoded : 1);
    print("ours", "Nimbus Sans (Type 1)", ours);
    FT_Face face;
    std::vector<unsigned> glyphs;
    if (!FT_New_Face(library, nimbus, 0, &face)) {
      for (int g = 0; g < face->num_glyphs; ++g) glyphs.push_back(unsigned(g));
      FT_Done_Face(face);
    }
    print("FreeType", "Nimbus Sans (Type 1)", freetype(library, nimbus, glyphs, repeats));
    std::printf(
        "(ours opens and reads the whole Type 1 font at once: its time per glyph is the load time over "
        "the encoded glyphs)\n");
  }
  FT_Done_FreeType(library);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("fonts_bench", [&] { return programMain(argc, argv); });
}
