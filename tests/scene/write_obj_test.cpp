// The geometry store's writer: only used entries, 1-based in order of first
// use, and the element forms.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "geometry/ObjDB.h"
#include "geometry/read_obj.h"
#include "platform/files/TypeCreator.h"
#include "scene/write_obj.h"
#include "tests/support/TestPaths.h"

namespace {

// A failed write is only recorded here (EXPECT, not ASSERT), so the caller still gets whatever
// text the file holds.
std::string written(ObjDB& mesh, const char* name) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/" + name;
  AFileSpec file(path.c_str(), 0, 0);
  EXPECT_EQ(write_obj(mesh, nullptr, file, nullptr), 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(write_obj, UsedEntriesOnlyNumberedFromOneInOrderOfUse) {
  ObjDB mesh;
  // Each vertex has its own index as x, so an output line such as "v 7 0 0" shows which entry was
  // written.
  for (int i = 0; i < 8; ++i) mesh.addVertex(Vector3(i, 0, 0));
  for (int i = 0; i < 3; ++i) mesh.addNormal(Vector3(0, 0, i));
  const int line[2] = {7, 3}, normals[2] = {2, 0};
  // The line uses 7 before 3, so they become 1 and 2. The normals 2 and 0 are renumbered the same
  // way, and normal 1 is never written.
  mesh.addElement(1, 0, 2, line, 0, nullptr, 2, normals, -1);
  const int tri[3] = {3, 5, 7};
  // Of 3, 5 and 7 only 5 is new and becomes 3, which gives "f 2 3 1".
  mesh.addElement(0, 0, 3, tri, 0, nullptr, 0, nullptr, -1);
  const std::string text = written(mesh, "write_obj_order.obj");
  EXPECT_EQ(text,
            "v 7 0 0\n"
            "v 3 0 0\n"
            "v 5 0 0\n"
            "vn 0 0 2\n"
            "vn 0 0 0\n"
            "# 3 vertices\n\n# 0 texture vertices\n\n# 2 normals\n\n"
            "l 1//1 2//2\n"
            "f 2 3 1\n"
            "# 2 elements\n");
}

TEST(write_obj, AFileThatCannotBeCreatedFails) {
  ObjDB mesh;
  // The folders in this path do not exist, so the file cannot be created.
  AFileSpec file((std::string(HALVOREN_TEST_TMP) + "/no/such/folder/mesh.obj").c_str(), 0, 0);
  EXPECT_EQ(write_obj(mesh, nullptr, file, nullptr), -1);
}

TEST(write_obj, NumbersReadBackExactlyAndTheFileIsMarked) {
  ObjDB mesh;
  // Thirds, a tiny exponent and many digits: a writer that rounds to a few places fails the exact
  // comparisons below.
  const Vector3 points[3] = {{0.1, -1.0 / 3.0, 1e-300}, {123456789.123456789, 2.5e17, -7e-9}, {1, 2, 3}};
  for (const Vector3& p : points) mesh.addVertex(p);
  mesh.addTextureVertex(Vector3(0.3, 0.7, 1.0 / 7.0));
  // All three corners share texture vertex 0.
  const int v[3] = {0, 1, 2}, t[3] = {0, 0, 0};
  mesh.addElement(0, 0, 3, v, 3, t, 0, nullptr, -1);
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/write_obj_exact.obj";
  AFileSpec file(path.c_str(), 0, 0);
  ASSERT_EQ(write_obj(mesh, nullptr, file, nullptr), 0);
  ObjDB back;
  ASSERT_EQ(read_obj(back, nullptr, file, nullptr), 0);
  ASSERT_EQ(back.vertexCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back.vertices.data[i], points[i]);
  EXPECT_EQ(back.textureVertices.data[0], mesh.textureVertices.data[0]);
  OSType type = 0, creator = 0;
  // Where no type and creator can be read back, the marking goes unchecked.
  if (FSGetTypeCreator(path, &type, &creator)) {
    EXPECT_EQ(type, FourCC("TEXT"));
    EXPECT_EQ(creator, FourCC("ORBX"));
  }
}
