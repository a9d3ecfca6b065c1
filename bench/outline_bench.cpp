// Outline engine on real glyphs and on generated artwork.
//
//   outline_bench [font ...] [--offset d] [--corner-offset] [--verbose] [--write-union-cases file]
//                 [--glyph g] [--runs n] [--tile step] [--hash file]
//   outline_bench --synthetic [--family name] [--max-points n]
//   --trim: let the C library hand freed memory back after every union
//
// Glyph mode: every glyph of each face (DejaVu Sans when none is named) is
// read with FreeType, built into curves, flattened, oriented, optionally
// offset by d font units (as the extrusion offsets a face, so that loops
// overlap and cross), united and taken apart into convex pieces. Prints per
// face the mean and the worst glyph's processor microseconds of our union and of
// Clipper's union of the same loops, and of our convex extraction, and
// checks every glyph: union area against Clipper's, and the pieces against
// the face (they add up to it, none reaches outside it or over another).
// Where the areas differ by more than a millionth, the region between the
// two unions is measured: the engine closes or fills slivers narrower than
// its tolerance, which Clipper keeps.
//
// Synthetic mode: generated families (a column, a row, a chain of rings, a
// grid of touching squares, a spiral of overlapping octagons, a star of
// spikes) from 1,000 to 100,000 points; prints both engines' times, the
// growth exponent from the smallest to the largest size and the peak memory.
//
// --corner-offset moves every point along its corner's normal instead (the
// tests' offset: sharp corners overshoot, so that the offset loops of a
// crowded symbol cross each other near one point by the dozen).
//
// --tile also times tiling every united glyph into squares of the given
// side (font units), as the extrusion tiles large caps.
//
// --glyph takes one glyph only and --runs sets how often each union runs
// (3), for profiling one slow glyph.
//
// --write-union-cases appends union test records of a few offset letters.
//
// --hash file appends a line per glyph (face, offset, corner mode, glyph,
// and a hash of the bits of its union's coordinates loop by loop, with what
// findUnionShape answered) and prints the face's hash of them all: a change
// meant to leave the unions alone leaves every line the same.
#include <inttypes.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ProgramEntry.h"
#include "geometry/PolyShape2.h"
#include "scene/OutlineOffset.h"
#include "tests/geometry/GlyphOutlines.h"

using namespace glyph_outlines;

namespace {

// Oriented face loops of a glyph, each moved by the extrusion's own outline
// offset (with its default fold repair) when the offset is not 0.
bool cornerOffset = false;

Loops offsetFaceLoops(const Loops& raw, double offset) {
  if (cornerOffset) return faceLoops(raw, offset);
  Loops loops = faceLoops(raw, 0);
  if (offset == 0) return loops;
  qrArrayClass<Vector2> in, out;
  for (Loop& l : loops) {
    in.count = 0;
    for (const Vector2& p : l) in.add(p);
    offsetFace_EdgeOffsetVersion(in, offset, out, kMitreFanNearRuns);
    l.assign(out.data, out.data + out.count);
  }
  return loops;
}

// The process's processor time (user and system), not the wall clock: on a
// machine shared with other work the wall clock counts their turns too.
struct Clock {
  using duration = std::chrono::nanoseconds;
  static duration now() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }
};

int runsPerUnion = 3;
long onlyGlyph = -1;
double tileStep = 0;
std::FILE* hashOut = nullptr;

// FNV-1a over bytes.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void add(const void* data, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < n; ++k) value = (value ^ b[k]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
};

// The union's loops to the bit, and how many points each has.
uint64_t unionHash(const Loops& united, int answer) {
  Hash h;
  h.add(answer);
  for (const Loop& l : united) {
    h.add(l.size());
    for (const Vector2& p : l) {
      h.add(p.x);
      h.add(p.y);
    }
  }
  return h.value;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double area(const Loops& loops) { return outline_test::totalArea(loops); }

#ifdef HALVOREN_HAVE_CLIPPER
// Fine enough that rounding to Clipper's integers moves areas far less than
// the comparison allows, small enough for its fast 62-bit range.
constexpr double kBenchClipperScale = 262144;

ClipperLib::Paths clipperPaths(const Loops& loops, double scale = kBenchClipperScale) {
  ClipperLib::Paths paths;
  for (const Loop& l : loops) {
    ClipperLib::Path p;
    for (const Vector2& v : l)
      p.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(v.x * scale)),
                                       static_cast<ClipperLib::cInt>(std::llround(v.y * scale))));
    paths.push_back(p);
  }
  return paths;
}

double clipperArea(const ClipperLib::Paths& paths, double scale = kBenchClipperScale) {
  double sum = 0;
  for (const ClipperLib::Path& p : paths) sum += ClipperLib::Area(p);
  return sum / (scale * scale);
}

// Clipper's union under the positive rule; answers the area.
double clipperUnite(const ClipperLib::Paths& subject, double scale = kBenchClipperScale) {
  ClipperLib::Clipper clip;
  clip.AddPaths(subject, ClipperLib::ptSubject, true);
  ClipperLib::Paths solution;
  clip.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive, ClipperLib::pftPositive);
  return clipperArea(solution, scale);
}
#endif

// Our union, as the extrusion runs it; answers the area.
double ourUnite(const Loops& loops, PolyShape2& shape) {
  shape.reset();
  toShape(loops, shape);
  shape.findUnionShape();
  return area(outline_test::loopsOf(shape));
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
    Loops loops = offsetFaceLoops(raw, 30);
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

// ---- Glyph faces ----

struct FaceFigures {
  int glyphs = 0, areaMismatches = 0, areaBeyondMillionth = 0, areaBeyondSlivers = 0, tilingFaults = 0, pieces = 0;
  double ours = 0, clipper = 0, extraction = 0, tiling = 0;  // summed microseconds
  double oursWorst = 0, clipperWorst = 0, worstRatio = 0, tilingWorst = 0;
  long tileLinks = 0;
  long worstRatioGlyph = -1;
};

bool runFace(FT_Library library, const char* fontPath, double offset, bool verbose) {
  FT_Face face;
  if (FT_New_Face(library, fontPath, 0, &face) != 0) {
    std::fprintf(stderr, "cannot open %s\n", fontPath);
    return false;
  }
  FaceFigures f;
  Hash faceHash;
  for (FT_Long g = 0; g < face->num_glyphs; ++g) {
    if (onlyGlyph >= 0 && g != onlyGlyph) continue;
    Loops raw;
    if (!glyphLoops(face, static_cast<unsigned>(g), raw)) continue;
    const Loops loops = offsetFaceLoops(raw, offset);
    ++f.glyphs;

    // Each union runs a few times; the fastest run counts, which keeps the
    // other work of the machine out of the figures.
    PolyShape2 shape;
    double ourTime = 1e300, unionArea = 0;
    int answer = 0;
    for (int run = 0; run < runsPerUnion; ++run) {
      const auto t0 = Clock::now();
      shape.reset();
      toShape(loops, shape);
      answer = shape.findUnionShape();
      ourTime = std::fmin(ourTime, micros(Clock::now() - t0));
    }
    const Loops united = outline_test::loopsOf(shape);
    if (hashOut) {
      const uint64_t h = unionHash(united, answer);
      faceHash.add(h);
      std::fprintf(hashOut, "%s %g %d %ld %016" PRIx64 "\n", fontPath, offset, cornerOffset ? 1 : 0,
                   static_cast<long>(g), h);
    }
    unionArea = area(united);
    f.ours += ourTime;
    f.oursWorst = std::fmax(f.oursWorst, ourTime);

    double clipTime = 1e300, clipArea = unionArea;
#ifdef HALVOREN_HAVE_CLIPPER
    const ClipperLib::Paths subject = clipperPaths(loops);
    for (int run = 0; run < runsPerUnion; ++run) {
      const auto t0 = Clock::now();
      clipArea = clipperUnite(subject);
      clipTime = std::fmin(clipTime, micros(Clock::now() - t0));
    }
    f.clipper += clipTime;
    f.clipperWorst = std::fmax(f.clipperWorst, clipTime);
    if (ourTime / clipTime > f.worstRatio) {
      f.worstRatio = ourTime / clipTime;
      f.worstRatioGlyph = g;
    }
#endif
    if (std::fabs(unionArea - clipArea) > 1e-6 * std::fabs(clipArea) + 1e-3) ++f.areaMismatches;
    if (std::fabs(unionArea - clipArea) > 1e-6 * std::fabs(clipArea)) {
      ++f.areaBeyondMillionth;
      double widest = 0;  // the widest piece between the two unions
#ifdef HALVOREN_HAVE_CLIPPER
      widest = outline_test::widestDifference(united, outline_test::clipperUnion(loops));
      if (widest > PolyShape2::kTolerance) ++f.areaBeyondSlivers;
#endif
      if (verbose)
        std::fprintf(stderr, "glyph %5ld: union area %.6f, Clipper's %.6f (%.2g of it; between them %.2g wide)\n",
                     static_cast<long>(g), unionArea, clipArea, std::fabs(unionArea - clipArea) / std::fabs(clipArea),
                     widest);
    }

    if (tileStep > 0) {
      double best = 1e300;
      PolyShape2 tiled;
      for (int run = 0; run < runsPerUnion; ++run) {
        tiled = shape;
        const auto t0 = Clock::now();
        tiled.tile(Vector2(tileStep, tileStep), Vector2(0, 0), 0);
        best = std::fmin(best, micros(Clock::now() - t0));
      }
      f.tiling += best;
      f.tilingWorst = std::fmax(f.tilingWorst, best);
      f.tileLinks += tiled.prec.count;
    }

    // Convex cap pieces, as the extrusion takes them.
    const auto t0 = Clock::now();
    shape.weld(0.001, 0);
    qrArrayClass<qrArrayClass<int>> out;
    shape.extractConvexPieces(256, out);
    const double extractTime = micros(Clock::now() - t0);
    f.extraction += extractTime;
    f.pieces += out.count;
    Loops pieces;
    for (int p = 0; p < out.count; ++p) {
      Loop l;
      for (int k = 0; k < out.data[p].count; ++k) l.push_back(shape.points.data[out.data[p].data[k]]);
      pieces.push_back(l);
    }
    const outline_test::TilingFaults t = outline_test::tilingFaults(united, pieces, 256, 400);
    if (!t.ok()) {
      ++f.tilingFaults;
      if (verbose)
        std::fprintf(stderr, "glyph %5ld: pieces %.3f against the face's %.3f, %d wrong probes, %d bad pieces\n",
                     static_cast<long>(g), t.pieceArea, t.faceArea, t.wrongProbes, t.badPieces);
    }
    if (verbose)
      std::fprintf(stderr, "glyph %5ld: %3zu loops  union %8.1f us  clipper %8.1f us  extraction %8.1f us\n",
                   static_cast<long>(g), loops.size(), ourTime, clipTime, extractTime);
  }
  FT_Done_Face(face);
  if (f.glyphs == 0) {
    std::fprintf(stderr, "no glyph outlines in %s\n", fontPath);
    return false;
  }
  std::printf("%d glyphs of %s (offset %g)\n", f.glyphs, fontPath, offset);
  std::printf("  union:      mean %9.2f us, worst glyph %9.1f us\n", f.ours / f.glyphs, f.oursWorst);
#ifdef HALVOREN_HAVE_CLIPPER
  std::printf("  clipper:    mean %9.2f us, worst glyph %9.1f us\n", f.clipper / f.glyphs, f.clipperWorst);
  std::printf("  ours/clipper: mean %.2f, worst glyph %.2f; largest ratio of one glyph %.2f (glyph %ld)\n",
              f.ours / f.clipper, f.oursWorst / f.clipperWorst, f.worstRatio, f.worstRatioGlyph);
#else
  std::printf("  clipper:    not built in (libpolyclipping-dev is missing)\n");
#endif
  std::printf("  extraction: mean %9.2f us (%d convex pieces)\n", f.extraction / f.glyphs, f.pieces);
  if (tileStep > 0)
    std::printf("  tiling by %g: mean %9.2f us, worst glyph %9.1f us (%ld links)\n", tileStep, f.tiling / f.glyphs,
                f.tilingWorst, f.tileLinks);
  std::printf("  glyphs whose union area differs from Clipper's: %d\n", f.areaMismatches);
  std::printf(
      "  glyphs whose union area differs from Clipper's by more than 1e-6 of it: %d (%d by more than slivers narrower "
      "than the tolerance)\n",
      f.areaBeyondMillionth, f.areaBeyondSlivers);
  std::printf("  glyphs whose pieces do not tile the face: %d\n", f.tilingFaults);
  if (hashOut) std::printf("  hash of the unions: %016" PRIx64 "\n", faceHash.value);
  return true;
}

// ---- Generated artwork ----

Loop polygonAround(Vector2 c, double r, int corners, bool clockwise, double turn = 0) {
  Loop l;
  for (int k = 0; k < corners; ++k) {
    const double a = turn + 6.283185307179586 * k / corners * (clockwise ? -1 : 1);
    l.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
  }
  return l;
}

// Overlapping octagons, each reaching into the next by a third of its width.
Loops octagonsAt(const std::vector<Vector2>& centres) {
  Loops loops;
  for (const Vector2& c : centres) loops.push_back(polygonAround(c, 10, 8, false, 0.3));
  return loops;
}

using Family = std::function<Loops(int points)>;

struct NamedFamily {
  const char* name;
  Family make;
};

std::vector<NamedFamily> families() {
  return {
      {"column",
       [](int n) {
         std::vector<Vector2> c;
         for (int k = 0; k < n / 8; ++k) c.push_back(Vector2(0, 14.0 * k));
         return octagonsAt(c);
       }},
      {"row",
       [](int n) {
         std::vector<Vector2> c;
         for (int k = 0; k < n / 8; ++k) c.push_back(Vector2(14.0 * k, 0));
         return octagonsAt(c);
       }},
      {"chain",
       // Rings (an octagon with an octagonal hole), each linked through the next.
       [](int n) {
         Loops loops;
         for (int k = 0; k < n / 16; ++k) {
           const Vector2 c(15.0 * k, 0.5 * k);
           loops.push_back(polygonAround(c, 10, 8, false, 0.1));
           loops.push_back(polygonAround(c, 6, 8, true, 0.1));
         }
         return loops;
       }},
      {"grid",
       // Squares on a unit lattice, each sharing its edges with its neighbours.
       [](int n) {
         Loops loops;
         const int side = static_cast<int>(std::sqrt(n / 4.0));
         for (int i = 0; i < side; ++i)
           for (int j = 0; j < side; ++j)
             loops.push_back({{1.0 * i, 1.0 * j}, {i + 1.0, 1.0 * j}, {i + 1.0, j + 1.0}, {1.0 * i, j + 1.0}});
         return loops;
       }},
      {"spiral",
       // Octagons along an Archimedean spiral whose turns lie 30 apart.
       [](int n) {
         std::vector<Vector2> c;
         double a = 1;
         for (int k = 0; k < n / 8; ++k) {
           const double r = 30 * a / 6.283185307179586;
           c.push_back(Vector2(r * std::cos(a), r * std::sin(a)));
           a += 14 / r;  // 14 along the curve
         }
         return octagonsAt(c);
       }},
      {"star",
       // One loop of spikes about a small core: every edge's box meets
       // those of a quarter of the others.
       [](int n) {
         Loop l;
         for (int k = 0; k < n; ++k) {
           const double a = 6.283185307179586 * k / n, r = k % 2 ? 1000 : 20;
           l.push_back(Vector2(r * std::cos(a), r * std::sin(a)));
         }
         return Loops{l};
       }},
  };
}

long peakKilobytes() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int runSynthetic(const char* only, int maxPoints) {
  const int sizes[] = {1000, 3000, 10000, 30000, 100000};
  std::printf("%-8s %8s %12s %12s %9s %11s\n", "family", "points", "ours ms", "clipper ms", "ours/clip", "area diff");
  for (const NamedFamily& fam : families()) {
    if (only && std::strcmp(only, fam.name) != 0) continue;
    double first[2] = {0, 0}, last[2] = {0, 0};
    int firstN = 0, lastN = 0;
    for (int n : sizes) {
      if (n > maxPoints) break;
      const Loops loops = fam.make(n);
      int points = 0;
      for (const Loop& l : loops) points += static_cast<int>(l.size());
      // The fastest of a few runs, as long as they take no more than a few
      // seconds: a single run counts the machine's other work and the
      // first touch of fresh memory, which blur the growth exponents.
      auto runsWithin = [](double firstMs) { return firstMs * runsPerUnion <= 5000 ? runsPerUnion : 1; };
      PolyShape2 shape;
      double ours = 1e300, ourArea = 0;
      for (int run = 0, runs = 1; run < runs; ++run) {
        const auto t0 = Clock::now();
        ourArea = ourUnite(loops, shape);
        ours = std::fmin(ours, micros(Clock::now() - t0) / 1000);
        if (run == 0) runs = runsWithin(ours);
      }
      double clip = 0, clipArea = ourArea;
#ifdef HALVOREN_HAVE_CLIPPER
      // Coordinates up to about 1e5: a coarser scale keeps Clipper in its fast range.
      const double scale = 4096;
      const ClipperLib::Paths subject = clipperPaths(loops, scale);
      clip = 1e300;
      for (int run = 0, runs = 1; run < runs; ++run) {
        const auto t0 = Clock::now();
        clipArea = clipperUnite(subject, scale);
        clip = std::fmin(clip, micros(Clock::now() - t0) / 1000);
        if (run == 0) runs = runsWithin(clip);
      }
#endif
      std::printf("%-8s %8d %12.2f %12.2f %9.2f %11.2e\n", fam.name, points, ours, clip, clip > 0 ? ours / clip : 0,
                  std::fabs(ourArea - clipArea) / std::fmax(1, std::fabs(clipArea)));
      std::fflush(stdout);
      if (firstN == 0) {
        firstN = points;
        first[0] = ours;
        first[1] = clip;
      }
      lastN = points;
      last[0] = ours;
      last[1] = clip;
    }
    if (lastN > firstN) {
      const double span = std::log(static_cast<double>(lastN) / firstN);
      std::printf("%-8s growth exponent %d..%d points: ours %.2f, clipper %.2f\n", fam.name, firstN, lastN,
                  std::log(last[0] / first[0]) / span, first[1] > 0 ? std::log(last[1] / first[1]) / span : 0.0);
    }
  }
  std::printf("peak memory: %.1f MB\n", peakKilobytes() / 1024.0);
  return 0;
}

}  // namespace

static int programMain(int argc, char** argv) {
  // Freed memory stays with the process, as in a long-running host: the C
  // library would otherwise hand the top of the heap back after every union
  // and fault it in again on the next, which on a virtual machine costs more
  // than the union itself (either engine; --trim keeps the library's habit).
  bool trim = false;
  for (int i = 1; i < argc; ++i) trim = trim || std::strcmp(argv[i], "--trim") == 0;
  if (!trim) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
  }
  std::vector<const char*> fonts;
  const char* casesPath = nullptr;
  const char* family = nullptr;
  bool verbose = false, synthetic = false;
  double offset = 0;
  int maxPoints = 100000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0)
      verbose = true;
    else if (std::strcmp(argv[i], "--trim") == 0)
      continue;
    else if (std::strcmp(argv[i], "--corner-offset") == 0)
      cornerOffset = true;
    else if (std::strcmp(argv[i], "--synthetic") == 0)
      synthetic = true;
    else if (std::strcmp(argv[i], "--family") == 0 && i + 1 < argc)
      family = argv[++i];
    else if (std::strcmp(argv[i], "--max-points") == 0 && i + 1 < argc)
      maxPoints = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--tile") == 0 && i + 1 < argc)
      tileStep = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--glyph") == 0 && i + 1 < argc)
      onlyGlyph = std::atol(argv[++i]);
    else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runsPerUnion = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--offset") == 0 && i + 1 < argc)
      offset = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--write-union-cases") == 0 && i + 1 < argc)
      casesPath = argv[++i];
    else if (std::strcmp(argv[i], "--hash") == 0 && i + 1 < argc) {
      hashOut = std::fopen(argv[++i], "a");
      if (!hashOut) {
        std::fprintf(stderr, "cannot open %s\n", argv[i]);
        return 2;
      }
    } else
      fonts.push_back(argv[i]);
  }
  if (fonts.empty()) fonts.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

  // The engine's diagnostic lines go to standard error through the
  // library's sink; the figures go to standard output.
  if (synthetic) return runSynthetic(family, maxPoints);
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 1;
  int status = 0;
  if (casesPath) {
    FT_Face face;
    if (FT_New_Face(library, fonts[0], 0, &face) != 0) return 1;
    status = writeUnionCases(face, casesPath);
    FT_Done_Face(face);
  } else {
    for (const char* path : fonts)
      if (!runFace(library, path, offset, verbose)) status = 1;
  }
  FT_Done_FreeType(library);
  if (hashOut && std::fclose(hashOut) != 0) status = 1;
  return status;
}

int main(int argc, char** argv) {
  return runProgram("outline_bench", [&] { return programMain(argc, argv); });
}
