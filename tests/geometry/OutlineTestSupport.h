// Helpers shared by the outline engine tests: building shapes from plain
// point lists, reading their loops back, areas, and Clipper as an
// independent union.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geometry/PolyShape2.h"
#include "tests/support/TestPaths.h"

#ifdef HALVOREN_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace outline_test {

using Loop = std::vector<Vector2>;
using Loops = std::vector<Loop>;

inline qrArrayClass<Vector2> toArray(const Loop& loop) {
  qrArrayClass<Vector2> a;
  for (const Vector2& p : loop) a.add(p);
  return a;
}

inline void addLoops(PolyShape2& shape, const Loops& loops) {
  for (const Loop& l : loops) shape.addLoop(toArray(l), qrArrayClass<Vector2>());
}

// Every closed cycle of live links, each from its lowest-numbered link.
inline Loops loopsOf(const PolyShape2& shape) {
  Loops out;
  std::vector<bool> seen(shape.prec.count, false);
  for (int s = 0; s < shape.prec.count; ++s) {
    if (seen[s] || !shape.isLive(s)) continue;
    Loop loop;
    int cur = s;
    bool closed = false;
    for (int steps = 0; steps <= shape.prec.count && cur >= 0 && !seen[cur]; ++steps) {
      seen[cur] = true;
      loop.push_back(shape.pointOf(cur));
      cur = shape.liveNext(cur);
      if (cur == s) {
        closed = true;
        break;
      }
    }
    if (closed) out.push_back(loop);
  }
  return out;
}

inline double signedArea(const Loop& loop) {
  double sum = 0;
  for (size_t k = 0; k < loop.size(); ++k) {
    const Vector2& a = loop[k];
    const Vector2& b = loop[(k + 1) % loop.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return 0.5 * sum;
}

inline double totalArea(const Loops& loops) {
  double sum = 0;
  for (const Loop& l : loops) sum += signedArea(l);
  return sum;
}

// True when every live link lies on a closed cycle.
inline bool allLinksOnClosedLoops(const PolyShape2& shape) {
  for (int s = 0; s < shape.prec.count; ++s) {
    if (!shape.isLive(s)) continue;
    int cur = shape.liveNext(s);
    int steps = 0;
    while (cur >= 0 && cur != s && steps++ <= shape.prec.count) cur = shape.liveNext(cur);
    if (cur != s) return false;
  }
  return true;
}

// Winding number of a point about a loop, or a set of loops.
inline int windingAt(const Loop& l, const Vector2& q) {
  int w = 0;
  for (size_t k = 0; k < l.size(); ++k) {
    const Vector2& a = l[k];
    const Vector2& b = l[(k + 1) % l.size()];
    const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
    if (a.y <= q.y && b.y > q.y && side > 0) ++w;
    if (a.y > q.y && b.y <= q.y && side < 0) --w;
  }
  return w;
}

inline int windingAt(const Loops& loops, const Vector2& q) {
  int w = 0;
  for (const Loop& l : loops) w += windingAt(l, q);
  return w;
}

// True when every loop has the filled region (winding 1) just left of its
// longest edge and the empty region (winding 0) just right of it: outer
// loops run counter-clockwise and holes clockwise, whatever the nesting.
inline bool filledOnTheLeft(const Loops& loops, double step = 1e-4) {
  for (const Loop& l : loops) {
    size_t best = 0;
    double bestLength = -1;
    for (size_t k = 0; k < l.size(); ++k) {
      const double len = distance(l[k], l[(k + 1) % l.size()]);
      if (len > bestLength) {
        bestLength = len;
        best = k;
      }
    }
    const Vector2 a = l[best], b = l[(best + 1) % l.size()];
    const Vector2 mid = (a + b) * 0.5, left = unit(Vector2(a.y - b.y, b.x - a.x)) * step;
    if (windingAt(loops, mid + left) != 1 || windingAt(loops, mid - left) != 0) return false;
  }
  return true;
}

// How well convex pieces tile a face: the sum of their areas against the
// face's, corners turning the wrong way or over the corner limit, and probe
// points (a fixed random sample of the face's box) covered by more or fewer
// pieces than the face's winding there (0 or 1): a piece reaching outside
// the face or over another shows there.
struct TilingFaults {
  double faceArea = 0, pieceArea = 0, scale = 0;
  int badPieces = 0;    // concave, fewer than 3 or more than maxSides corners
  int wrongProbes = 0;  // probes covered other than the face covers them
  bool areaAgrees() const { return std::fabs(pieceArea - faceArea) <= 1e-9 * scale * scale; }
  bool ok() const { return badPieces == 0 && wrongProbes == 0 && areaAgrees(); }
};

inline TilingFaults tilingFaults(const Loops& face, const Loops& pieces, int maxSides, int probes) {
  TilingFaults r;
  r.faceArea = totalArea(face);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const Loop& l : face)
    for (const Vector2& p : l) {
      minX = std::fmin(minX, p.x);
      maxX = std::fmax(maxX, p.x);
      minY = std::fmin(minY, p.y);
      maxY = std::fmax(maxY, p.y);
    }
  r.scale = std::fmax(maxX - minX, maxY - minY);
  for (const Loop& piece : pieces) {
    bool bad = piece.size() < 3 || static_cast<int>(piece.size()) > maxSides;
    for (size_t k = 0; k < piece.size(); ++k) {
      const Vector2 a = piece[k], b = piece[(k + 1) % piece.size()], c = piece[(k + 2) % piece.size()];
      const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
      bad = bad || turn < -1e-9 * r.scale * r.scale;
    }
    r.badPieces += bad;
    r.pieceArea += signedArea(piece);
  }
  // A small fixed generator: the same probes on every run and platform.
  uint64_t state = 0x2545F4914F6CDD1Dull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
  };
  for (int probe = 0; probe < probes; ++probe) {
    const Vector2 q(minX + (maxX - minX) * next(), minY + (maxY - minY) * next());
    int covering = 0;
    for (const Loop& piece : pieces) covering += windingAt(piece, q);
    if (covering != windingAt(face, q)) ++r.wrongProbes;
  }
  return r;
}

// A union whose area and number of loops are known exactly.
struct ExactUnionCase {
  const char* what;
  Loops loops;
  double area;
  int count;
};

// Unites a case's loops; answers what is wrong with the result, or "".
inline std::string exactUnionFault(const ExactUnionCase& c) {
  PolyShape2 shape;
  addLoops(shape, c.loops);
  shape.findUnionShape();
  const Loops out = loopsOf(shape);
  std::ostringstream fault;
  const double area = totalArea(out);
  if (!(std::fabs(area - c.area) <= 1e-12 * std::max(1.0, std::fabs(c.area))))
    fault << "area " << area << " where " << c.area << " was expected; ";
  if (static_cast<int>(out.size()) != c.count) fault << out.size() << " loops where " << c.count << " were expected; ";
  if (!allLinksOnClosedLoops(shape)) fault << "a link off a closed loop; ";
  if (!filledOnTheLeft(out)) fault << "a loop the wrong way round; ";
  return fault.str();
}

// The union case table kept under tests/fixtures/union.
struct UnionCase {
  std::string caption;
  double area = 0;
  int count = 0;
  double tolerance = 1e-6;  // relative, or absolute below an area of 1
  Loops subjects;
};

// Records in the manner of Clipper2's test data: CAPTION, SOL_AREA,
// SOL_COUNT, optional TOLERANCE, then SUBJECTS with one loop a line as
// "x,y, x,y, ..."; a blank line or the next CAPTION ends a record.
inline std::vector<UnionCase> readCases(const std::string& path) {
  std::vector<UnionCase> cases;
  std::ifstream in(path);
  std::string line;
  bool inSubjects = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
      inSubjects = false;
      continue;
    }
    auto value = [&](const char* key) { return line.substr(std::string(key).size()); };
    if (line.rfind("CAPTION:", 0) == 0) {
      cases.emplace_back();
      cases.back().caption = value("CAPTION:");
      inSubjects = false;
    } else if (line.rfind("SOL_AREA:", 0) == 0) {
      cases.back().area = std::stod(value("SOL_AREA:"));
    } else if (line.rfind("SOL_COUNT:", 0) == 0) {
      cases.back().count = std::stoi(value("SOL_COUNT:"));
    } else if (line.rfind("TOLERANCE:", 0) == 0) {
      cases.back().tolerance = std::stod(value("TOLERANCE:"));
    } else if (line == "SUBJECTS") {
      inSubjects = true;
    } else if (inSubjects) {
      for (char& c : line)
        if (c == ',') c = ' ';
      std::istringstream nums(line);
      Loop loop;
      std::string xs, ys;
      while (nums >> xs >> ys) loop.push_back(Vector2(std::stod(xs), std::stod(ys)));
      cases.back().subjects.push_back(loop);
    }
  }
  return cases;
}

// The table, then the offset outlines of crowded symbol glyphs (dozens of
// loops crossing near one point at tiny angles), one file each.
inline std::vector<UnionCase> unionCases() {
  std::vector<UnionCase> cases;
  for (const char* file :
       {"cases.txt", "NotoSansSymbols2-Regular.ttf_off-15_2160.txt", "NotoSansSymbols2-Regular.ttf_off20_2157.txt"}) {
    const std::vector<UnionCase> more = readCases(std::string(HALVOREN_FIXTURES) + "/union/" + file);
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

#ifdef HALVOREN_HAVE_CLIPPER
constexpr double kClipperScale = 1e6;

struct ClipperResult {
  double area = 0;
  int loops = 0;
  ClipperLib::Paths solution;  // at kClipperScale
};

inline ClipperLib::Paths clipperPaths(const Loops& loops) {
  ClipperLib::Paths paths;
  for (const Loop& l : loops) {
    ClipperLib::Path path;
    for (const Vector2& p : l)
      path.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                                          static_cast<ClipperLib::cInt>(std::llround(p.y * kClipperScale))));
    paths.push_back(path);
  }
  return paths;
}

// The union under the positive fill rule: filled where the winding is above 0.
inline ClipperResult clipperUnion(const Loops& loops) {
  ClipperLib::Clipper c;
  c.StrictlySimple(true);  // touching loops come apart, as in our union
  c.AddPaths(clipperPaths(loops), ClipperLib::ptSubject, true);
  ClipperResult r;
  c.Execute(ClipperLib::ctUnion, r.solution, ClipperLib::pftPositive, ClipperLib::pftPositive);
  for (const ClipperLib::Path& p : r.solution) {
    const double area = ClipperLib::Area(p) / (kClipperScale * kClipperScale);
    r.area += area;
    // Loops are counted as we give them: a sliver narrower than our
    // tolerance is no loop, and a loop through one point twice is two.
    double perimeter = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      const ClipperLib::IntPoint &a = p[k], &b = p[(k + 1) % p.size()];
      perimeter += std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / kClipperScale;
    }
    if (2 * std::fabs(area) < PolyShape2::kTolerance * perimeter) continue;
    std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>> corners;
    for (const ClipperLib::IntPoint& q : p) corners.push_back({q.X, q.Y});
    std::sort(corners.begin(), corners.end());
    r.loops += 1 + static_cast<int>(corners.size() - (std::unique(corners.begin(), corners.end()) - corners.begin()));
  }
  return r;
}

// The widest piece of the region between our union and Clipper's (its area
// over half its perimeter, holes counted): the engine closes or fills
// slivers narrower than its tolerance, where Clipper keeps every one, so a
// difference in area made only of such slivers is no fault.
inline double widestDifference(const Loops& ours, const ClipperResult& theirs) {
  ClipperLib::Clipper c;
  c.AddPaths(theirs.solution, ClipperLib::ptSubject, true);
  c.AddPaths(clipperPaths(ours), ClipperLib::ptClip, true);
  ClipperLib::PolyTree between;
  c.Execute(ClipperLib::ctXor, between, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  auto perimeter = [](const ClipperLib::Path& p) {
    double sum = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      const ClipperLib::IntPoint &a = p[k], &b = p[(k + 1) % p.size()];
      sum += std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / kClipperScale;
    }
    return sum;
  };
  double widest = 0;
  for (ClipperLib::PolyNode* piece = between.GetFirst(); piece; piece = piece->GetNext()) {
    if (piece->IsHole()) continue;
    double area = std::fabs(ClipperLib::Area(piece->Contour)), around = perimeter(piece->Contour);
    for (const ClipperLib::PolyNode* hole : piece->Childs) {
      area -= std::fabs(ClipperLib::Area(hole->Contour));
      around += perimeter(hole->Contour);
    }
    area /= kClipperScale * kClipperScale;
    if (around > 0) widest = std::max(widest, 2 * area / around);
  }
  return widest;
}
#endif

}  // namespace outline_test
