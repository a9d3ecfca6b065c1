// Opens TrueType and Type 1 faces and reads every mapped glyph's outline,
// with our parsers and with FreeType doing the same work; prints
// microseconds per face open and per glyph (the fastest of the repeats).
//   fonts_bench [repeats]
//   fonts_bench --hash FACE...   one line per glyph slot: face, code and a
//                                hash of its outline, advance and bearing
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool isType1(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  return ext == ".t1" || ext == ".pfa" || ext == ".pfb";
}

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

qrArrayClass<unsigned short> charList(const std::vector<unsigned short>& codes) {
  qrArrayClass<unsigned short> list;
  for (unsigned short c : codes) list.add(c);
  return list;
}

struct Result {
  double open = 1e300, glyph = 1e300;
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
    r.open = std::min(r.open, microseconds(t1 - t0));
    r.glyph = std::min(r.glyph, microseconds(t2 - t1) / double(glyphs.empty() ? 1 : glyphs.size()));
  }
  r.glyphs = int(glyphs.size());
  return r;
}

void print(const char* who, const char* face, const Result& r) {
  std::printf("%-9s %-28s open %9.1f us   %6.2f us/glyph  (%d glyphs)\n", who, face, r.open, r.glyph, r.glyphs);
}

// Ours on a TrueType face: the open is a font made for one character, the
// glyphs' time what a font of every mapped code takes beyond it (the
// fastest of each).
void timeTrueType(FT_Library library, const char* label, const char* path, int repeats) {
  const std::vector<unsigned short> codes = mappedCodes(library, path);
  if (codes.empty()) {
    std::printf("%s: cannot be read (%s)\n", label, path);
    return;
  }
  Result ours;
  double whole = 1e300;
  for (int k = 0; k < repeats; ++k) {
    qrArrayClass<unsigned short> one;
    one.add(77);
    qrArrayClass<unsigned short> all = charList(codes);
    const auto t0 = Clock::now();
    halvoren::Font open(false, halvoren::Font::kTrueType, label, path, nullptr, 0, 0, &one);
    const auto t1 = Clock::now();
    halvoren::Font font(false, halvoren::Font::kTrueType, label, path, nullptr, 0, 0, &all);
    const auto t2 = Clock::now();
    ours.glyphs = all.count;
    ours.open = std::min(ours.open, microseconds(t1 - t0));
    whole = std::min(whole, microseconds(t2 - t1));
  }
  ours.glyph = (whole - ours.open) / double(ours.glyphs);
  print("ours", label, ours);
  FT_Face face;
  std::vector<unsigned> glyphs;
  if (!FT_New_Face(library, path, 0, &face)) {
    for (unsigned short c : codes) glyphs.push_back(FT_Get_Char_Index(face, c));
    FT_Done_Face(face);
  }
  print("FreeType", label, freetype(library, path, glyphs, repeats));
}

// Ours on a Type 1 face, which is always read whole for all 256 codes: its
// time per glyph is the load time over the encoded glyphs. FreeType's total
// is its open and every glyph of the face.
void timeType1(FT_Library library, const char* label, const char* path, int repeats) {
  Result ours;
  for (int k = 0; k < repeats; ++k) {
    const auto t0 = Clock::now();
    halvoren::Font font(false, halvoren::Font::kType1, label, path, nullptr, 0, -1, nullptr);
    const auto t1 = Clock::now();
    int encoded = 0;
    for (int c = 0; c < 256; ++c) encoded += font.GetWidth((unsigned short)c) > 0;
    ours.glyphs = encoded;
    ours.open = std::min(ours.open, microseconds(t1 - t0));
  }
  ours.glyph = ours.open / (ours.glyphs ? ours.glyphs : 1);
  print("ours", label, ours);
  FT_Face face;
  std::vector<unsigned> glyphs;
  if (!FT_New_Face(library, path, 0, &face)) {
    for (int g = 0; g < face->num_glyphs; ++g) glyphs.push_back(unsigned(g));
    FT_Done_Face(face);
  }
  const Result theirs = freetype(library, path, glyphs, repeats);
  print("FreeType", label, theirs);
  std::printf("%-9s %-28s whole font ours %.1f us, FreeType open and every glyph %.1f us\n", "", label, ours.open,
              theirs.open + theirs.glyph * theirs.glyphs);
}

// FNV-1a over the bytes of values.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  template <class T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
};

// Prints one line per slot of the font: its code and the hash of its
// advance, bearing and every outline (curve kinds, flags, lengths, points).
int hashFace(FT_Library library, const char* path) {
  const bool type1 = isType1(path);
  std::vector<unsigned short> codes;
  if (type1)
    for (int c = 0; c < 256; ++c) codes.push_back((unsigned short)c);
  else
    codes = mappedCodes(library, path);
  qrArrayClass<unsigned short> list = charList(codes);
  halvoren::Font font(false, type1 ? halvoren::Font::kType1 : halvoren::Font::kTrueType, "", path, nullptr, 0,
                      type1 ? -1 : 0, type1 ? nullptr : &list);
  std::printf("%s face status %d \"%s\" height %.9g width %.9g em %.17g\n", path, int(font.fStatus),
              font.GetStatusMessage(), double(font.fHeight), double(font.fWidth), font.fEmWidth);
  const int slots = type1 ? 256 : font.fChars.count;
  for (int i = 0; i < slots; ++i) {
    const unsigned short code = type1 ? (unsigned short)i : font.fChars[i];
    Hash h;
    h.add(font.GetWidth(code));
    h.add(font.GetLeftSidebearing(code));
    const InputProfile2* profile = font.GetProfile(code);
    const int outlines = profile ? profile->outlines.count : -1;
    h.add(outlines);
    for (int o = 0; o < outlines; ++o) {
      const CompositeCurve2& chain = profile->outlines[o];
      h.add(chain.closed);
      h.add(chain.curves.count);
      for (int c = 0; c < chain.curves.count; ++c) {
        const Curve2& curve = chain.curves[c];
        h.add(curve.type);
        h.add(curve.flags);
        h.add(curve.length);
        h.add(curve.controlPoints.count);
        for (int p = 0; p < curve.controlPoints.count; ++p) {
          h.add(curve.controlPoints.data[p].x);
          h.add(curve.controlPoints.data[p].y);
        }
      }
    }
    std::printf("%s %u %016" PRIx64 "\n", path, unsigned(code), h.value);
  }
  return font.fStatus == 0 ? 0 : 1;
}

}  // namespace

static int programMain(int argc, char** argv) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 1;
  int status = 0;
  if (argc > 1 && std::strcmp(argv[1], "--hash") == 0) {
    for (int i = 2; i < argc; ++i) status |= hashFace(library, argv[i]);
  } else {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    timeTrueType(library, "DejaVu Sans (TrueType)", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", repeats);
    timeTrueType(library, "Liberation Sans (TrueType)",
                 "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", repeats);
    timeType1(library, "Nimbus Sans (Type 1)", "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", repeats);
  }
  FT_Done_FreeType(library);
  return status;
}

int main(int argc, char** argv) {
  return runProgram("fonts_bench", [&] { return programMain(argc, argv); });
}
