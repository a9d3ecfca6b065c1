// Outline engine on real glyphs: every glyph of DejaVu Sans is read with
// FreeType, built into curves, flattened, oriented, united and taken apart
// into convex pieces. Prints the mean microseconds per glyph of our union,
// of Clipper's union of the same loops and of our convex extraction, and
// checks every glyph's result (union area against Clipper's, pieces' area
// against the union's).
//
//   outline_bench [font.ttf] [--offset d] [--verbose] [--write-union-cases file]
//
// --offset moves every loop sideways by d font units before the union (as
// the extrusion offsets a face), so that loops overlap and cross.
// --write-union-cases appends union test records of a few offset letters.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/InputProfile2.h"
#include "geometry/PolyShape2.h"
#include "geometry/Shape2DB.h"

#ifdef HALVOREN_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

using Loop = std::vector<Vector2>;
using Loops = std::vector<Loop>;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// FreeType's outline walk, building one outline of curves per contour.
struct OutlineBuilder {
  InputProfile2 profile;
  Vector2 at;

  static Vector2 vec(const FT_Vector* v) { return Vector2(v->x, v->y); }
  CompositeCurve2& current() { return profile.outlines.data[profile.outlines.count - 1]; }
  void addCurve(Curve2::Type type, std::initializer_list<Vector2> pts) {
    Curve2 c;
    c.type = type;
    c.appendPoint(at);
    for (const Vector2& p : pts) c.appendPoint(p);
    c.computeLength();
    current().curves.add(c);
    at = *(pts.end() - 1);
  }
  static int moveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<OutlineBuilder*>(user);
    b->closeContour();
    CompositeCurve2 o;
    b->profile.outlines.add(o);
    b->at = vec(to);
    return 0;
  }
  static int lineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->addCurve(Curve2::kLinear, {vec(to)});
    return 0;
  }
  static int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->addCurve(Curve2::kBezier, {vec(c), vec(to)});
    return 0;
  }
  static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->addCurve(Curve2::kBezier, {vec(c1), vec(c2), vec(to)});
    return 0;
  }
  // Contours close implicitly: a closing line where the ends differ.
  void closeContour() {
    if (profile.outlines.count == 0 || current().curves.count == 0) return;
    const Vector2 start = current().curves.data[0].getPoint(0);
    if (!(at == start)) addCurve(Curve2::kLinear, {start});
    current().verifyFlags();
  }
};

// The glyph's flattened loops, as the profile geometry holds them.
bool glyphLoops(FT_Face face, unsigned index, Loops& loops) {
  loops.clear();
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  OutlineBuilder b;
  FT_Outline_Funcs funcs = {};
  funcs.move_to = OutlineBuilder::moveTo;
  funcs.line_to = OutlineBuilder::lineTo;
  funcs.conic_to = OutlineBuilder::conicTo;
  funcs.cubic_to = OutlineBuilder::cubicTo;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &b) != 0) return false;
  b.closeContour();
  Shape2DB db;
  if (b.profile.polylineFlatten(2.0, 30.0, &db) != 0) return false;
  for (int e = 0; e < db.elementCount(); ++e) {
    Loop l;
    const Shape2Element& el = db.elements.data[e];
    for (int k = 0; k < el.vertices.count; ++k) l.push_back(db.getVertex(el.vertices.data[k]));
    if (l.size() >= 3) loops.push_back(l);
  }
  return !loops.empty();
}

void toShape(const Loops& loops, PolyShape2& shape) {
  qrArrayClass<Vector2> pts, none;
  for (const Loop& l : loops) {
    pts.count = 0;
    for (const Vector2& p : l) pts.add(p);
    shape.addLoop(pts, none);
  }
}

Loops shapeLoops(const PolyShape2& shape) {
  Loops out;
  std::vector<bool> seen(shape.prec.count, false);
  for (int s = 0; s < shape.prec.count; ++s) {
    if (seen[s] || !shape.isLive(s)) continue;
    Loop l;
    for (int cur = s; cur >= 0 && !seen[cur]; cur = shape.liveNext(cur)) {
      seen[cur] = true;
      l.push_back(shape.pointOf(cur));
    }
    out.push_back(l);
  }
  return out;
}

double area(const Loop& l) {
  double sum = 0;
  for (size_t k = 0; k < l.size(); ++k) {
    const Vector2& a = l[k];
    const Vector2& b = l[(k + 1) % l.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return 0.5 * sum;
}

double area(const Loops& loops) {
  double sum = 0;
  for (const Loop& l : loops) sum += area(l);
  return sum;
}

// Every loop moved d to the right of its direction of travel (outwards for
// counter-clockwise outer loops), by the corner normals the spike removal
// also uses; sharp corners overshoot, so the offset loops cross.
Loops offsetLoops(const Loops& loops, double d) {
  Loops out;
  for (const Loop& l : loops) {
    const size_t n = l.size();
    Loop o;
    for (size_t k = 0; k < n; ++k) {
      const Vector2 u = unit(l[k] - l[(k + n - 1) % n]), w = unit(l[(k + 1) % n] - l[k]);
      const Vector2 m = unit(u + w);
      const double c = dot(m, w);
      const double s = c > 0.2 ? d / c : d / 0.2;  // miter, limited
      o.push_back(l[k] + Vector2(m.y, -m.x) * s);
    }
    out.push_back(o);
  }
  return out;
}

#ifdef HALVOREN_HAVE_CLIPPER
// Fine enough that rounding to Clipper's integers moves areas far less than
// the comparison allows, small enough for its fast 62-bit range.
constexpr double kClipperScale = 262144;

ClipperLib::Paths clipperPaths(const Loops& loops) {
  ClipperLib::Paths paths;
  for (const Loop& l : loops) {
    ClipperLib::Path p;
    for (const Vector2& v : l)
      p.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(v.x * kClipperScale)),
                                       static_cast<ClipperLib::cInt>(std::llround(v.y * kClipperScale))));
    paths.push_back(p);
  }
  return paths;
}

double clipperArea(const ClipperLib::Paths& paths) {
  double sum = 0;
  for (const ClipperLib::Path& p : paths) sum += ClipperLib::Area(p);
  return sum / (kClipperScale * kClipperScale);
}
#endif

// Oriented face loops of a glyph (outer counter-clockwise, holes clockwise),
// optionally offset.
Loops faceLoops(const Loops& raw, double offset) {
  PolyShape2 shape;
  toShape(raw, shape);
  shape.orientHoles();
  Loops oriented = shapeLoops(shape);
  return offset != 0 ? offsetLoops(oriented, offset) : oriented;
}

int writeUnionCases(FT_Face face, const char* path) {
  std::FILE* out = std::fopen(path, "a");
  if (!out) return 1;
#ifdef HALVOREN_HAVE_CLIPPER
  const char* letters = "aegB8%@&WM";
  for (const char* c = letters; *c; ++c) {
    Loops raw;
    if (!glyphLoops(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(*c)), raw)) continue;
    // Font units scaled to a letter about 600 units high (so the engine's
    // absolute tolerance stays far below the records' precision), offset
    // boldly.
    for (Loop& l : raw)
      for (Vector2& p : l) p = p * (1.0 / 2.5);
    Loops loops = faceLoops(raw, 30);
    // The record holds the points as printed, and Clipper unites exactly those.
    for (Loop& l : loops)
      for (Vector2& p : l) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6f", p.x);
        p.x = std::atof(buf);
        std::snprintf(buf, sizeof buf, "%.6f", p.y);
        p.y = std::atof(buf);
      }
    ClipperLib::Clipper clip;
    clip.StrictlySimple(true);
    ClipperLib::Paths paths;
    {
      ClipperLib::Paths subject;
      for (const Loop& l : loops) {
        ClipperLib::Path p;
        for (const Vector2& v : l) p.push_back(ClipperLib::IntPoint(std::llround(v.x * 1e6), std::llround(v.y * 1e6)));
        subject.push_back(p);
      }
      clip.AddPaths(subject, ClipperLib::ptSubject, true);
      clip.Execute(ClipperLib::ctUnion, paths, ClipperLib::pftPositive, ClipperLib::pftPositive);
    }
    double a = 0;
    for (const ClipperLib::Path& p : paths) a += ClipperLib::Area(p);
    std::fprintf(out, "\nCAPTION: offset outline of the letter %c\nSOL_AREA: %.9f\nSOL_COUNT: %zu\nSUBJECTS\n", *c,
                 a / 1e12, paths.size());
    for (const Loop& l : loops) {
      for (size_t k = 0; k < l.size(); ++k) std::fprintf(out, "%s%.6f,%.6f", k ? ", " : "", l[k].x, l[k].y);
      std::fprintf(out, "\n");
    }
  }
#else
  (void)face;
  std::fprintf(stderr, "built without Clipper: no expected values to write\n");
#endif
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const char* casesPath = nullptr;
  bool verbose = false;
  double offset = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0)
      verbose = true;
    else if (std::strcmp(argv[i], "--offset") == 0 && i + 1 < argc)
      offset = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--write-union-cases") == 0 && i + 1 < argc)
      casesPath = argv[++i];
    else
      fontPath = argv[i];
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath, 0, &face) != 0) {
    std::fprintf(stderr, "cannot open %s\n", fontPath);
    return 1;
  }
  if (casesPath) return writeUnionCases(face, casesPath);

  // The engine writes its diagnostic lines to standard output (a weld's
  // duplicate count for every glyph): they go to /dev/null while the glyphs
  // run, and the figures come after. Per-glyph lines go to standard error.
  std::fflush(stdout);
  const int savedOut = dup(1);
  const int devNull = open("/dev/null", O_WRONLY);
  if (savedOut >= 0 && devNull >= 0) dup2(devNull, 1);

  double oursUnion = 0, clipperUnion = 0, extraction = 0;
  int glyphs = 0, areaMismatches = 0, pieceMismatches = 0, pieces = 0;
  for (FT_Long g = 0; g < face->num_glyphs; ++g) {
    Loops raw;
    if (!glyphLoops(face, static_cast<unsigned>(g), raw)) continue;
    const Loops loops = faceLoops(raw, offset);
    ++glyphs;

    // Each union runs a few times; the fastest run counts, which keeps the
    // other work of the machine out of the figures.
    PolyShape2 shape;
    double ourTime = 1e300;
    for (int run = 0; run < kRuns; ++run) {
      shape.reset();
      toShape(loops, shape);
      const auto t0 = Clock::now();
      shape.findUnionShape();
      ourTime = std::fmin(ourTime, micros(Clock::now() - t0));
    }
    oursUnion += ourTime;
    const double unionArea = area(shapeLoops(shape));

    double clipTime = 1e300, clipArea = unionArea;
#ifdef HALVOREN_HAVE_CLIPPER
    const ClipperLib::Paths subject = clipperPaths(loops);
    for (int run = 0; run < kRuns; ++run) {
      const auto t0 = Clock::now();
      ClipperLib::Clipper clip;
      clip.AddPaths(subject, ClipperLib::ptSubject, true);
      ClipperLib::Paths solution;
      clip.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive, ClipperLib::pftPositive);
      clipTime = std::fmin(clipTime, micros(Clock::now() - t0));
      clipArea = clipperArea(solution);
    }
    clipperUnion += clipTime;
#endif
    if (std::fabs(unionArea - clipArea) > 1e-6 * std::fabs(clipArea) + 1e-3) {
      ++areaMismatches;
      if (verbose)
        std::fprintf(stderr, "glyph %5ld: union area %.6f, Clipper's %.6f\n", static_cast<long>(g), unionArea,
                     clipArea);
    }

    // Convex cap pieces, as the extrusion takes them (without the
    // diagnostic fallback: a valid face never needs it).
    const auto t0 = Clock::now();
    shape.weld(0.001, 0);
    shape.beginPolygonExtraction();
    qrArrayClass<int> out;
    double pieceArea = 0;
    int count = 0;
    while (shape.extractPolygon(out, 256) == 1) {
      Loop l;
      for (int k = 0; k < out.count; ++k) l.push_back(shape.points.data[out.data[k]]);
      if (l.size() >= 3) pieceArea += area(l);
      ++count;
    }
    const double extractTime = micros(Clock::now() - t0);
    extraction += extractTime;
    pieces += count;
    if (std::fabs(pieceArea - unionArea) > 1e-9 * std::fabs(unionArea) + 1e-6) ++pieceMismatches;
    if (verbose)
      std::fprintf(stderr, "glyph %5ld: %3zu loops  union %8.1f us  clipper %8.1f us  extraction %8.1f us\n",
                   static_cast<long>(g), loops.size(), ourTime, clipTime, extractTime);
  }
  std::fflush(stdout);
  if (savedOut >= 0) {
    dup2(savedOut, 1);
    close(savedOut);
  }
  if (devNull >= 0) close(devNull);
  if (glyphs == 0) {
    std::fprintf(stderr, "no glyph outlines in %s\n", fontPath);
    return 1;
  }
  std::printf("%d glyphs of %s (offset %g)\n", glyphs, fontPath, offset);
  std::printf("union:      %9.2f us per glyph\n", oursUnion / glyphs);
#ifdef HALVOREN_HAVE_CLIPPER
  std::printf("clipper:    %9.2f us per glyph\n", clipperUnion / glyphs);
#else
  (void)clipperUnion;
  std::printf("clipper:    not built in (libpolyclipping-dev is missing)\n");
#endif
  std::printf("extraction: %9.2f us per glyph (%d convex pieces)\n", extraction / glyphs, pieces);
  std::printf("glyphs whose union area differs from Clipper's: %d\n", areaMismatches);
  std::printf("glyphs whose pieces do not add up to the face: %d\n", pieceMismatches);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
