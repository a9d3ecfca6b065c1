// The world arrays an object keeps for the software renderer: made again
// after every change of its mesh or of its place, and kept while neither
// changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "geometry/xfmNormal.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/support/TestPaths.h"

namespace {

// A quad and a triangle meeting at a right angle along the edge 1-2, with
// its normals made at the given crease angle.
void fold(ObjectP* p, double angle) {
  ObjDB& mesh = p->getMesh();
  for (const Vector3& v : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(1, 1, -1)})
    mesh.addVertex(v);
  const int quad[4] = {0, 1, 2, 3}, tri[3] = {1, 4, 2};
  mesh.addElement(0, 0, 4, quad, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 0, 3, tri, 0, nullptr, 0, nullptr, -1);
  p->setHardShadingAngle(angle, true);
}

// The renderer's request of a frame: the world matrix, then the arrays.
// They must be the mesh's own carried through that matrix, bit for bit.
void expectArraysFollowTheMesh(ObjectP* p) {
  const Matrix4 w = p->worldMatrix();
  const qrArrayClass<Vector3>& vertices = p->getWorldVertex(nullptr, false, false);
  const qrArrayClass<Vector3>& normals = p->getWorldNormal();
  // Read without asking for the mesh to edit, which would mark the arrays.
  const ObjDB& mesh = std::as_const(*p).getMesh();
  ASSERT_EQ(vertices.count, mesh.vertexCount());
  ASSERT_EQ(normals.count, mesh.normalCount());
  for (int i = 0; i < vertices.count; ++i) EXPECT_EQ(vertices.data[i], w * mesh.vertices.data[i]) << "vertex " << i;
  const Matrix4 toLocal = inverse(w);
  for (int i = 0; i < normals.count; ++i)
    EXPECT_EQ(normals.data[i], xfmNormal(toLocal, mesh.normals.data[i])) << "normal " << i;
  EXPECT_EQ(p->getDirtyFlags() & Object::kWorldStale, 0u);
}

std::string writeTriangleFile() {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/world_arrays_triangle.obj";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    const char text[] = "v 0 0 0\nv 3 0 0\nv 0 2 1\nf 1 2 3\n";
    std::fwrite(text, 1, sizeof text - 1, f);
    std::fclose(f);
  }
  return path;
}

struct EditCase {
  const char* what;
  std::function<void(ObjectP* p, ObjectP* other)> edit;
};

}  // namespace

// Each object sits unturned under a turned and moved group, and its arrays
// are made once before the edit. The other object has a mesh of its own and
// its arrays made at the top of the scene: what it hands over was made with
// another matrix than the edited object's.
TEST(ObjectWorldArrays, EveryEditOfTheMeshMakesThemAgain) {
  const std::string file = writeTriangleFile();
  const EditCase cases[] = {
      {"vertices scaled about a point",
       [](ObjectP* p, ObjectP*) {
         ASSERT_EQ(p->scaleVertices({1, 2, 3}, 2), 0);
       }},
      {"normals made at another angle", [](ObjectP* p, ObjectP*) { p->setHardShadingAngle(120, true); }},
      {"a vertex moved in place", [](ObjectP* p, ObjectP*) { p->getMesh().vertices.data[4] = Vector3(2, 1, -1); }},
      {"geometry read from a file",
       [&file](ObjectP* p, ObjectP*) {
         AFileSpec spec(file.c_str(), 0, 0);
         ASSERT_EQ(p->loadGeometry(spec), 0);
       }},
      {"the mesh taken from another", [](ObjectP* p, ObjectP* other) { p->copyGeometry(other); }},
      {"another assigned to it", [](ObjectP* p, ObjectP* other) { *p = *other; }},
      {"another's settings referred to", [](ObjectP* p, ObjectP* other) { p->replaceRef(*other); }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneX scene;
    auto* group = new Group(&scene, "g");
    group->localTransform().setTranslation(Vector3(5, -2, 7));
    group->localTransform().setRotation(Vector3(10, 40, 0));
    auto* p = new ObjectP(&scene, "p");
    p->setParent("g");
    fold(p, 30);
    auto* other = new ObjectP(&scene, "other");
    other->getMesh().addVertex(Vector3(0, 0, 0));
    fold(other, 100);
    expectArraysFollowTheMesh(other);
    expectArraysFollowTheMesh(p);
    c.edit(p, other);
    expectArraysFollowTheMesh(p);
  }
}

TEST(ObjectWorldArrays, ACopyMakesItsOwn) {
  SceneX scene;
  auto* group = new Group(&scene, "g");
  group->localTransform().setTranslation(Vector3(0, 4, 0));
  auto* p = new ObjectP(&scene, "p");
  p->setParent("g");
  fold(p, 30);
  expectArraysFollowTheMesh(p);
  // The copy sits at the top of the scene, where the source's arrays are
  // not its own.
  expectArraysFollowTheMesh(new ObjectP(&scene, "copy", p));
  expectArraysFollowTheMesh(static_cast<ObjectP*>(p->copyNamed(&scene)));
}

TEST(ObjectWorldArrays, ANewObjectFilledFromOutsideMakesThemAtTheFirstRequest) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "read");
  ObjDB& mesh = p->getMesh();
  for (const Vector3& v : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}) mesh.addVertex(v);
  const int tri[3] = {0, 1, 2};
  mesh.addElement(0, 0, 3, tri, 0, nullptr, 0, nullptr, -1);
  mesh.makeVertexNormals(45, false);
  p->computeBounds(1);
  // At the top of the scene, unmoved: its matrix stays the one it was made
  // with.
  expectArraysFollowTheMesh(p);
}

TEST(ObjectWorldArrays, TheyStandWhileThePlaceHoldsAndFollowAMovedParent) {
  SceneX scene;
  auto* group = new Group(&scene, "g");
  auto* p = new ObjectP(&scene, "p");
  p->setParent("g");
  fold(p, 30);
  p->localTransform().setTranslation(Vector3(0, 0, -3));
  expectArraysFollowTheMesh(p);
  // Worked out again at the same place, the matrix leaves them as they are.
  p->worldMatrix();
  EXPECT_EQ(p->getDirtyFlags() & Object::kWorldStale, 0u);
  // The group moves: the object's matrix changes with it.
  group->localTransform().setTranslation(Vector3(2, 0, 0));
  p->worldMatrix();
  EXPECT_NE(p->getDirtyFlags() & Object::kWorldStale, 0u);
  expectArraysFollowTheMesh(p);
  // Moved and moved back before it is asked, it makes them again all the
  // same.
  p->localTransform().setTranslation(Vector3(0, 1, -3));
  p->worldMatrix();
  p->localTransform().setTranslation(Vector3(0, 0, -3));
  expectArraysFollowTheMesh(p);
}
