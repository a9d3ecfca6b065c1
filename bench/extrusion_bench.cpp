// Times the full extruded, bevelled mesh of the printable ASCII characters
// (preview and render detail) and the share of its stages, and counts the
// characters that come out as closed solids: every edge, after welding by
// position, used exactly twice in opposite directions.
//
// Usage: extrusion_bench [font file ...] (DejaVu Sans and Nimbus Sans by default)
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "geometry/ObjDB.h"
#include "scene/BevelSweep.h"
#include "scene/CapBuilder.h"
#include "scene/FaceOutline.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/OutlineOffset.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"
#include "scene/fonts/Font.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, so a change of the system time during a run cannot
// skew them.
double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Swallows the diagnostics, which would otherwise mix with the printed figures.
void quiet(const char*, void*) {}

// Every directed edge once and its reverse once, positions welded on a grid
// of a millionth of the size.
bool closedSolid(const ObjDB& mesh) {
  if (mesh.elementCount() == 0) return false;
  double size = 0;
  for (int i = 0; i < mesh.vertexCount(); ++i)
    size = std::max(size, std::max(std::fabs(mesh.vertices.data[i].x), std::fabs(mesh.vertices.data[i].y)));
  // The cell follows the largest |x| or |y|: a letter reaching 70 units is welded on a grid of
  // 0.00007. A mesh with every x and y at zero falls back to size 1, so the divisions below stay
  // defined.
  const double cell = 1e-6 * (size > 0 ? size : 1);
  std::map<std::tuple<long long, long long, long long>, int> ids;
  auto id = [&](const Vector3& p) {
    const auto key = std::make_tuple(std::llround(p.x / cell), std::llround(p.y / cell), std::llround(p.z / cell));
    // emplace keeps an entry that is already there, so a position seen before returns its old
    // number and a new one gets the next.
    return ids.emplace(key, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> edges;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    std::vector<int> f;
    for (int k = 0; k < el.count; ++k) {
      const int v = id(mesh.vertices.data[el.vertices[k]]);
      // Neighbouring corners that weld together count once, and the loop below does the same
      // across the face's end; otherwise the face would add an edge from a vertex to itself.
      if (f.empty() || f.back() != v) f.push_back(v);
    }
    while (f.size() > 1 && f.front() == f.back()) f.pop_back();
    // A face welded down to a line has no area. Counting it would add a-b and b-a to the edges its
    // neighbours already share, giving uses of 2 and a false "open".
    if (f.size() < 3) continue;
    for (size_t k = 0; k < f.size(); ++k) ++edges[{f[k], f[(k + 1) % f.size()]}];
  }
  for (const auto& [edge, uses] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (uses != 1 || reverse == edges.end() || reverse->second != 1) return false;
  }
  // A mesh whose faces all collapsed leaves no edges, and that is not a solid.
  return !edges.empty();
}

// Milliseconds summed over all characters of one pass.
struct Stages {
  double offset = 0, unionAndCorners = 0, caps = 0, sweep = 0;
};

// The stages of one build run one by one, for their share of the time.
void timeStages(ProfileI& face, ObjectXStyle& style, double flatness, Stages& t) {
  ProfileGeometry* flat = face.flattenGeom(flatness * 0.5, 40, nullptr);
  if (!flat) return;
  PolyShape2 outline;
  for (int e = 0; e < flat->elements.count; ++e) {
    const Shape2Element& el = flat->elements.data[e];
    qrArrayClass<Vector2> pts, nrm;
    for (int k = 0; k < el.vertices.count; ++k) pts.add(flat->vertices.data[el.vertices.data[k]]);
    nrm.expandTo(pts.count);
    if (pts.count >= 3) outline.addLoop(pts, nrm);
  }
  outline.orientHoles();
  // The loops come from a copy because outline is still needed for the front-face offset, the caps
  // and the sweep.
  PolyShape2 copy(outline);
  qrArrayClass<OutlineLoop> loops;
  takeLoops(copy, loops);
  auto start = Clock::now();
  qrArrayClass<Vector2> moved;
  // The moved points are never read; only the time counts.
  for (int k = 0; k < loops.count; ++k) offsetFace_EdgeOffsetVersion(loops.data[k].points, 0.03, moved, 2);
  const double offsetting = msSince(start);
  t.offset += offsetting;
  // The front-face offset runs the same offsetting before its union.
  start = Clock::now();
  offsetFrontFace(outline, 0.03, 40, 2);
  // What remains after the offsetting timed alone: 5.0 ms less 3.2 ms gives 1.8 ms. Timer noise
  // can make the difference negative, hence the floor at zero.
  t.unionAndCorners += std::max(0.0, msSince(start) - offsetting);
  start = Clock::now();
  ObjDB caps;
  PolyShape2 welded(outline);
  welded.weld(0.001, 0.0);
  placeFaces(welded, style.getDepth(), CapSettings(), caps);
  t.caps += msSince(start);
  // The sweep's share includes flattening the bevel profile and sampling its path, not just
  // sweeping the loops.
  start = Clock::now();
  PolyShape2 bevel(outline);
  takeLoops(bevel, loops);
  ProfileGeometry* path = style.getPerimeterFlattened(flatness, 40);
  if (!path || path->elements.count == 0) return;
  qrArrayClass<Vector2> pts;
  const Shape2Element& el = path->elements.data[0];
  for (int k = 0; k < el.vertices.count; ++k) pts.add(path->vertices.data[el.vertices.data[k]]);
  PathSampling sampling;
  sampling.depth = style.getDepth();
  qrArrayClass<BuildPath> paths;
  paths.expandTo(1);
  samplePath(pts, false, nullptr, sampling, paths.data[0]);
  SweepSettings sweep;
  sweep.depth = style.getDepth();
  ObjDB bands;
  for (int k = 0; k < loops.count; ++k) sweepLoop(loops.data[k].points, loops.data[k].depth, paths, sweep, bands);
  t.sweep += msSince(start);
}

// Builds one scene per font and reuses its single object for every character, swapping only the
// face's outlines. The names passed to the setters must match those given to the constructors.
void runFont(const char* path) {
  if (!std::filesystem::exists(path)) {
    std::printf("%s: not installed\n", path);
    return;
  }
  // The path's text decides the format, not the file's contents.
  const bool type1 = std::strstr(path, ".t1") || std::strstr(path, ".pfa");
  halvoren::Font font(false, type1 ? halvoren::Font::kType1 : halvoren::Font::kTrueType, "bench", path, nullptr, 0, -1,
                      nullptr);
  if (font.fStatus != 0) {
    std::printf("%s: %s\n", path, font.GetStatusMessage());
    return;
  }
  SceneX scene;
  auto* bevel = new ProfileL(&scene, "bevel");
  Curve2 c;
  // Points are in percent of the depth: at depth 20 the wall moves in by 1.2 units over the first
  // 1.6 and returns over the last 1.6.
  for (Vector2 p : {Vector2(0, 0), Vector2(-6, 8), Vector2(-6, 92), Vector2(0, 100)}) c.appendPoint(p);
  c.computeLength();
  CompositeCurve2 o;
  o.curves.add(c);
  bevel->profileGeom()->outlines.add(o);
  auto* style = new ObjectXStyle(&scene, "style", 15);
  style->setDepth(20);
  style->setPerimProfile("bevel");
  auto* face = new ProfileI(&scene, "face");
  auto* object = new ObjectX(&scene, "object");
  object->setFaceProfile("face");
  object->setStyle("style");
  std::printf("%s\n", path);
  struct Pass {
    int level;
    bool meshing;
  };
  // Stage shares are measured only in the two passes with meshing off.
  for (const Pass pass : {Pass{0, false}, Pass{1, false}, Pass{1, true}}) {
    const int level = pass.level;
    object->setMeshingOn(pass.meshing);
    double total = 0;
    int closed = 0, outlined = 0;
    Stages stages;
    std::string open;
    for (int code = 32; code <= 126; ++code) {
      // Starts empty for each code, so a character the font lacks does not leave the previous
      // letter in the face.
      InputProfile2 glyph;
      if (font.FindCharIndex(static_cast<unsigned short>(code)) >= 0)
        if (const InputProfile2* p = font.GetProfile(static_cast<unsigned short>(code))) glyph = *p;
      glyph.scale(100);
      *face->profileGeom() = glyph;
      // The outlines were overwritten through a pointer, so the face has to be told to rebuild
      // before the clock starts.
      face->forceRebuild();
      const auto start = Clock::now();
      const auto* mesh = static_cast<const ObjDB*>(object->geometry(level, nullptr));
      total += msSince(start);
      // The space has no outline to close: its build is in the time of all 95 codes, but only the
      // other 94 are judged.
      if (code == 32) continue;
      ++outlined;
      if (mesh && closedSolid(*mesh))
        ++closed;
      else
        open += static_cast<char>(code);
      // Runs after the build's clock was read, so the repeated stages do not add to the time per
      // character.
      if (!pass.meshing)
        timeStages(*face, *style, level ? object->getFlatnessRender() : object->getFlatnessPreview(), stages);
    }
    const double staged = stages.offset + stages.unionAndCorners + stages.caps + stages.sweep;
    std::printf("  %s detail%s: %.3f ms per character (95); closed solids %d of %d%s%s\n", level ? "render" : "preview",
                pass.meshing ? ", meshing on" : "", total / 95, closed, outlined,
                open.empty() ? "" : "; open: ", open.c_str());
    // The percentages are of the stages' own sum, not of the build time. The meshing pass leaves
    // that sum at zero, so it prints no shares and divides by nothing.
    if (staged > 0)
      std::printf("    shares: offsetting %.0f%%, union and corners %.0f%%, caps %.0f%%, sweep %.0f%%\n",
                  100 * stages.offset / staged, 100 * stages.unionAndCorners / staged, 100 * stages.caps / staged,
                  100 * stages.sweep / staged);
  }
}

}  // namespace

static int programMain(int argc, char** argv) {
  Diagnostics::setSink(quiet, nullptr);
  if (argc > 1) {
    // Fonts named on the command line replace the two defaults.
    for (int i = 1; i < argc; ++i) runFont(argv[i]);
  } else {
    runFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    runFont("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1");
  }
  // Open characters are only reported; they do not change the exit code.
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("extrusion_bench", [&] { return programMain(argc, argv); });
}
