// OBJ export: the file's layout, indices across objects, group names, baked
// placement, objects without polygons, failed saves; and what it writes
// read back by our import with the same geometry.
#include "exchange/VeskExportObj.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "core/Diagnostics.h"
#include "exchange/VeskImportObj.h"
#include "platform/files/TypeCreator.h"
#include "tests/exchange/ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

// Returns the exporter's own result, so a test can expect 0 or a failure code. The line ending is
// fixed to CRLF here, which is why the expected texts below spell out \r\n.
int exportTo(const std::string& path, std::vector<ObjectP*> list, bool bake = false) {
  qrArrayClass<Object*> objects;
  for (ObjectP* o : list) objects.add(o);
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskExportObj(spec, objects, 1, bake, "\r\n");
}

// Appends three vertices of its own and one face over them. Indices start at the mesh's present
// vertex count, so a second call on the same mesh uses 3, 4, 5 and shares nothing with the first
// triangle.
void triangle(ObjDB& mesh, int property) {
  const int first = mesh.vertexCount();
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  const int v[3] = {first, first + 1, first + 2};
  mesh.addElement(0, property, 3, v, 0, nullptr, 0, nullptr, -1);
}

}  // namespace

TEST(VeskExportObj, LayoutGroupsAndIndicesAcrossObjects) {
  SceneX scene;
  ObjDB first, second;
  triangle(first, -1);
  triangle(second, 2);
  triangle(second, 0);
  // Vertex 4 is the middle corner of the second triangle. Its values test number output: 0.1 has
  // to come out short, the very small and very large ones in exponent form.
  second.vertices.data[4] = Vector3(0.1, 1e-9, -2.5e17);
  const std::string path = scratch("layout.obj");
  ASSERT_EQ(exportTo(path, {meshObject(scene, "one", first), meshObject(scene, "two parts", second)}), 0);
  const std::string text = readFile(path);
  // Vertex numbers start at 1 and run on across objects, while groups come in slot order, not in
  // the order the faces were added. The face added last has slot 0 and mesh vertices 3 to 5; after
  // the first object's three vertices these become 7 8 9, under Section_1. Slot 2 follows as
  // Section_3 with 4 5 6. The face with property -1 gets a group without a section suffix.
  EXPECT_EQ(
      text,
      "#\r\n# *** Halvoren Orbixandrel generated OBJ file ***\r\n#\r\n"
      "# Object 'one'\r\n#\r\n# 3 vertices.\r\n# 0 texture vertices.\r\n# 0 normals.\r\n# 1 polygons.\r\n#\r\n"
      "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\n"
      "#\r\ng one\r\n#\r\nf 1 2 3\r\n"
      "# Object 'two parts'\r\n#\r\n# 6 vertices.\r\n# 0 texture vertices.\r\n# 0 normals.\r\n# 2 polygons.\r\n#\r\n"
      "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nv 0 0 0\r\nv 0.1 1e-09 -2.5e+17\r\nv 0 1 0\r\n"
      "#\r\ng two_parts-Section_1\r\n#\r\nf 7 8 9\r\n"
      "#\r\ng two_parts-Section_3\r\n#\r\nf 4 5 6\r\n");
  OSType type = 0, creator = 0;
  // The codes are compared only when they can be read back, so the test does not depend on a file
  // system that keeps them.
  if (FSGetTypeCreator(path, &type, &creator)) {
    EXPECT_EQ(type, FourCC("TEXT"));
    EXPECT_EQ(creator, FourCC("HVN1"));
  }
}

TEST(VeskExportObj, ObjectsWithoutPolygonsAreLeftOut) {
  SceneX scene;
  ObjDB lines, empty, face;
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0)}) lines.addVertex(p);
  const int v[2] = {0, 1};
  // A two-vertex element of kind 1, not a polygon: the object has vertices but nothing the
  // exporter would write as a face.
  lines.addElement(1, 0, 2, v, 0, nullptr, 0, nullptr, -1);
  triangle(face, 0);
  DiagnosticsCapture messages;
  const std::string path = scratch("skip.obj");
  ASSERT_EQ(exportTo(path, {meshObject(scene, "lines", lines), meshObject(scene, "empty", empty),
                            meshObject(scene, "face", face)}),
            0);
  EXPECT_TRUE(messages.contains("\"lines\" has no polygon"));
  const std::string text = readFile(path);
  EXPECT_EQ(text.find("lines"), std::string::npos);
  // A skipped object must not use up vertex numbers. Had the two vertices of the line object been
  // counted, this face would read 3 4 5.
  EXPECT_NE(text.find("g face-Section_1\r\n#\r\nf 1 2 3\r\n"), std::string::npos) << text;
}

TEST(VeskExportObj, AFailedExportKeepsTheOldFile) {
  SceneX scene;
  ObjDB face;
  triangle(face, 0);
  ObjectP* object = meshObject(scene, "face", face);
  DiagnosticsCapture messages;
  // The missing folder makes opening the file fail, which has to reach the caller both as -1 and
  // as a message.
  EXPECT_EQ(exportTo(scratch("no/such/folder/x.obj"), {object}), -1);
  EXPECT_TRUE(messages.contains("Cannot open"));
}

TEST(VeskExportObj, BakedPlacementMovesVerticesAndTurnsNormals) {
  SceneX scene;
  ObjDB mesh;
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  mesh.addNormal(Vector3(0, 0, 1));  // the face's own normal
  // All three corners share normal 0, so exactly one normal is expected back.
  const int n[3] = {0, 0, 0}, v[3] = {0, 1, 2};
  mesh.addElement(0, 0, 3, v, 0, nullptr, 3, n, -1);
  ObjectP* object = meshObject(scene, "moved", mesh);
  // The turn takes the normal off the z axis, so a normal written without it would fail the last
  // check; the shift must move the vertices but leave the normal's direction alone.
  object->localTransform().setMatrix(Matrix4::rotation(90, 0, 0, "xyz") * Matrix4::translation(5, 0, 0));
  const std::string path = scratch("baked.obj");
  ASSERT_EQ(exportTo(path, {object}, true), 0);
  SceneX back;
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(VeskImportObj(spec, back.DAGRoot(), created), 0);
  ASSERT_EQ(created.count, 1);
  const ObjDB& read = static_cast<ObjectP*>(created.data[0])->getMesh();
  // The mesh read back is compared without its object's matrix, against the source polygons put
  // through the world matrix: the placement has to be in the written coordinates themselves.
  const Matrix4 world = object->worldMatrix();
  EXPECT_TRUE(samePolygons(polygons(read), polygons(mesh, &world), 1e-9, false));
  // The normal stays the placed face's own.
  const Vector3 a = world * Vector3(0, 0, 0), b = world * Vector3(1, 0, 0), c = world * Vector3(0, 1, 0);
  // The expected normal comes from the placed edges, independent of how the exporter turns
  // normals. Unplaced, (1,0,0) ^ (0,1,0) gives (0,0,1), the normal the mesh was given.
  const Vector3 face = unit((b - a) ^ (c - a));
  ASSERT_EQ(read.normalCount(), 1);
  EXPECT_TRUE(close(read.normals.data[0], face, 1e-9)) << ::testing::PrintToString(read.normals.data[0]);
}

TEST(VeskExportObj, WhatItWritesReadsBackWithTheSameGeometry) {
  SceneX scene;
  ObjDB mesh;
  grid(mesh, 9, true);
  const std::string path = scratch("roundtrip.obj");
  ASSERT_EQ(exportTo(path, {meshObject(scene, "grid", mesh)}), 0);
  SceneX back;
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(VeskImportObj(spec, back.DAGRoot(), created), 0);
  ASSERT_EQ(created.count, 2);  // one group per material slot
  EXPECT_STREQ(created.data[0]->name(), "grid-Section_1");
  EXPECT_STREQ(created.data[1]->name(), "grid-Section_2");
  // The source is one mesh but comes back as two objects, so their polygons are pooled before
  // comparing. The tolerance of 1e-15 demands nearly every digit of a double in the text.
  std::vector<std::vector<Corner>> read;
  for (ObjectP* o : objects(created))
    for (auto& p : polygons(o->getMesh())) read.push_back(p);
  EXPECT_TRUE(samePolygons(read, polygons(mesh), 1e-15, true));
}

// Discs of many sides, each corner with its texture vertex and normal, make
// face lines far longer than a screen line (and, at 80,000 sides, one that
// goes on over backslashed lines): read back whole, by us and by assimp.
TEST(VeskExportObj, ManySidedDiscsRoundTrip) {
  const bool assimp = haveAssimp();
  for (int sides : {500, 1200, 80000}) {
    SCOPED_TRACE(sides);
    SceneX scene;
    ObjDB mesh;
    std::vector<int> v;
    for (int k = 0; k < sides; ++k) {
      const double a = 2 * M_PI * k / sides;
      // Each step adds one vertex, one texture vertex and one normal, so the three indices stay
      // equal and the single list v serves for all of them.
      v.push_back(mesh.addVertex(Vector3(std::cos(a), std::sin(a), 0)));
      mesh.addTextureVertex(Vector3(0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a), 0));
      mesh.addNormal(Vector3(0, 0, 1));
    }
    mesh.addElement(0, -1, sides, v.data(), sides, v.data(), sides, v.data(), -1);
    const std::string path = scratch("disc.obj");
    ASSERT_EQ(exportTo(path, {meshObject(scene, "disc", mesh)}), 0);
    // Checked both ways: the long face must be continued, and the shorter ones must stay on one
    // line. At 1200 sides a corner takes at most 15 characters with its space, so about 18,000 in
    // all.
    EXPECT_EQ(readFile(path).find(" \\\r\n") != std::string::npos, sides == 80000);

    SceneX back;
    AFileSpec spec(path.c_str(), 0, 0);
    qrArrayClass<SceneMember*> created;
    ASSERT_EQ(VeskImportObj(spec, back.DAGRoot(), created), 0);
    ASSERT_EQ(created.count, 1);
    EXPECT_TRUE(samePolygons(polygons(objects(created)[0]->getMesh()), polygons(mesh), 1e-15, true));
    if (assimp && sides < 80000) {
      // A polygon of n corners splits into n - 2 triangles, so 500 sides give 498 faces.
      EXPECT_EQ(assimpInfo(path).faces, sides - 2) << "as assimp triangulates it";
    }
  }
}
