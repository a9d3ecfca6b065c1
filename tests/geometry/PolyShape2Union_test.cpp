#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "GlyphOutlines.h"
#include "OutlineTestSupport.h"
#include "core/Diagnostics.h"
#include "geometry/PolyShape2.h"

using namespace outline_test;

namespace {

// The union's points stand apart: the arrangement joins or splits every
// point within the tolerance of another point or edge, so none lies within
// a quarter of it of an edge that does not end where it stands. (Dropping
// nearly collinear points at the end can bring an edge a little within the
// tolerance of a point.) Answers how many do.
int countPointsTooNear(const Loops& loops) {
  const double tol = PolyShape2::kTolerance;
  int faults = 0;
  for (const Loop& l : loops)
    for (const Vector2& p : l)
      for (const Loop& m : loops)
        for (size_t k = 0; k < m.size(); ++k) {
          const Vector2& a = m[k];
          const Vector2& b = m[(k + 1) % m.size()];
          if (p == a || p == b) continue;
          const Vector2 d = b - a;
          double t = d.length2() > 0 ? dot(p - a, d) / d.length2() : 0;
          t = std::min(1.0, std::max(0.0, t));
          if (distance2(p, a + d * t) <= tol * tol / 16) ++faults;
        }
  return faults;
}

struct UnionResult {
  int status = 0;  // what findUnionShape answered
  double area = 0;
  int loops = 0;
  bool closed = true;
  bool oriented = true;  // outer loops counter-clockwise, holes clockwise
  Loops out;
};

UnionResult unite(const Loops& loops) {
  PolyShape2 shape;
  addLoops(shape, loops);
  UnionResult r;
  r.status = shape.findUnionShape();
  r.closed = allLinksOnClosedLoops(shape);
  const Loops out = loopsOf(shape);
  r.area = totalArea(out);
  r.loops = static_cast<int>(out.size());
  r.oriented = filledOnTheLeft(out);
  r.out = out;
  return r;
}

void expectArea(double got, double want, double tolerance, const std::string& what) {
  const double scale = std::fabs(want) > 1 ? std::fabs(want) : 1.0;
  EXPECT_NEAR(got, want, tolerance * scale) << what;
}

}  // namespace

TEST(PolyShape2Union, CaseTable) {
  const std::vector<UnionCase> cases = unionCases();
  ASSERT_GE(cases.size(), 10u);
  for (const UnionCase& c : cases) {
    DiagnosticsCapture messages;
    const UnionResult r = unite(c.subjects);
    EXPECT_EQ(r.status, 0) << c.caption;
    EXPECT_TRUE(messages.messages().empty()) << c.caption << ": " << messages.messages().front();
    expectArea(r.area, c.area, c.tolerance, c.caption);
    EXPECT_EQ(r.loops, c.count) << c.caption;
    EXPECT_TRUE(r.closed) << c.caption;
    EXPECT_TRUE(r.oriented) << c.caption;
  }
}

TEST(PolyShape2Union, CarriesSecondsToCrossings) {
  // Seconds that vary linearly with position interpolate to the same value
  // along either edge of a crossing.
  PolyShape2 shape;
  for (const Loop& l : Loops{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}) {
    qrArrayClass<Vector2> s;
    for (const Vector2& p : l) s.add(Vector2(p.x + 3 * p.y, 1));
    shape.addLoop(toArray(l), s);
  }
  shape.findUnionShape();
  ASSERT_EQ(shape.seconds.count, shape.points.count);
  int crossings = 0;
  for (int i = 0; i < shape.prec.count; ++i) {
    const Vector2 p = shape.pointOf(i), s = shape.seconds[shape.prec[i].vertexID];
    EXPECT_NEAR(s.x, p.x + 3 * p.y, 1e-9);
    EXPECT_EQ(s.y, 1);
    if (distance(p, Vector2(2, 1)) < 1e-12 || distance(p, Vector2(1, 2)) < 1e-12) ++crossings;
  }
  EXPECT_EQ(crossings, 2);
}

TEST(PolyShape2Union, BadInputNeverBreaksTheShape) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Loops bad[] = {
      {},
      {{{1, 1}}},
      {{{0, 0}, {1, 1}}},
      {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
      {{{0, 0}, {1, 0}, {2, 0}}},
      {{{0, 0}, {nan, 1}, {1, 1}}},
      {{{0, 0}, {1e300, 0}, {1e300, 1e300}}, {{0, 0}, {1, 0}, {0, 1}}},
      {{{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {0, 1}}},
  };
  for (const Loops& loops : bad) {
    const UnionResult r = unite(loops);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(std::isfinite(r.area));
  }
  // The usable triangle beside the huge loop survives on its own.
  EXPECT_NEAR(unite(bad[6]).area, 0.5, 1e-12);
}

namespace {

// Bounds the splitting passes for one test (limitPassesForTests), and lifts
// the bounds again on every way out.
class PassLimits {
 public:
  PassLimits(int firstTry, int onGrid) { PolyShape2::limitPassesForTests(firstTry, onGrid); }
  ~PassLimits() { PolyShape2::limitPassesForTests(-1, -1); }
  PassLimits(const PassLimits&) = delete;
  PassLimits& operator=(const PassLimits&) = delete;
};

// The offset symbol glyph of 81 loops from the case table, or null.
const UnionCase* crowdedCase() {
  static const std::vector<UnionCase> cases = unionCases();
  const auto c = std::find_if(cases.begin(), cases.end(),
                              [](const UnionCase& u) { return u.caption.find("glyph 2160") != std::string::npos; });
  return c == cases.end() ? nullptr : &*c;
}

}  // namespace

// Dozens of loops crossing near one point take several passes to settle.
// Where the passes stop short of that, the union starts again on the
// tolerance's grid and checks what it made: the union comes out right to
// within what the grid moves (points by up to 0.71 of the tolerance), with
// nothing reported.
TEST(PolyShape2Union, PassesThatDoNotSettleStartAgainOnTheGrid) {
  ASSERT_NE(crowdedCase(), nullptr);
  const UnionCase& c = *crowdedCase();
  for (const int firstTry : {0, 1}) {
    const PassLimits limits(firstTry, -1);
    DiagnosticsCapture messages;
    PolyShape2 shape;
    addLoops(shape, c.subjects);
    EXPECT_EQ(shape.findUnionShape(), 0);
    EXPECT_TRUE(messages.messages().empty());
    const Loops out = loopsOf(shape);
    expectArea(totalArea(out), c.area, 1e-4, "on the grid after " + std::to_string(firstTry) + " passes");
    EXPECT_EQ(static_cast<int>(out.size()), c.count);
    EXPECT_TRUE(allLinksOnClosedLoops(shape));
    EXPECT_TRUE(filledOnTheLeft(out));
  }
}

// Where not even the grid settles within its bound, the union fails, says
// so, and leaves the loops exactly as they were given: never a union that is
// known to be unsettled.
TEST(PolyShape2Union, PassesThatSettleNowhereLeaveTheLoopsAsGiven) {
  ASSERT_NE(crowdedCase(), nullptr);
  const UnionCase& c = *crowdedCase();
  const PassLimits limits(1, 1);
  DiagnosticsCapture messages;
  PolyShape2 shape;
  addLoops(shape, c.subjects);
  EXPECT_EQ(shape.findUnionShape(), -1);
  EXPECT_TRUE(messages.contains("edges keep splitting, also on the tolerance's grid"));
  EXPECT_TRUE(allLinksOnClosedLoops(shape));
  EXPECT_EQ(loopsOf(shape), c.subjects);
}

// Every list the shape holds comes back exactly as given, to the bit: the
// links (numbered as they were), the points and their second vectors (given,
// or left to the shape where none were).
TEST(PolyShape2Union, PassesThatSettleNowhereLeaveEveryListAsGiven) {
  ASSERT_NE(crowdedCase(), nullptr);
  const UnionCase& c = *crowdedCase();
  const PassLimits limits(1, 1);
  for (const bool withSeconds : {true, false}) {
    PolyShape2 shape;
    for (const Loop& l : c.subjects) {
      qrArrayClass<Vector2> s;
      if (withSeconds)
        for (const Vector2& p : l) s.add(Vector2(p.x + 3 * p.y, p.y - 0.5 * p.x));
      shape.addLoop(toArray(l), s);
    }
    const qrArrayClass<PointRecord> links(shape.prec);
    const qrArrayClass<Vector2> points(shape.points), seconds(shape.seconds);
    DiagnosticsCapture messages;
    EXPECT_EQ(shape.findUnionShape(), -1);
    auto same = [](const auto& a, const auto& b) {
      return a.count == b.count && (a.count == 0 || std::memcmp(a.data, b.data, sizeof(*a.data) * a.count) == 0);
    };
    const std::string what = withSeconds ? "with seconds" : "without";
    EXPECT_TRUE(same(shape.prec, links)) << what;
    EXPECT_TRUE(same(shape.points, points)) << what;
    EXPECT_TRUE(same(shape.seconds, seconds)) << what;
  }
}

#ifdef HALVOREN_HAVE_CLIPPER
namespace {

// Random loop sets: star-shaped loops of either orientation, loops through
// random points (which cross themselves), and axis-aligned rectangles on a
// coarse grid (shared edges, touching corners, collinear overlaps). Counts
// the rectangles: Clipper may leave two loops touching along a shared edge
// where we give one, so loop counts are compared only without shared edges.
// Sets span 100000 units, so that the engine's absolute tolerance of 0.001
// stays below the relative precision of the comparison.
Loops randomLoopSet(std::mt19937& rng, int* rectangles) {
  *rectangles = 0;
  std::uniform_real_distribution<double> u(0, 1);
  auto coord = [&](double v) { return std::round(100 * v * kClipperScale) / kClipperScale; };
  Loops loops;
  const int n = 1 + static_cast<int>(rng() % 6);
  for (int k = 0; k < n; ++k) {
    Loop loop;
    const int kind = static_cast<int>(rng() % 3);
    const int corners = 3 + static_cast<int>(rng() % 10);
    if (kind == 0) {
      const double cx = 200 + 600 * u(rng), cy = 200 + 600 * u(rng), r = 50 + 250 * u(rng);
      const bool clockwise = rng() % 4 == 0;
      for (int c = 0; c < corners; ++c) {
        const double a = 6.283185307179586 * (c + 0.8 * u(rng)) / corners * (clockwise ? -1 : 1);
        const double rr = r * (0.3 + 0.7 * u(rng));
        loop.push_back(Vector2(coord(cx + rr * std::cos(a)), coord(cy + rr * std::sin(a))));
      }
    } else if (kind == 1) {
      for (int c = 0; c < corners; ++c) loop.push_back(Vector2(coord(1000 * u(rng)), coord(1000 * u(rng))));
    } else {
      const double x0 = 10000 * static_cast<int>(rng() % 8), y0 = 10000 * static_cast<int>(rng() % 8);
      const double w = 10000 * (1 + static_cast<int>(rng() % 3)), h = 10000 * (1 + static_cast<int>(rng() % 3));
      loop = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
      ++*rectangles;
    }
    loops.push_back(loop);
  }
  return loops;
}

std::string describe(const Loops& loops) {
  std::ostringstream out;
  out.precision(17);
  for (const Loop& l : loops) {
    out << "\n";
    for (const Vector2& p : l) out << p.x << "," << p.y << ", ";
  }
  return out.str();
}

}  // namespace

TEST(PolyShape2Union, AgreesWithClipperOnRandomLoopSets) {
  std::mt19937 rng(20240611);
  int countsCompared = 0;
  for (int round = 0; round < 400; ++round) {
    int rectangles;
    const Loops loops = randomLoopSet(rng, &rectangles);
    const ClipperResult want = clipperUnion(loops);
    const UnionResult got = unite(loops);
    const std::string what = "round " + std::to_string(round);
    expectArea(got.area, want.area, 1e-6, what);
    if (rectangles < 2) {
      EXPECT_EQ(got.loops, want.loops) << what << describe(loops);
      ++countsCompared;
    }
    EXPECT_TRUE(got.closed) << what;
    EXPECT_TRUE(got.oriented) << what;
  }
  EXPECT_GT(countsCompared, 200);
}

// Long bars through a few shared points, each edge passing its point within
// twice the tolerance: crossings within the tolerance of each other and of
// third edges, slivers and edges parallel to rounding. Bars are 0.5 to 3.5
// wide and up to 110 long, so slivers that the tolerance closes change the
// area by far less than the comparison allows. A few bars at a time, and
// many (each edge then carries a long run of crossings, which the passes
// look through by windows along it).
TEST(PolyShape2Union, AgreesWithClipperOnBarsMeetingNearOnePoint) {
  struct Crowd {
    unsigned seed;
    int rounds, fewestBars, mostBars;
  };
  for (const Crowd crowd : {Crowd{7, 300, 2, 7}, Crowd{11, 60, 8, 14}}) {
    std::mt19937 rng(crowd.seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < crowd.rounds; ++round) {
      std::vector<Vector2> hubs(1 + rng() % 3);
      for (Vector2& h : hubs) h = Vector2(100 * u(rng), 100 * u(rng));
      Loops loops;
      const int bars = crowd.fewestBars + static_cast<int>(rng() % (crowd.mostBars - crowd.fewestBars + 1));
      for (int b = 0; b < bars; ++b) {
        const Vector2 hub = hubs[rng() % hubs.size()];
        const double angle = 6.283185307179586 * u(rng);
        const Vector2 d(std::cos(angle), std::sin(angle)), n(-d.y, d.x);
        const Vector2 base = hub + n * ((u(rng) - 0.5) * 4 * PolyShape2::kTolerance);
        const double width = 0.5 + 3 * u(rng), back = 5 + 50 * u(rng), ahead = 5 + 50 * u(rng);
        Loop bar = {base - d * back, base + d * ahead, base + d * ahead + n * width, base - d * back + n * width};
        if (rng() % 4 == 0) std::reverse(bar.begin(), bar.end());
        loops.push_back(bar);
      }
      const ClipperResult want = clipperUnion(loops);
      const UnionResult got = unite(loops);
      const std::string what = "round " + std::to_string(round) + describe(loops);
      expectArea(got.area, want.area, 1e-3, what);
      EXPECT_TRUE(got.closed) << what;
      EXPECT_TRUE(got.oriented) << what;
      EXPECT_EQ(countPointsTooNear(got.out), 0) << what;
    }
  }
}
// Crossing pairs of squares, each pair a connected piece of its own, at
// different windings: in the open, inside a filled square, inside a hole of
// it, inside a clockwise square over nothing and inside two stacked squares.
// Each piece counts its windings up to one number, which the loops around
// it give; a piece that took another's or none would keep or lose outlines.
TEST(PolyShape2Union, SeparatePiecesTakeTheWindingAroundThem) {
  auto square = [](double x, double y, double side, bool clockwise) {
    Loop l = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (clockwise) std::reverse(l.begin(), l.end());
    return l;
  };
  Loops loops = {
      square(0, 0, 40000, false),         // filled,
      square(20000, 20000, 15000, true),  // with a hole
      square(50000, 0, 30000, true),      // clockwise over nothing
      square(0, 50000, 30000, false),     // two stacked
      square(2000, 52000, 26000, false),
  };
  const Vector2 places[] = {{5000, 5000},   {5000, 25000},  {25000, 5000},  {24000, 24000},
                            {29000, 29000}, {55000, 5000},  {65000, 15000}, {5000, 57000},
                            {15000, 65000}, {90000, 10000}, {90000, 60000}, {60000, 90000}};
  int k = 0;
  for (const Vector2& at : places) {
    loops.push_back(square(at.x, at.y, 3000, k % 3 == 1));
    loops.push_back(square(at.x + 1500, at.y + 1000, 3000, k % 4 == 2));
    ++k;
  }
  const ClipperResult want = clipperUnion(loops);
  const UnionResult got = unite(loops);
  expectArea(got.area, want.area, 1e-9, "pieces at several windings");
  EXPECT_EQ(got.loops, want.loops);
  EXPECT_TRUE(got.closed);
  EXPECT_TRUE(got.oriented);
}

// Hundreds of small loops over a filled square with a hole, a clockwise
// square and empty ground, apart and (second round) each crossed by a twin:
// the loops around each one are found through their boxes, not by testing
// every loop, and must still all count.
TEST(PolyShape2Union, ManyLoopsTakeTheWindingAroundThem) {
  auto square = [](double x, double y, double side, bool clockwise) {
    Loop l = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (clockwise) std::reverse(l.begin(), l.end());
    return l;
  };
  for (const bool crossed : {false, true}) {
    // The large squares' sides run between the rows and columns of small ones.
    Loops loops = {square(0, 0, 600, false), square(115, 100, 240, true), square(715, 0, 240, true)};
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 12; ++j) {
        const double x = 10 + 40 * i, y = 10 + 60 * j;
        loops.push_back(square(x, y, 20, (i + j) % 3 == 1));
        if (crossed) loops.push_back(square(x + 10, y + 5, 20, (i * j) % 4 == 2));
      }
    const std::string what = crossed ? "crossed pairs" : "loops apart";
    const ClipperResult want = clipperUnion(loops);
    const UnionResult got = unite(loops);
    expectArea(got.area, want.area, 1e-9, what);
    EXPECT_EQ(got.loops, want.loops) << what;
    EXPECT_TRUE(got.closed) << what;
    EXPECT_TRUE(got.oriented) << what;
  }
}

// Offset outlines of glyphs of crowded symbol faces, against Clipper: a
// seeded sample of each face, most of them the glyphs of most loops in a
// random draw (whose offsets cross each other by the dozen near one point,
// at tiny angles), at
// the offsets the extrusion uses, moved along the corner normals so that
// sharp corners overshoot. The union's area is Clipper's to a millionth, or
// differs only by slivers narrower than the tolerance (which the engine
// closes or fills where Clipper keeps them); it is oriented and closed, and
// nothing is reported. The benchmark checks whole faces.
TEST(PolyShape2Union, AgreesWithClipperOnOffsetSymbolGlyphs) {
  const char* fonts[] = {
      "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1",
      "/usr/share/fonts/type1/urw-base35/D050000L.t1",
      "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
  };
  // Of a draw of glyphs, those of the most loops and a few others.
  constexpr int kDrawn = 150, kCrowded = 6, kOthers = 2;
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  std::mt19937 rng(2160);
  for (const char* path : fonts) {
    FT_Face face;
    if (FT_New_Face(library, path, 0, &face) != 0) {
      ADD_FAILURE() << "cannot open " << path;
      continue;
    }
    std::vector<std::pair<glyph_outlines::Loops, unsigned>> drawn;
    for (int draw = 0; draw < 1000 && static_cast<int>(drawn.size()) < kDrawn; ++draw) {
      const unsigned g = static_cast<unsigned>(rng() % static_cast<unsigned>(face->num_glyphs));
      glyph_outlines::Loops raw;
      if (glyph_outlines::glyphLoops(face, g, raw)) drawn.emplace_back(raw, g);
    }
    ASSERT_EQ(static_cast<int>(drawn.size()), kDrawn) << path;
    std::stable_sort(drawn.begin(), drawn.begin() + kDrawn - kOthers,
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    drawn.erase(drawn.begin() + kCrowded, drawn.end() - kOthers);
    for (const auto& [raw, g] : drawn)
      for (const double offset : {0.0, 20.0, -15.0, -40.0}) {
        const Loops loops = glyph_outlines::faceLoops(raw, offset);
        const std::string what =
            std::string(path) + " glyph " + std::to_string(g) + " offset " + std::to_string(offset);
        DiagnosticsCapture messages;
        const ClipperResult want = clipperUnion(loops);
        const UnionResult got = unite(loops);
        EXPECT_EQ(got.status, 0) << what;
        EXPECT_TRUE(messages.messages().empty()) << what << ": " << messages.messages().front();
        if (!(std::fabs(got.area - want.area) <= 1e-6 * std::fabs(want.area))) {
          EXPECT_LE(widestDifference(got.out, want), PolyShape2::kTolerance)
              << what << ": area " << got.area << " where Clipper's is " << want.area;
        }
        EXPECT_TRUE(got.closed) << what;
        EXPECT_TRUE(got.oriented) << what;
      }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}
#endif

// Holes whose first points stand level with a corner of the loop around
// them: the edge rising into that corner and the one rising out of it meet
// the holes' height, and only one of them may count in their winding, or
// the holes would seem to lie twice inside and be dropped. Five holes ask
// the loop together.
TEST(PolyShape2Union, HolesLevelWithACornerAroundThem) {
  Loops loops = {{{0, 0}, {100, 0}, {110, 50}, {100, 100}, {0, 100}}};
  for (int k = 0; k < 5; ++k) {
    const double x = 10 + 15 * k;
    loops.push_back({{x, 50}, {x, 55}, {x + 5, 55}, {x + 5, 50}});  // clockwise
  }
  EXPECT_EQ(exactUnionFault({"holes level with a corner", loops, 10500 - 5 * 25, 6}), "");
}

// Loops with edges along each other, the same way or the other: the union
// keeps one of two edges along each other where they bound it, and neither
// where they do not.
TEST(PolyShape2Union, EdgesAlongEachOther) {
  auto box = [](double x0, double y0, double x1, double y1, bool clockwise) {
    Loop l = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise) std::reverse(l.begin(), l.end());
    return l;
  };
  const ExactUnionCase cases[] = {
      {"a square in the corner of another, two sides along it", {box(0, 0, 2, 2, false), box(0, 0, 1, 1, false)}, 4, 1},
      {"a square over the middle of another's side", {box(0, 0, 3, 3, false), box(1, 0, 2, 1, false)}, 9, 1},
      {"squares side by side", {box(0, 0, 1, 1, false), box(1, 0, 2, 1, false)}, 2, 1},
      {"a hole along the outer side", {box(0, 0, 3, 3, false), box(1, 0, 2, 1, true)}, 8, 1},
      {"a clockwise square under the outer side", {box(0, 0, 3, 3, false), box(1, -1, 2, 0, true)}, 9, 1},
      {"a clockwise square along a hole inside",
       {box(0, 0, 6, 6, false), box(2, 2, 4, 4, true), box(2, 2, 3, 3, true)},
       32,
       2},
      {"a square along a hole, filling part of it",
       {box(0, 0, 6, 6, false), box(2, 2, 4, 4, true), box(2, 2, 3, 3, false)},
       33,
       2},
      {"two clockwise squares along each other", {box(0, 0, 2, 2, true), box(0, 0, 1, 1, true)}, 0, 0},
      {"a square twice", {box(0, 0, 2, 2, false), box(0, 0, 2, 2, false)}, 4, 1},
  };
  for (const ExactUnionCase& c : cases) EXPECT_EQ(exactUnionFault(c), "") << c.what;
}
