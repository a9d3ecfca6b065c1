// Cinema 4D version 5 documents: what the writer puts in a file comes back
// through the reader with the same world geometry, texture coordinates and
// materials; the writer's fixed layout, its index widths and its safe save.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Diagnostics.h"
#include "exchange/VeskC4D.h"
#include "scene/DAGNode.h"
#include "tests/exchange/ModelTestSupport.h"

using namespace modeltest;

namespace {

// Reads four bytes, highest first: 00 00 14 46 gives 5190. Each char goes through uint8_t because
// a byte of 0x80 or more could otherwise spread its sign over the higher bits. Four bytes must be
// left from at on.
uint32_t wordAt(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
         uint8_t(b[at + 3]);
}

// The bits are copied and not converted, so the word is taken as a float's stored form.
float floatAt(const std::string& b, size_t at) {
  const uint32_t bits = wordAt(b, at);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// The position of the first chunk header of that id and length, or npos.
size_t findChunk(const std::string& b, uint32_t id, uint32_t length) {
  // The search starts after the 16-byte file header and moves one byte at a time, because names of
  // any length leave chunks unaligned. Asking for both id and length makes a chance match in other
  // data unlikely.
  for (size_t at = 16; at + 8 <= b.size(); ++at)
    if (wordAt(b, at) == id && wordAt(b, at + 4) == length) return at;
  return std::string::npos;
}

// The angle is in degrees. The return value is the writer's, 0 when the file was written.
int exportObjects(const std::string& path, std::initializer_list<Object*> list, float angle = 40) {
  qrArrayClass<Object*> objects;
  for (Object* o : list) objects.add(o);
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskWriteC4D(spec, objects, angle, 1);
}

int importFile(const std::string& path, SceneX& scene, qrArrayClass<SceneMember*>& created) {
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskReadC4D(spec, scene.DAGRoot(), created);
}

}  // namespace

TEST(VeskC4D, WrittenLayoutHasItsHeaderLengthsAndPhongAngleInRadians) {
  SceneX scene;
  ObjectP* box = texturedObject(scene, "box");
  const std::string path = scratchPath("layout.c4d");
  ASSERT_EQ(exportObjects(path, {box}, 30), 0);
  const std::string b = fileBytes(path);
  ASSERT_GT(b.size(), 16u);
  EXPECT_EQ(b.substr(0, 4), "MC50");
  // The length in the header counts what follows its 16 bytes.
  EXPECT_EQ(wordAt(b, 4), b.size() - 16);
  EXPECT_EQ(b.substr(8, 4), "DOK5");
  EXPECT_EQ(wordAt(b, 12), 5190u);
  // Materials first: "red" and "blue" of name lengths 3 and 4.
  EXPECT_EQ(wordAt(b, 16), 5703u);
  // The chunk's length grows with the name: "red" gives 3 + 1653 = 1656.
  EXPECT_EQ(wordAt(b, 20), 3u + 1653u);
  // The closing document, render-settings and end chunks.
  EXPECT_EQ(wordAt(b, b.size() - 319), 2000u);
  // The closing chunks are found from the end of the file, since what comes before them varies
  // with the objects and names.
  EXPECT_EQ(wordAt(b, b.size() - 319 + 4), 132u);
  EXPECT_EQ(wordAt(b, b.size() - 8), 0u);
  const size_t phong = findChunk(b, 5612, 12);
  ASSERT_NE(phong, std::string::npos);
  // The value is the last four of the chunk's twelve content bytes: 8 of header and 8 of content
  // come before it. For 30 degrees it is about 0.5236.
  EXPECT_FLOAT_EQ(floatAt(b, phong + 16), float(30 * M_PI / 180));
  // The second section carries the section mark.
  EXPECT_NE(findChunk(b, 5629, 8), std::string::npos);
}

TEST(VeskC4D, LargeMeshesUseWideIndicesAndTrianglesWriteNoQuadChunk) {
  SceneX scene;
  auto* strip = new ObjectP(&scene, "strip");
  ObjDB& mesh = strip->getMesh();
  // Above 65535 points a 16-bit index no longer reaches every vertex, which forces the wide form.
  const int columns = 35000;  // 70000 points in a strip of triangles
  for (int i = 0; i < columns; ++i) {
    mesh.addVertex(Vector3(i, 0, 0));
    mesh.addVertex(Vector3(i, 1, 0.5 * (i % 3)));
  }
  for (int i = 0; i + 1 < columns; ++i) {
    // Each step makes two triangles that share an edge and turn the same way: for i = 0 they are
    // 0, 2, 1 and 1, 2, 3.
    const int a[] = {2 * i, 2 * i + 2, 2 * i + 1}, b[] = {2 * i + 1, 2 * i + 2, 2 * i + 3};
    mesh.addElement(0, 0, 3, a, 0, nullptr, 0, nullptr, -1);
    mesh.addElement(0, 0, 3, b, 0, nullptr, 0, nullptr, -1);
  }
  const std::string path = scratchPath("strip.c4d");
  ASSERT_EQ(exportObjects(path, {strip}), 0);
  const std::string b = fileBytes(path);
  const uint32_t triangles = 2 * (columns - 1);
  // Wide triangles take 12 bytes, three 32-bit indices, so 69998 of them and 8 more bytes make
  // 839984. The narrow form searched for next would take 6 bytes each.
  EXPECT_NE(findChunk(b, 5653, 12 * triangles + 8), std::string::npos);
  EXPECT_EQ(findChunk(b, 5601, 6 * triangles + 8), std::string::npos);
  for (uint32_t quads : {5602u, 5654u})
    for (size_t at = 16; at + 4 <= b.size(); at += 4) ASSERT_FALSE(wordAt(b, at) == quads && wordAt(b, at + 8) > 0);

  SceneX back;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(importFile(path, back, created), 0);
  ASSERT_EQ(created.count, 1);
  auto* object = static_cast<ObjectP*>(created.data[0]);
  EXPECT_EQ(object->getMesh().vertexCount(), 2 * columns);
  EXPECT_EQ(object->getMesh().elementCount(), int(triangles));
  // Each mesh is taken to world space by its own matrix, so the file may place its points
  // differently as long as the result agrees. samePolygons tries the same position first, which
  // keeps this many polygons quick to compare while the order is kept.
  EXPECT_TRUE(samePolygons(worldPolygons(mesh, strip->worldMatrix(), -2),
                           worldPolygons(object->getMesh(), object->worldMatrix(), -2), 1e-6));
}

TEST(VeskC4D, TheDefaultMaterialIsNeitherWrittenNorNamed) {
  SceneX scene;
  new MaterialX(&scene, "defaultMtl");
  auto* plain = new ObjectP(&scene, "plain");
  ObjDB& mesh = plain->getMesh();
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  const int corners[] = {0, 1, 2};
  mesh.addElement(0, 0, 3, corners, 0, nullptr, 0, nullptr, -1);
  // Makes sure the object, which names no material, does resolve to the default one. Without that
  // the rest would show nothing about it.
  ASSERT_STREQ(materialOf(plain, 0)->name(), "defaultMtl");
  const std::string path = scratchPath("plain.c4d");
  ASSERT_EQ(exportObjects(path, {plain}), 0);
  const std::string b = fileBytes(path);
  EXPECT_EQ(wordAt(b, 16), 5020u);  // an object first: no material chunk
  const size_t tag = findChunk(b, 5616, 71);
  ASSERT_NE(tag, std::string::npos);
  // The last word of the tag's 71 content bytes, which start 8 bytes after its header. It is 0
  // because no material is named.
  EXPECT_EQ(wordAt(b, tag + 8 + 67), 0u);
}
