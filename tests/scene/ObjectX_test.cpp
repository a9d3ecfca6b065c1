// The extruded object's build: closed solids from squares and glyphs, the
// lazy rebuild with its cap reuse, and bad input that fails a build cleanly.
#include "scene/ObjectX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "geometry/SolidCheck.h"
#include "materials/MaterialX.h"
#include "scene/FaceOutline.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"
#include "tests/scene/ClosedSolid.h"
#include "tests/scene/GlyphLoops.h"
#include "tests/scene/ProfileTestSupport.h"

namespace {

using profiletest::add;
using profiletest::square;

// An open bevel path through the points (percent of the depth).
CompositeCurve2 path(std::initializer_list<Vector2> pts) {
  Curve2 c;
  for (const Vector2& p : pts) c.appendPoint(p);
  c.computeLength();
  CompositeCurve2 o;
  o.curves.add(c);
  return o;
}

// The area of the front cap (its polygons facing +z).
double frontArea(const ObjDB& mesh) {
  double area = 0;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    if (el.smoothingGroup < 0 || mesh.normals.data[el.normals[0]].z <= 0.5) continue;
    for (int k = 0; k < el.count; ++k) {
      const Vector3 &a = mesh.vertices.data[el.vertices[k]], &b = mesh.vertices.data[el.vertices[(k + 1) % el.count]];
      area += (a.x * b.y - b.x * a.y) / 2;
    }
  }
  return area;
}

// Connected pieces and Euler characteristic of the mesh welded by position.
struct Topology {
  int shells = 0;
  int euler = 0;
};

Topology topologyOf(const ObjDB& mesh) {
  Bounds3 box;
  for (int i = 0; i < mesh.vertexCount(); ++i) box.expand(mesh.vertices.data[i]);
  const double size = std::max(box.maxX - box.minX, box.maxY - box.minY);
  const auto faces = meshtest::weldedFaces(mesh, 1e-6 * size);
  std::map<int, int> parent;
  std::function<int(int)> find = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  std::map<std::pair<int, int>, int> edges;
  for (const auto& f : faces)
    for (size_t k = 0; k < f.size(); ++k) {
      parent.try_emplace(f[k], f[k]);
      const int a = f[k], b = f[(k + 1) % f.size()];
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  for (const auto& f : faces)
    for (size_t k = 1; k < f.size(); ++k) parent[find(f[k])] = find(f[0]);
  Topology t;
  for (const auto& [v, p] : parent)
    if (find(v) == v) ++t.shells;
  t.euler = static_cast<int>(parent.size()) - static_cast<int>(edges.size()) + static_cast<int>(faces.size());
  return t;
}

class ObjectXTest : public ::testing::Test {
 protected:
  SceneX scene;
  ObjectXStyle* style = nullptr;
  ProfileL* bevel = nullptr;
  ProfileI* face = nullptr;
  ObjectX* object = nullptr;

  void SetUp() override {
    bevel = new ProfileL(&scene, "wall");
    add(*bevel->profileGeom(), path({{0, 0}, {0, 100}}));
    style = new ObjectXStyle(&scene, "style", 15);
    style->setDepth(20);
    style->setPerimProfile("wall");
    face = new ProfileI(&scene, "face");
    object = new ObjectX(&scene, "object");
    object->setFaceProfile("face");
    object->setStyle("style");
  }

  void setFace(const InputProfile2& outline) {
    *face->profileGeom() = outline;
    face->forceRebuild();
  }

  const ObjDB* build(int level = 0, unsigned* stamp = nullptr) {
    return static_cast<const ObjDB*>(object->geometry(level, stamp));
  }

  // Builds at the level, expects a closed outward solid and answers the
  // check (of no faces when the build failed).
  SolidCheck expectSolid(int level, const std::string& what = "") {
    const ObjDB* mesh = build(level);
    EXPECT_NE(mesh, nullptr) << what;
    const SolidCheck check = mesh ? checkSolid(*mesh) : SolidCheck();
    EXPECT_TRUE(check.solid()) << what << ": " << check.describe();
    return check;
  }
};

TEST_F(ObjectXTest, ASquareBecomesAClosedBoxOfTheOffsetFace) {
  InputProfile2 outline;
  add(outline, square(0, 0, 100));
  setFace(outline);
  const ObjDB* mesh = build();
  ASSERT_NE(mesh, nullptr);
  meshtest::expectClosedManifold(*mesh, "square");
  // The face grows by the smallest front offset, 0.03 on every side.
  EXPECT_NEAR(frontArea(*mesh), 100.06 * 100.06, 1e-6);
  EXPECT_NEAR(meshtest::signedVolume(*mesh), 100.06 * 100.06 * 20, 1e-3);
  const Bounds3 b = object->localBounds(0);
  EXPECT_NEAR(b.minZ, -10, 1e-12);
  EXPECT_NEAR(b.maxZ, 10, 1e-12);
  // Every cap vertex has one normal at its own index; bevel bands are group -1.
  EXPECT_EQ(mesh->normals.count, mesh->vertices.count);
  int bands = 0;
  for (int e = 0; e < mesh->elementCount(); ++e) bands += mesh->elements.data[e].smoothingGroup == -1;
  EXPECT_GT(bands, 0);
}

TEST_F(ObjectXTest, BuildsOncePerChangeAndPerDetailSwitch) {
  InputProfile2 outline;
  add(outline, square(0, 0, 50));
  setFace(outline);
  unsigned s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  ASSERT_NE(build(0, &s0), nullptr);
  build(0, &s1);
  EXPECT_EQ(s1, s0);
  ObjectX::draftMode = !ObjectX::draftMode;  // not a build input
  build(0, &s1);
  ObjectX::draftMode = !ObjectX::draftMode;
  EXPECT_EQ(s1, s0);
  build(1, &s2);
  EXPECT_EQ(s2, s0 + 1);
  EXPECT_TRUE(object->getDirtyFlags() & Object::kRenderDetail);
  build(1, &s3);
  EXPECT_EQ(s3, s2);
  build(0, &s4);
  EXPECT_EQ(s4, s2 + 1);
  EXPECT_FALSE(object->getDirtyFlags() & Object::kRenderDetail);
}

TEST_F(ObjectXTest, ARenderBuildsAtTheDetailItAsksForWhateverTheProcessWideSetting) {
  InputProfile2 outline;
  add(outline, square(0, 0, 50));
  setFace(outline);
  object->setMeshingOn(true);
  object->setTileResolution(Vector2(25, 25), Vector2(5, 5));
  // The vertex count of a render build under each process-wide setting.
  int vertices[2] = {0, 0};
  for (bool draft : {false, true}) {
    ObjectX::draftMode = draft;
    object->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    ASSERT_NE(build(1), nullptr);
    vertices[draft] = object->getMesh().vertices.count;
  }
  ObjectX::draftMode = false;
  ASSERT_GT(vertices[false], vertices[true]);
  const struct { bool asked, processWide; } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    ObjectX::draftMode = c.processWide;
    object->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    object->renderBounds(c.asked);
    ObjectX::draftMode = false;
    EXPECT_EQ(object->getMesh().vertices.count, vertices[c.asked]) << c.asked << c.processWide;
    EXPECT_TRUE(object->getDirtyFlags() & Object::kRenderDetail);
    // A later request at render detail keeps the build.
    const unsigned stamp = object->getTimeStamp();
    build(1);
    EXPECT_EQ(object->getTimeStamp(), stamp);
  }
}

TEST_F(ObjectXTest, BevelChangesReuseTheCaps) {
  InputProfile2 outline;
  add(outline, square(0, 0, 50));
  setFace(outline);
  unsigned s0 = 0, s1 = 0;
  ASSERT_NE(build(0, &s0), nullptr);
  const Vector3* caps = object->getCapMesh().vertices.data;
  style->setPerimeterXScale(2);
  ASSERT_NE(build(0, &s1), nullptr);
  EXPECT_EQ(s1, s0 + 1);
  EXPECT_EQ(object->getCapMesh().vertices.data, caps);
  // A face change rebuilds the caps.
  add(*face->profileGeom(), square(100, 0, 10));
  face->forceRebuild();
  ASSERT_NE(build(0), nullptr);
  EXPECT_GT(object->getCapMesh().vertices.count, 8);
}

TEST_F(ObjectXTest, BadInputFailsTheBuildAndKeepsThePreviousMesh) {
  InputProfile2 outline;
  add(outline, square(0, 0, 50));
  setFace(outline);
  ASSERT_NE(build(0), nullptr);
  const int vertices = object->getMesh().vertices.count;
  auto* dot = new ProfileL(&scene, "dot");
  add(*dot->profileGeom(), path({{0, 0}, {0, 0}, {0, 0}}));
  // Imported artwork drops curves of no area when it flattens: the second
  // path has no element to sweep.
  auto* dropping = new ProfileI(&scene, "dropping");
  add(*dropping->profileGeom(), path({{0, 0}, {0, 100}}));
  add(*dropping->profileGeom(), path({{0, 100}, {0, 100.0001}, {0, 100.0002}}));
  auto* chamfer = new ProfileL(&scene, "chamfer");
  add(*chamfer->profileGeom(), path({{0, 0}, {-5, 10}, {-5, 90}, {0, 100}}));
  struct Bad {
    const char* what;
    std::function<void()> make, undo;
  };
  const Bad cases[] = {
      {"face that is not a profile", [&] { object->setFaceProfile("style"); }, [&] { object->setFaceProfile("face"); }},
      {"face without a usable loop",
       [&] {
         InputProfile2 sliver;
         add(sliver, profiletest::loop({{0, 0}, {1, 0}}));
         setFace(sliver);
       },
       [&] { setFace(outline); }},
      {"zero-length path", [&] { style->setPerimProfile("dot"); }, [&] { style->setPerimProfile("wall"); }},
      {"profile whose flattening drops a curve", [&] { style->setPerimProfile("dropping"); },
       [&] { style->setPerimProfile("wall"); }},
      {"tile size 0",
       [&] {
         object->setMeshingOn(true);
         object->setTileResolution({0, 0}, {0, 0});
       },
       [&] {
         object->setMeshingOn(false);
         object->setTileResolution({25, 25}, {15, 15});
       }},
      // Depths that build no solid: none, turned round, or walls too thin
      // (or too deep) for the arithmetic.
      {"depth 0", [&] { style->setDepth(0); }, [&] { style->setDepth(20); }},
      {"negative depth", [&] { style->setDepth(-20); }, [&] { style->setDepth(20); }},
      {"denormal depth", [&] { style->setDepth(4.9e-324); }, [&] { style->setDepth(20); }},
      {"depth whose walls vanish",
       [&] {
         style->setPerimProfile("chamfer");
         style->setDepth(1e-6);
       },
       [&] {
         style->setPerimProfile("wall");
         style->setDepth(20);
       }},
      {"depth not a number", [&] { style->setDepth(std::nan("")); }, [&] { style->setDepth(20); }},
      {"depth beyond any coordinate", [&] { style->setDepth(1e12); }, [&] { style->setDepth(20); }},
      // Meshing whose grid and rings would grow without bound.
      {"meshing at depth 1e6",
       [&] {
         object->setMeshingOn(true);
         style->setDepth(1e6);
       },
       [&] {
         object->setMeshingOn(false);
         style->setDepth(20);
       }},
      {"meshing a face 1e6 across",
       [&] {
         object->setMeshingOn(true);
         InputProfile2 huge;
         add(huge, square(0, 0, 1e6));
         setFace(huge);
       },
       [&] {
         object->setMeshingOn(false);
         setFace(outline);
       }},
  };
  for (const Bad& c : cases) {
    c.make();
    const unsigned before = object->getTimeStamp();
    DiagnosticsCapture capture;
    unsigned stamp = 12345;
    EXPECT_EQ(build(0, &stamp), nullptr) << c.what;
    EXPECT_EQ(stamp, 12345u) << c.what;
    EXPECT_EQ(object->getTimeStamp(), before) << c.what;
    EXPECT_EQ(object->getMesh().vertices.count, vertices) << c.what;
    EXPECT_FALSE(capture.messages().empty()) << c.what;
    c.undo();
  }
  EXPECT_NE(build(0), nullptr);
}

TEST_F(ObjectXTest, AFaceWithoutOutlinesBuildsEmpty) {
  unsigned stamp = 0;
  ASSERT_NE(build(0, &stamp), nullptr);
  EXPECT_EQ(object->getMesh().vertices.count, 0);
  const Bounds3 b = object->localBounds(0);
  EXPECT_EQ(b.minX, 0);
  EXPECT_EQ(b.maxZ, 0);
  unsigned again = 0;
  build(0, &again);
  EXPECT_EQ(again, stamp);
}

// ---- Solids of the right shape ----

// A bevel profile of straight pieces, or of one piece per point list
// (Bezier pieces for lists of four points), the pieces' flags left unset.
ProfileL* bevelProfile(SceneX& scene, const char* name, std::vector<std::vector<Vector2>> pieces) {
  auto* profile = new ProfileL(&scene, name);
  CompositeCurve2 o;
  for (const auto& points : pieces) {
    Curve2 c;
    c.type = points.size() == 4 && pieces.size() > 1 ? Curve2::kBezier : Curve2::kLinear;
    for (const Vector2& p : points) c.appendPoint(p);
    c.computeLength();
    o.curves.add(c);
  }
  profile->profileGeom()->outlines.add(o);
  return profile;
}

// The four styles every face is built with.
struct StyleCase {
  const char* name;
  std::vector<std::vector<Vector2>> pieces;
};
const StyleCase kStyles[] = {
    {"wall", {{{0, 0}, {0, 100}}}},
    {"inward chamfer", {{{0, 0}, {-5, 10}, {-5, 90}, {0, 100}}}},
    {"outward chamfer", {{{0, 0}, {5, 10}, {5, 90}, {0, 100}}}},
    {"round edges",
     {{{0, 0}, {3.3, 0}, {6, 2.7}, {6, 6}}, {{6, 6}, {6, 94}}, {{6, 94}, {6, 97.3}, {3.3, 100}, {0, 100}}}},
    {"deep inward chamfer", {{{0, 0}, {-6, 8}, {-6, 92}, {0, 100}}}},
};

// Faces of a bar, a square frame and a chevron whose notch folds an
// outward offset.
struct FaceCase {
  const char* name;
  std::vector<std::vector<Vector2>> loops;
};
const FaceCase kFaces[] = {
    {"bar", {{{0, 0}, {10, 0}, {10, 60}, {0, 60}}}},
    {"frame", {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{10, 10}, {10, 30}, {30, 30}, {30, 10}}}},
    {"chevron", {{{0, 60}, {19, 0}, {31, 0}, {50, 60}, {38, 60}, {25, 16}, {12, 60}}}},
};

InputProfile2 faceOf(const FaceCase& f) {
  InputProfile2 outline;
  for (const auto& points : f.loops) {
    Curve2 c;
    c.flags = Curve2::kClosed;
    for (const Vector2& p : points) c.appendPoint(p);
    c.appendPoint(points[0]);
    c.computeLength();
    CompositeCurve2 o;
    o.closed = CompositeCurve2::kClosed;
    o.curves.add(c);
    add(outline, o);
  }
  return outline;
}

TEST_F(ObjectXTest, MeshingAddsPointsButKeepsTheSolid) {
  for (const StyleCase& st : kStyles)
    bevelProfile(scene, st.name, st.pieces)->profileGeom()->outlines.data[0].verifyFlags();
  style->setTrackProfile(true);
  for (const FaceCase& f : kFaces) {
    setFace(faceOf(f));
    for (const StyleCase& st : kStyles) {
      style->setPerimProfile(st.name);
      double volumes[2];
      for (bool meshing : {false, true}) {
        object->setMeshingOn(meshing);
        volumes[meshing] = expectSolid(1, std::string(f.name) + " " + st.name + (meshing ? " meshed" : "")).volume;
      }
      EXPECT_NEAR(volumes[1] / volumes[0], 1.0, 0.001) << f.name << " " << st.name;
    }
  }
  // Glyphs whose bevels the grid's points once bent (a few of each class),
  // and fine render details at which the points the grid's clearing moved
  // once made a loop look too narrow for its bevel.
  const struct {
    const char* font;
    unsigned short code;
    int style, level;
    double flatRender;
  } glyphs[] = {{"Liberation Sans", 'X', 2, 1, 0.5},       {"Liberation Sans", '8', 1, 1, 0.5},
                {"Liberation Sans", 'a', 1, 1, 0.5},       {"Nimbus Sans Regular", 'C', 1, 1, 0.5},
                {"Nimbus Sans Regular", 167, 1, 0, 0.5},   {"FreeMono Oblique", 'v', 4, 1, 0.02},
                {"Nimbus Mono PS Italic", '%', 4, 1, 0.02}};
  for (const auto& g : glyphs) {
    std::unique_ptr<halvoren::Font> font = extrusiontest::loadFontNamed(g.font);
    if (!font) continue;
    setFace(extrusiontest::glyphProfile(*font, g.code, 100));
    style->setPerimProfile(kStyles[g.style].name);
    object->setFlatnessRender(g.flatRender);
    const std::string name = std::string(g.font) + " " + std::to_string(g.code) + " " + kStyles[g.style].name;
    double volumes[2];
    for (bool meshing : {false, true}) {
      object->setMeshingOn(meshing);
      DiagnosticsCapture quiet;
      volumes[meshing] = expectSolid(g.level, name + (meshing ? " meshed" : "")).volume;
    }
    EXPECT_NEAR(volumes[1] / volumes[0], 1.0, 0.001) << name;
  }
}

// The volume of a face swept along a chamfer that insets it by `inset`
// from 10% to 90% of a depth of 20, the face's area after an inward offset
// by d being area(d) (a quadratic, so Simpson's rule is exact).
double chamferVolume(const std::function<double(double)>& area, double inset) {
  const double d[] = {0, inset, inset, 0}, z[] = {0, 2, 18, 20};
  double v = 0;
  for (int i = 0; i < 3; ++i)
    v += (z[i + 1] - z[i]) / 6 * (area(d[i]) + 4 * area((d[i] + d[i + 1]) / 2) + area(d[i + 1]));
  return v;
}

TEST_F(ObjectXTest, AnInsetTheStrokesCannotHoldIsNarrowedToWhatTheyHold) {
  style->setTrackProfile(true);
  // Both faces have strokes 10.06 wide once the face is offset by 0.03. The
  // hole's corners turn sharply (as a hole's do) and are doubled: each copy
  // moves along its own edge's normal, cutting a triangle off each corner.
  const std::function<double(double)> areas[] = {
      [](double d) { return (10.06 - 2 * d) * (60.06 - 2 * d); },
      [](double d) { return (40.06 - 2 * d) * (40.06 - 2 * d) - (19.94 + 2 * d) * (19.94 + 2 * d) + 2 * d * d; },
  };
  const double halfStroke = 5.03;
  for (int f = 0; f < 2; ++f) {
    setFace(faceOf(kFaces[f]));
    for (double percent : {20.0, 40.0, 60.0, 300.0}) {
      const std::string name = std::string(kFaces[f].name) + " inset " + std::to_string(percent) + "%";
      bevelProfile(scene, name.c_str(), {{{0, 0}, {-percent, 10}, {-percent, 90}, {0, 100}}});
      style->setPerimProfile(name.c_str());
      const SolidCheck check = expectSolid(1, name);
      const double inset = percent / 100 * 20;
      if (inset < halfStroke) {
        EXPECT_NEAR(check.volume / chamferVolume(areas[f], inset), 1.0, 1e-9) << name;
      } else {
        // Narrowed to most of the half stroke: never less than a stroke
        // worn through, never more than a bevel that holds.
        EXPECT_GT(check.volume, chamferVolume(areas[f], halfStroke)) << name;
        EXPECT_LT(check.volume, chamferVolume(areas[f], 0.8 * halfStroke)) << name;
      }
    }
  }
}

TEST_F(ObjectXTest, MeshedCapsKeepToTheGridWhereALongCutEndsNearALine) {
  // The grid line x = 15 cuts the face from its bottom edge, a little below
  // y = 0, to its top: the line y = 0 crosses that cut within a thousandth
  // of its length of its end, where the tiling's cut would move it onto the
  // end and run the next cut slanted, across the bottom edge.
  InputProfile2 outline;
  add(outline, profiletest::loop({{2, 70}, {2, -0.3}, {17, 0}, {32, -0.3}, {27, 70}}));
  setFace(outline);
  object->setMeshingOn(true);
  const SolidCheck check = expectSolid(1);
  object->setMeshingOn(false);
  ASSERT_NE(build(1), nullptr);
  EXPECT_NEAR(check.volume / checkSolid(object->getMesh()).volume, 1.0, 1e-3);
}

TEST_F(ObjectXTest, MeshedCapsCutCleanlyWhereEdgesPassNearAGridCorner) {
  // A thin triangle whose long edge (once the face is offset) passes the
  // grid corner (30, 30) a hair away: its crossings of the two lines there
  // are points of its own, and no corner of the face lies on a line.
  InputProfile2 outline;
  add(outline, profiletest::loop({{25, 25}, {36.6, 36.7}, {49.5, 57.3}}));
  setFace(outline);
  object->setMeshingOn(true);
  for (int level : {0, 1}) expectSolid(level, std::to_string(level));
}

TEST_F(ObjectXTest, AStrokeTheInsetWearsToASheetIsNarrowed) {
  // A bar whose height (with the face's offset) is a hair above twice the
  // chamfer's inset: the rings of its top and bottom would run together.
  bevelProfile(scene, "inward", kStyles[1].pieces);
  style->setPerimProfile("inward");
  InputProfile2 outline;
  add(outline, profiletest::loop({{0, 0}, {30, 0}, {30, 1.940016}, {0, 1.940016}}));
  setFace(outline);
  expectSolid(1);
}

TEST_F(ObjectXTest, ACapCornerOnAStraightRunIsSharedWithTheWall) {
  // A serif's underside: after the face's offset four corners lie on one
  // line (one a rounding below it), and the cap's pieces ran along it past
  // one of them, which the wall then met alone.
  InputProfile2 outline;
  add(outline, profiletest::loop({{46.600002, 37.600002},
                                  {41.200002, 37.600002},
                                  {53.381253, 37.731252},
                                  {52.200002, 37.600002},
                                  {50.800002, 37.600002},
                                  {25.200001, -14.500001},
                                  {31.700002, -14.500001},
                                  {21.100001, -14.500001}}));
  setFace(outline);
  expectSolid(1);
}

TEST_F(ObjectXTest, ProfilePiecesThatMeetSweepAsOnePath) {
  // Round edges made of three pieces end to end, their flags never set.
  bevelProfile(scene, "round", kStyles[3].pieces);
  style->setPerimProfile("round");
  setFace(faceOf(kFaces[0]));
  const SolidCheck check = expectSolid(1);
  // The same pieces flagged as one chain build the same solid.
  bevelProfile(scene, "flagged", kStyles[3].pieces)->profileGeom()->outlines.data[0].verifyFlags();
  style->setPerimProfile("flagged");
  ASSERT_NE(build(1), nullptr);
  EXPECT_NEAR(checkSolid(object->getMesh()).volume, check.volume, 1e-9 * check.volume);
}

TEST_F(ObjectXTest, AFineRenderDetailKeepsTheCapsClosed) {
  // Curves cut fine leave fan triangles of the cap thinner than a sliver;
  // the tip of one lay within a sliver's reach of an edge two pieces share,
  // one of which had that tip as its own corner: it went into that piece
  // twice and into the other once, opening the seam.
  struct Case {
    const char* font;
    unsigned short code;
    double flatRender;
  } cases[] = {{"Liberation Sans", 'p', 0.01},
               {"Liberation Sans", 'g', 0.01},
               {"DejaVu Sans", 'g', 0.01},
               {"Nimbus Sans Regular", 'a', 0.01},
               {"Liberation Sans", 'p', 0.03}};
  int built = 0;
  for (const Case& c : cases) {
    std::unique_ptr<halvoren::Font> font = extrusiontest::loadFontNamed(c.font);
    if (!font) continue;
    ++built;
    setFace(extrusiontest::glyphProfile(*font, c.code, 100));
    object->setFlatnessRender(c.flatRender);
    object->makeDirty(1);
    DiagnosticsCapture quiet;
    expectSolid(1, std::string(c.font) + " '" + static_cast<char>(c.code) + "' at " + std::to_string(c.flatRender));
  }
  if (built == 0) GTEST_SKIP() << "no font installed";
}

// Glyphs: the characters of the table in every installed font, one closed
// solid each whose topology follows the glyph's loops.
struct GlyphSetup {
  const char* what;
  bool bevelled;
  bool meshing;
};

class GlyphSolids : public ObjectXTest, public ::testing::WithParamInterface<GlyphSetup> {};

TEST_P(GlyphSolids, AreClosedWithTheGlyphsTopology) {
  const GlyphSetup& setup = GetParam();
  if (setup.bevelled) {
    auto* chamfer = new ProfileL(&scene, "chamfer");
    add(*chamfer->profileGeom(), path({{0, 0}, {-5, 10}, {-5, 90}, {0, 100}}));
    style->setPerimProfile("chamfer");
    style->setTrackProfile(true);
  }
  object->setMeshingOn(setup.meshing);
  const std::vector<std::pair<std::string, std::vector<unsigned short>>> texts = {
      {"A", {'A'}}, {"B", {'B'}}, {"O", {'O'}}, {"8", {'8'}},  {"g", {'g'}},      {"&", {'&'}},
      {"e", {'e'}}, {"%", {'%'}}, {"a", {'a'}}, {"é", {0x8E}}, {"TY", {'T', 'Y'}}};
  int fonts = 0;
  for (const extrusiontest::InstalledFont& f : extrusiontest::kGlyphFonts) {
    auto font = extrusiontest::loadFont(f);
    if (!font) continue;
    ++fonts;
    for (const auto& [text, codes] : texts) {
      // é: its Mac Roman code, or its Unicode one in a font mapped that way.
      const unsigned short first = codes[0] == 0x8E && font->FindCharIndex(0x8E) < 0 ? 0xE9 : codes[0];
      InputProfile2 outline = extrusiontest::glyphProfile(*font, first, 100);
      if (codes.size() > 1) {
        // Kerned until the letters overlap.
        const double advance = font->GetWidth(codes[0]) * 100 - 12;
        outline.append(extrusiontest::glyphProfile(*font, codes[1], 100), advance, 0);
      }
      setFace(outline);
      const std::string name = std::string(f.name) + " '" + text + "' " + setup.what;
      DiagnosticsCapture quiet;
      const ObjDB* mesh = build(1);
      ASSERT_NE(mesh, nullptr) << name;
      meshtest::expectClosedManifold(*mesh, name.c_str());
      const double volume = meshtest::signedVolume(*mesh);
      EXPECT_GT(volume, 0) << name;
      if (!setup.bevelled) {
        EXPECT_NEAR(volume / (frontArea(*mesh) * 20), 1.0, 0.005) << name;
      }
      // Islands and holes of the prepared face: each island with h holes
      // is a solid of genus h.
      PolyShape2 prepared;
      Shape2DB flat;
      ASSERT_NE(face->flattenGeom(0.25, 40, nullptr), nullptr);
      FaceSettings settings;
      prepareFaceOutline(*face->flattenGeom(0.25, 40, nullptr), settings, prepared);
      qrArrayClass<OutlineLoop> loops;
      takeLoops(prepared, loops);
      int islands = 0, holes = 0;
      for (int k = 0; k < loops.count; ++k) (loops.data[k].depth % 2 ? holes : islands) += 1;
      const Topology t = topologyOf(*mesh);
      EXPECT_EQ(t.shells, islands) << name;
      EXPECT_EQ(t.euler, 2 * (islands - holes)) << name;
    }
  }
  if (fonts == 0) GTEST_SKIP() << "no font installed";
}

INSTANTIATE_TEST_SUITE_P(Setups, GlyphSolids,
                         ::testing::Values(GlyphSetup{"wall", false, false}, GlyphSetup{"bevel", true, false},
                                           GlyphSetup{"meshedWall", false, true},
                                           GlyphSetup{"meshedBevel", true, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

}  // namespace

TEST_F(ObjectXTest, TheElementsMaterialsAtOnceAreThoseOfEachElement) {
  InputProfile2 outline;
  add(outline, square(0, 0, 100));
  setFace(outline);
  const ObjDB* mesh = build(1);
  ASSERT_NE(mesh, nullptr);
  const int count = mesh->elementCount();
  ASSERT_GT(count, 3);
  // Every slot reached, one element before the list and one past it.
  for (int e = 0; e < count; ++e) const_cast<ObjDB*>(mesh)->elements.data[e].property = e % 7 - 1;
  const_cast<ObjDB*>(mesh)->elements.data[count - 1].property = 9;
  // Per element, both sides: what getElementMtls gives against
  // getElementMtl, and whether any element fell back to the default.
  const auto check = [&](const char* what) {
    bool anyDefault = false;
    SurfaceMaterial* const fallback = SurfaceMaterial::of(scene.material("defaultMtl"));
    for (bool front : {true, false}) {
      std::vector<SurfaceMaterial*> all(static_cast<std::size_t>(count), nullptr);
      object->getElementMtls(front, all.data(), count);
      for (int e = 0; e < count; ++e) {
        EXPECT_EQ(all[e], object->getElementMtl(e, front)) << what << ", element " << e << ", front " << front;
        anyDefault |= fallback && all[e] == fallback;
      }
    }
    return anyDefault;
  };
  // No scene default yet, then one; slots naming materials, one missing;
  // a renamed material.
  EXPECT_FALSE(check("no default material"));
  new MaterialX(&scene, "defaultMtl");
  EXPECT_TRUE(check("no slot names"));
  new MaterialX(&scene, "front");
  new MaterialX(&scene, "side");
  for (int slot = 0; slot < 5; ++slot) style->setMtlListName(slot, slot == 0 ? "front" : "side", true);
  style->setMtlListName(1, "nowhere", true);
  style->setMtlListName(0, "side", false);
  EXPECT_TRUE(check("slots named"));
  ASSERT_EQ(scene.material("side")->rename("edge"), 0);
  EXPECT_TRUE(check("a material renamed"));
}
