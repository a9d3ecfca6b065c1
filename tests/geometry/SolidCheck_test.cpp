// The closed-solid check: closed, outward, no face without area, volume,
// each shown by a cube with one fault.
#include "geometry/SolidCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/geometry/MeshTestShapes.h"

namespace {

// Every face of the cube turned round.
void reverseFaces(ObjDB& mesh) {
  for (int e = 0; e < mesh.elementCount(); ++e) {
    ObjElement& el = mesh.elements.data[e];
    for (int a = 0, b = el.count - 1; a < b; ++a, --b) std::swap(el.vertices[a], el.vertices[b]);
  }
}

// The first face at vertex 0 takes the given twin of it instead.
void useTwinOfFirstCorner(ObjDB& mesh, int twin) {
  for (int e = 0; e < mesh.elementCount(); ++e) {
    ObjElement& el = mesh.elements.data[e];
    for (int k = 0; k < el.count; ++k)
      if (el.vertices[k] == 0) {
        el.vertices[k] = twin;
        return;
      }
  }
}

TEST(SolidCheck, TellsEachFaultOfACube) {
  struct Case {
    const char* what;
    std::function<void(ObjDB&)> fault;
    bool closed, outward;
    int degenerate;
    double volume;
  };
  const Case cases[] = {
      {"whole cube", [](ObjDB&) {}, true, true, 0, 8},
      {"inside out", reverseFaces, true, false, 0, -8},
      // The last face, at distance 1 from the centre, held 4/3 of it.
      {"a face missing", [](ObjDB& m) { --m.elements.count; }, false, true, 0, 8 - 4 / 3.0},
      {"a face twice",
       [](ObjDB& m) {
         const ObjElement& el = m.elements.data[0];
         m.addElement(0, 0, el.count, el.vertices, 0, nullptr, 0, nullptr, 1);
       },
       false, true, 0, 8 + 4 / 3.0},
      {"a sliver the weld collapses",
       [](ObjDB& m) {
         const int twin = m.addVertex(m.vertices.data[0] + Vector3(1e-9, 0, 0));
         const int corners[3] = {0, twin, 1};
         m.addElement(0, 0, 3, corners, 0, nullptr, 0, nullptr, 1);
       },
       true, true, 1, 8},
      {"a flat triangle on a face",
       [](ObjDB& m) {
         // Three corners in a row on the cube's surface, and back.
         const Vector3 a = m.vertices.data[0], b = m.vertices.data[1];
         const int corners[3] = {m.addVertex(a * 0.75 + b * 0.25), m.addVertex((a + b) * 0.5),
                                 m.addVertex(a * 0.25 + b * 0.75)};
         m.addElement(0, 0, 3, corners, 0, nullptr, 0, nullptr, 1);
         const int back[3] = {corners[2], corners[1], corners[0]};
         m.addElement(0, 0, 3, back, 0, nullptr, 0, nullptr, 1);
       },
       true, true, 2, 8},
      {"a corner split by less than the weld",
       [](ObjDB& m) { useTwinOfFirstCorner(m, m.addVertex(m.vertices.data[0] + Vector3(1e-9, 0, 0))); }, true, true, 0,
       8},
  };
  for (const Case& c : cases) {
    ObjDB mesh;
    meshtest::makeCube(mesh, false, false, 2.0);
    c.fault(mesh);
    const SolidCheck check = checkSolid(mesh);
    EXPECT_EQ(check.closed(), c.closed) << c.what << ": " << check.describe();
    EXPECT_EQ(check.outward(), c.outward) << c.what;
    EXPECT_EQ(check.degenerateFaces, c.degenerate) << c.what;
    EXPECT_NEAR(check.volume, c.volume, 1e-9) << c.what;
    EXPECT_EQ(check.solid(), c.closed && c.outward && c.degenerate == 0) << c.what;
  }
}

TEST(SolidCheck, WeldsOnlyWithinItsShareOfTheSize) {
  ObjDB mesh;
  meshtest::makeCube(mesh, false, false, 1000.0);
  // A corner 0.01 away: one point at a weld of 1e-5 of the size (0.01), two at 1e-6.
  useTwinOfFirstCorner(mesh, mesh.addVertex(mesh.vertices.data[0] + Vector3(0, 0.009, 0)));
  EXPECT_TRUE(checkSolid(mesh, 1e-5).closed());
  EXPECT_FALSE(checkSolid(mesh, 1e-6).closed());
  EXPECT_FALSE(checkSolid(ObjDB()).closed());
  // Without welding, only equal positions are one point: -0 equals 0.
  ObjDB exact;
  meshtest::makeCube(exact, false, false, 1.0);
  ASSERT_EQ(exact.vertices.data[0].x, 0.0);
  useTwinOfFirstCorner(exact, exact.addVertex(Vector3(-0.0, exact.vertices.data[0].y, exact.vertices.data[0].z)));
  EXPECT_TRUE(checkSolid(exact, 0).closed());
}

}  // namespace
