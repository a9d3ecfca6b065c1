// Sweeps whole faces through the extrusion: every character of codes 33 to
// 126 and 160 to 255 (Mac OS Roman, the codes the text blocks hand the font)
// of each face, built one at a time through a face profile and an extruded
// object with four styles (plain wall, inward chamfer, outward chamfer,
// round edges), at preview and render detail, meshing off and on. Every
// build must be a closed outward solid (SolidCheck) or a failure with a
// message; the tool counts both per face and lists what is neither.
//
// Volumes are checked against independent figures:
// - plain wall at render detail, meshing off: the glyph's area times the
//   depth. The area is FreeType's outline (curves cut fine), its overlaps
//   merged and grown by the face's fixed outward offset of 0.03 with
//   mitred corners, both by Clipper: the extrusion grows every face by that
//   offset before it builds anything, so the oracle does the same. Beside
//   it the same figure from the outline as the extrusion flattened it
//   (merged and offset by Clipper alike): a difference from the exact
//   outline that the flattened one shares is the flattening's, whose chords
//   may stand 0.25 units off the curves at render detail (letters 100 high).
// - every style: meshing on gives the volume of meshing off (within 0.1%).
// - the bevels: an inward bevel above the plain wall's solid counts a part
//   twice (inflated). Noted beside: the area of the merged outline offset
//   by each ring's distance, integrated along the profile (Simpson's rule,
//   exact for a straight profile segment between mitred offsets), which
//   the bevels follow where the rings stand clear; where a loop cannot hold
//   an inset the bevel is narrowed (the oracle wears the stroke away), and
//   where an outward ring folds the fold repair pulls it back to the last
//   point clear of the loop (short of where the oracle's ring runs).
//
// Usage: extrusion_sweep [--chars TEXT] [--quiet] [--flat-render F] [--wall-only] [font file ...]
//   (default: every TrueType face of fonts-liberation2 and fonts-freefont-ttf
//   and every Type 1 face of fonts-urw-base35)
//   --flat-render sets the objects' render detail (0.5 by default, the face
//   flattened at half of it): at a finer detail the plain wall's volume
//   shows how far it stands from the exact curves apart from the chords.
//   --wall-only builds the plain wall at render detail, meshing off, only.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "geometry/SolidCheck.h"
#include "platform/fonts/MacRoman.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileGeometry.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"

namespace {

constexpr double kSize = 100;                // em size of the letters
constexpr double kDepth = 20;                // extrusion depth
constexpr double kFaceOffset = 0.03;         // the extrusion's smallest front-face offset
constexpr double kClipperScale = 1e4;        // model units to Clipper's integers
constexpr double kWallTolerance = 0.005;     // plain wall against area x depth
constexpr double kMeshingTolerance = 0.001;  // meshing on against off
constexpr double kBevelNote = 0.01;          // bevels against the integrated offsets (noted only)

// ---- The oracle: FreeType's outline, merged and offset by Clipper ----

struct Walk {
  ClipperLib::Paths paths;
  double scale;
  double x = 0, y = 0;
  ClipperLib::IntPoint at(double px, double py) const {
    return ClipperLib::IntPoint(std::llround(px * scale), std::llround(py * scale));
  }
  void lineTo(double px, double py) {
    x = px, y = py;
    paths.back().push_back(at(px, py));
  }
};

constexpr int kCurveSteps = 32;

int moveTo(const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  w.paths.emplace_back();
  w.lineTo(to->x, to->y);
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  static_cast<Walk*>(user)->lineTo(to->x, to->y);
  return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  const double x0 = w.x, y0 = w.y;
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1 - t;
    w.lineTo(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
  }
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  const double x0 = w.x, y0 = w.y;
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1 - t;
    w.lineTo(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
             u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
  }
  return 0;
}

double areaOf(const ClipperLib::Paths& paths) {
  double a = 0;
  for (const auto& p : paths) a += ClipperLib::Area(p);
  return a / (kClipperScale * kClipperScale);
}

class Oracle {
 public:
  explicit Oracle(const char* path) {
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path, 0, &face) != 0) face = nullptr;
  }
  ~Oracle() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;
  bool ok() const { return face != nullptr; }

  // The glyph of a Mac OS Roman code, as the font parsers pick it: by the
  // glyph's name where the parser knows it (a Type 1 face's encoding, which
  // a symbol face sets for itself), else through the Apple Roman map when
  // the face has one, else through Unicode.
  bool load(int code, const std::string& name) {
    merged.clear();
    if (!face) return false;
    FT_UInt glyph = 0;
    if (!name.empty() && FT_HAS_GLYPH_NAMES(face)) glyph = FT_Get_Name_Index(face, name.c_str());
    if (glyph == 0 && FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN) == 0)
      glyph = FT_Get_Char_Index(face, FT_ULong(code));
    if (glyph == 0 && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
      glyph = FT_Get_Char_Index(face, platform::MacRoman::toUnicode(static_cast<uint8_t>(code)));
    if (glyph == 0) return false;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    Walk w;
    w.scale = kSize / face->units_per_EM * kClipperScale;
    FT_Outline_Funcs funcs = {};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &w)) return false;
    merged = merge(w.paths);
    return !merged.empty();
  }

  // The merged outline's area after an offset (model units; positive grows).
  double area(double offset) const { return offsetArea(merged, offset); }

  // Loops merged as a font fills them (overlaps once, by the non-zero rule).
  static ClipperLib::Paths merge(const ClipperLib::Paths& paths) {
    ClipperLib::Clipper c;
    ClipperLib::Paths out;
    c.AddPaths(paths, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
  }
  static double offsetArea(const ClipperLib::Paths& paths, double offset) {
    if (offset == 0) return areaOf(paths);
    ClipperLib::ClipperOffset o(1e3);
    o.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    o.Execute(out, offset * kClipperScale);
    return areaOf(out);
  }

 private:
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ClipperLib::Paths merged;
};

// The face as the extrusion flattened it (render detail), merged and offset
// by Clipper: the same figure with our own flattening, which tells the
// flattening's share of a difference from the exact outline.
double flattenedArea(ProfileI& face, double flatness) {
  const ProfileGeometry* flat = face.flattenGeom(flatness, 40, nullptr);
  if (!flat) return 0;
  ClipperLib::Paths paths;
  for (int e = 0; e < flat->elements.count; ++e) {
    const Shape2Element& el = flat->elements.data[e];
    if (el.vertices.count < 3) continue;
    paths.emplace_back();
    for (int k = 0; k < el.vertices.count; ++k) {
      const Vector2& p = flat->vertices.data[el.vertices.data[k]];
      paths.back().push_back(
          ClipperLib::IntPoint(std::llround(p.x * kClipperScale), std::llround(p.y * kClipperScale)));
    }
  }
  return Oracle::offsetArea(Oracle::merge(paths), kFaceOffset);
}

// ---- The styles ----

struct Style {
  const char* name;
  // The profile path (percent of the depth), as pieces of one outline.
  std::vector<std::vector<Vector2>> pieces;
  bool bezier;
};

Curve2 piece(const std::vector<Vector2>& points, bool bezier) {
  Curve2 c;
  c.type = bezier ? Curve2::kBezier : Curve2::kLinear;
  for (const Vector2& p : points) c.appendPoint(p);
  c.computeLength();
  return c;
}

// A quarter circle's cubic: the control points' distance from the ends.
constexpr double kArc = 0.5522847498;
constexpr double kRound = 6;

std::vector<Style> styles() {
  const double k = kArc * kRound;
  return {
      {"wall", {{{0, 0}, {0, 100}}}, false},
      {"inward chamfer", {{{0, 0}, {-6, 8}, {-6, 92}, {0, 100}}}, false},
      {"outward chamfer", {{{0, 0}, {6, 8}, {6, 92}, {0, 100}}}, false},
      {"round edges",
       {{{0, 0}, {k, 0}, {kRound, kRound - k}, {kRound, kRound}},
        {{kRound, kRound}, {kRound, 100 - kRound}},
        {{kRound, 100 - kRound}, {kRound, 100 - kRound + k}, {k, 100}, {0, 100}}},
       true},
  };
}

// The profile's points cut fine (its straight pieces as they are), for the
// integrated oracle.
std::vector<Vector2> finePath(const Style& s) {
  std::vector<Vector2> out;
  for (const auto& p : s.pieces) {
    if (!(s.bezier && p.size() == 4)) {
      out.insert(out.end(), p.begin() + (out.empty() ? 0 : 1), p.end());
      continue;
    }
    const Curve2 c = piece(p, true);
    for (int i = out.empty() ? 0 : 1; i <= 64; ++i) out.push_back(c.evaluate(i / 64.0, nullptr));
  }
  return out;
}

// The volume of the merged outline swept along the path: each ring the
// face offset by the face's own offset plus the path's x.
double integratedVolume(const Oracle& oracle, const std::vector<Vector2>& path) {
  double v = 0;
  auto areaAt = [&](double x) { return oracle.area(kFaceOffset + x * 0.01 * kDepth); };
  for (size_t i = 1; i < path.size(); ++i) {
    const Vector2 a = path[i - 1], b = path[i];
    const double dz = (b.y - a.y) * 0.01 * kDepth;
    if (dz == 0) continue;
    v += dz / 6 * (areaAt(a.x) + 4 * areaAt((a.x + b.x) / 2) + areaAt(b.x));
  }
  return v;
}

// ---- The sweep ----

struct Counts {
  int glyphs = 0, builds = 0, solids = 0, failures = 0, bad = 0;
  int wallChecked = 0, wallOff = 0, wallOffFlattening = 0, meshingOff = 0, bevelNoted = 0, inflated = 0;
  int narrowed = 0, narrowedBelowHalf = 0;
  double worstWall = 0, worstMeshing = 0, worstWallFlattened = 0;
  std::map<std::string, int> messages;
  double seconds = 0;
  void add(const Counts& o) {
    glyphs += o.glyphs, builds += o.builds, solids += o.solids, failures += o.failures, bad += o.bad;
    wallChecked += o.wallChecked, wallOff += o.wallOff, meshingOff += o.meshingOff, bevelNoted += o.bevelNoted;
    wallOffFlattening += o.wallOffFlattening, inflated += o.inflated;
    narrowed += o.narrowed, narrowedBelowHalf += o.narrowedBelowHalf;
    worstWall = std::max(worstWall, o.worstWall), worstMeshing = std::max(worstMeshing, o.worstMeshing);
    worstWallFlattened = std::max(worstWallFlattened, o.worstWallFlattened);
    for (const auto& [m, n] : o.messages) messages[m] += n;
    seconds += o.seconds;
  }
};

std::string characterName(int code) {
  char text[32];
  if (code < 128)
    std::snprintf(text, sizeof text, "'%c'", code);
  else
    std::snprintf(text, sizeof text, "'%s' (%d)",
                  platform::MacRoman::toUtf8(std::string(1, static_cast<char>(code))).c_str(), code);
  return text;
}

// The message of a failure without its numbers, for counting kinds.
std::string messageKind(const std::string& m) {
  std::string out;
  for (char c : m) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e') {
      if (out.empty() || out.back() != '#') out += '#';
    } else {
      out += c;
    }
  }
  return out;
}

struct Options {
  std::string chars;
  bool quiet = false;
  double flatRender = 0;  // 0: the object's own default
  bool wallOnly = false;
};

bool wanted(const Options& o, int code) {
  if (o.chars.empty()) return (code >= 33 && code <= 126) || (code >= 160 && code <= 255);
  return o.chars.find(static_cast<char>(code)) != std::string::npos;
}

Counts sweepFace(const char* path, const Options& options) {
  Counts counts;
  const auto start = std::chrono::steady_clock::now();
  const bool type1 = std::strstr(path, ".t1") || std::strstr(path, ".pfa") || std::strstr(path, ".pfb");
  // Read quickly first, for the glyphs' names, then turned into outlines.
  halvoren::Font font(true, type1 ? halvoren::Font::kType1 : halvoren::Font::kTrueType, "sweep", path, nullptr, 0, -1,
                      nullptr);
  if (font.fStatus != 0) {
    std::printf("%s: %s\n", path, font.GetStatusMessage());
    return counts;
  }
  std::map<int, std::string> names;
  for (int i = 0; type1 && i < font.GlyphCount(); ++i)
    names[font.GetIndexedGlyph(i).code] = font.GetIndexedGlyph(i).name;
  font.ConvertToProfiles();
  Oracle oracle(path);
  SceneX scene;
  const std::vector<Style> all = styles();
  std::vector<std::vector<Vector2>> fine;
  for (size_t s = 0; s < all.size(); ++s) {
    auto* profile = new ProfileL(&scene, all[s].name);
    CompositeCurve2 outline;
    for (const auto& p : all[s].pieces) outline.curves.add(piece(p, all[s].bezier && p.size() == 4));
    outline.verifyFlags();
    profile->profileGeom()->outlines.add(outline);
    fine.push_back(finePath(all[s]));
  }
  auto* style = new ObjectXStyle(&scene, "style", 15);
  style->setDepth(kDepth);
  auto* face = new ProfileI(&scene, "face");
  auto* object = new ObjectX(&scene, "object");
  object->setFaceProfile("face");
  object->setStyle("style");
  if (options.flatRender > 0) object->setFlatnessRender(options.flatRender);
  const char* base = std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path;
  for (int code = 33; code <= 255; ++code) {
    if (!wanted(options, code)) continue;
    const unsigned short c = static_cast<unsigned short>(code);
    if (font.FindCharIndex(c) < 0) continue;
    InputProfile2 glyph;
    if (const InputProfile2* p = font.GetProfile(c)) glyph = *p;
    if (glyph.outlines.count == 0) continue;
    glyph.scale(kSize);
    *face->profileGeom() = glyph;
    face->forceRebuild();
    ++counts.glyphs;
    const bool haveOracle = oracle.ok() && oracle.load(code, names.count(code) ? names[code] : std::string());
    const std::string name = characterName(code);
    double wallVolume[2] = {0, 0};  // per detail, meshing off
    for (size_t s = 0; s < (options.wallOnly ? 1 : all.size()); ++s) {
      style->setPerimProfile(all[s].name);
      style->setTrackProfile(true);
      for (int level : {0, 1}) {
        if (options.wallOnly && level == 0) continue;
        double volumes[2] = {0, 0};
        bool solid[2] = {false, false};
        for (bool meshing : {false, true}) {
          if (options.wallOnly && meshing) continue;
          object->setMeshingOn(meshing);
          ++counts.builds;
          const ObjDB* mesh = nullptr;
          std::string message;
          {
            DiagnosticsCapture capture;
            mesh = static_cast<const ObjDB*>(object->geometry(level, nullptr));
            // The failure is the last message; the traces before it tell
            // how far the bevels were narrowed.
            double narrowest = 100;
            for (const std::string& m : capture.messages()) {
              double percent;
              if (std::sscanf(m.c_str(), "ObjectX: a bevel narrowed to %lf%%", &percent) == 1)
                narrowest = std::min(narrowest, percent);
              else if (m.rfind("ObjectX:", 0) == 0 || message.empty())
                message = m;
            }
            if (mesh && narrowest < 100) {
              ++counts.narrowed;
              counts.narrowedBelowHalf += narrowest < 50;
            }
          }
          const char* what =
              level ? (meshing ? "render, meshing" : "render") : (meshing ? "preview, meshing" : "preview");
          if (!mesh) {
            ++counts.failures;
            ++counts.messages[messageKind(message.empty() ? "(no message)" : message)];
            if (message.empty())
              std::printf("  %s %s %s %s: FAILED WITHOUT A MESSAGE\n", base, name.c_str(), all[s].name, what);
            else if (!options.quiet)
              std::printf("  %s %s %s %s: failed: %s\n", base, name.c_str(), all[s].name, what, message.c_str());
            continue;
          }
          const SolidCheck check = checkSolid(*mesh);
          if (!check.solid()) {
            ++counts.bad;
            std::printf("  %s %s %s %s: BAD: %s\n", base, name.c_str(), all[s].name, what, check.describe().c_str());
            for (const auto& [a, b] : check.openSample)
              std::printf("    open edge (%.6f, %.6f, %.6f) - (%.6f, %.6f, %.6f)\n", a.x, a.y, a.z, b.x, b.y, b.z);
            continue;
          }
          ++counts.solids;
          volumes[meshing] = check.volume;
          solid[meshing] = true;
        }
        if (s == 0) wallVolume[level] = volumes[0];
        // An inward bevel only takes from the plain wall's solid: more is a
        // part counted twice.
        if (s == 1 && solid[0] && wallVolume[level] > 0 && volumes[0] > wallVolume[level] * (1 + 1e-9)) {
          ++counts.inflated;
          std::printf("  %s %s %s %s: INFLATED: volume %.6g above the plain wall's %.6g\n", base, name.c_str(),
                      all[s].name, level ? "render" : "preview", volumes[0], wallVolume[level]);
        }
        if (solid[0] && solid[1]) {
          const double d = std::fabs(volumes[1] / volumes[0] - 1);
          counts.worstMeshing = std::max(counts.worstMeshing, d);
          if (d > kMeshingTolerance) {
            ++counts.meshingOff;
            std::printf("  %s %s %s %s: meshing on gives volume %.6g, off %.6g (%+.3f%%)\n", base, name.c_str(),
                        all[s].name, level ? "render" : "preview", volumes[1], volumes[0],
                        100 * (volumes[1] / volumes[0] - 1));
          }
        }
        if (!solid[0] || !haveOracle || level != 1) continue;
        if (s == 0) {
          const double expected = oracle.area(kFaceOffset) * kDepth;
          const double d = std::fabs(volumes[0] / expected - 1);
          const double flattened = flattenedArea(*face, object->getFlatnessRender() * 0.5) * kDepth;
          const double dFlat = std::fabs(volumes[0] / flattened - 1);
          ++counts.wallChecked;
          counts.worstWall = std::max(counts.worstWall, d);
          counts.worstWallFlattened = std::max(counts.worstWallFlattened, dFlat);
          if (d > kWallTolerance) {
            // Off by no more than the flattening's chords take from the curves.
            const bool flattening = dFlat <= kMeshingTolerance;
            ++(flattening ? counts.wallOffFlattening : counts.wallOff);
            std::printf(
                "  %s %s wall: volume %.6g, area x depth %.6g (%+.3f%%); of the flattened outline %.6g "
                "(%+.3f%%)%s\n",
                base, name.c_str(), volumes[0], expected, 100 * (volumes[0] / expected - 1), flattened,
                100 * (volumes[0] / flattened - 1), flattening ? ", the flattening's" : "");
          }
        } else {
          const double expected = integratedVolume(oracle, fine[s]);
          if (std::fabs(volumes[0] / expected - 1) > kBevelNote) {
            ++counts.bevelNoted;
            if (!options.quiet)
              std::printf("  %s %s %s: volume %.6g, integrated offsets %.6g (%+.2f%%)\n", base, name.c_str(),
                          all[s].name, volumes[0], expected, 100 * (volumes[0] / expected - 1));
          }
        }
      }
    }
  }
  counts.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return counts;
}

void printCounts(const char* what, const Counts& c) {
  std::printf(
      "%s: %d characters, %d builds: %d closed outward solids, %d failures with a message, %d neither; "
      "wall volume off by more than %.1f%% of %d: %d, and %d by the flattening alone (worst %.3f%%; against the "
      "flattened outline worst %.3f%%); meshing on against off beyond %.1f%%: %d (worst %.3f%%); bevels beyond "
      "%.0f%% of the integrated offsets: %d; inflated: %d; builds with a bevel narrowed: %d (%d below half its width); "
      "%.1f s\n",
      what, c.glyphs, c.builds, c.solids, c.failures, c.bad, 100 * kWallTolerance, c.wallChecked, c.wallOff,
      c.wallOffFlattening, 100 * c.worstWall, 100 * c.worstWallFlattened, 100 * kMeshingTolerance, c.meshingOff,
      100 * c.worstMeshing, 100 * kBevelNote, c.bevelNoted, c.inflated, c.narrowed, c.narrowedBelowHalf, c.seconds);
  for (const auto& [m, n] : c.messages) std::printf("    %5d x %s\n", n, m.c_str());
}

std::vector<std::string> defaultFaces() {
  std::vector<std::string> faces;
  const struct {
    const char* folder;
    const char* extension;
  } places[] = {{"/usr/share/fonts/truetype/liberation2", ".ttf"},
                {"/usr/share/fonts/truetype/freefont", ".ttf"},
                {"/usr/share/fonts/type1/urw-base35", ".t1"}};
  for (const auto& place : places) {
    std::error_code error;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(place.folder, error))
      if (entry.path().extension() == place.extension) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    if (found.empty()) std::printf("%s: no faces (is its package installed?)\n", place.folder);
    faces.insert(faces.end(), found.begin(), found.end());
  }
  return faces;
}

}  // namespace

int main(int argc, char** argv) {
  // The bevels' narrowing is a trace: counted, not shown.
  Diagnostics::setDebugEnabled(true);
  Options options;
  std::vector<std::string> faces;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--chars") == 0 && i + 1 < argc)
      options.chars = argv[++i];
    else if (std::strcmp(argv[i], "--quiet") == 0)
      options.quiet = true;
    else if (std::strcmp(argv[i], "--flat-render") == 0 && i + 1 < argc)
      options.flatRender = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--wall-only") == 0)
      options.wallOnly = true;
    else
      faces.push_back(argv[i]);
  }
  if (faces.empty()) faces = defaultFaces();
  Counts total;
  for (const std::string& f : faces) {
    const Counts c = sweepFace(f.c_str(), options);
    const char* base = std::strrchr(f.c_str(), '/') ? std::strrchr(f.c_str(), '/') + 1 : f.c_str();
    printCounts(base, c);
    std::fflush(stdout);
    total.add(c);
  }
  if (faces.size() > 1) printCounts("all faces", total);
  return total.bad == 0 && total.wallOff == 0 && total.meshingOff == 0 && total.inflated == 0 ? 0 : 1;
}
