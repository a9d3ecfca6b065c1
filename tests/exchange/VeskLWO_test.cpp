// LightWave files: what the writer puts in a file comes back through the
// reader with the same world geometry, texture coordinates and materials,
// and reads in assimp with the same counts; the writer's byte layout; the
// older LWOB generation; materials bound under the names they were made with.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "core/Diagnostics.h"
#include "exchange/VeskLWO.h"
#include "scene/DAGNode.h"
#include "tests/exchange/ModelTestSupport.h"

using namespace modeltest;

namespace {

int exportObjects(const std::string& path, std::initializer_list<Object*> list, float angle = 40, bool bake = false) {
  qrArrayClass<Object*> objects;
  for (Object* o : list) objects.add(o);
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskWriteLWO(spec, objects, angle, bake, 1);
}

int importFile(const std::string& path, SceneX& scene, qrArrayClass<SceneMember*>& created) {
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskImportLWO(spec, scene.DAGRoot(), created, nullptr);
}

// The chunk of that identifier at the top of the form: its data, or empty.
std::string chunkData(const std::string& b, const char* id, int nth = 0) {
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = (uint32_t(uint8_t(b[at + 4])) << 24) | (uint32_t(uint8_t(b[at + 5])) << 16) |
                          (uint32_t(uint8_t(b[at + 6])) << 8) | uint8_t(b[at + 7]);
    if (b.compare(at, 4, id) == 0 && nth-- == 0) return b.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return std::string();
}

// A value that assimp's "info" verb prints after the label, or -1.
long assimpCount(const std::string& report, const char* label) {
  const size_t at = report.find(label);
  return at == std::string::npos ? -1 : std::strtol(report.c_str() + at + std::strlen(label), nullptr, 10);
}

std::string runAssimp(const std::string& arguments) {
  std::string out;
  if (std::FILE* p = popen(("assimp " + arguments + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// A hand-made file of the form's body, read into the scene.
int importHandMade(const Bytes& body, const char* name, SceneX& scene, qrArrayClass<SceneMember*>& created) {
  Bytes file;
  file.id("FORM").u32(uint32_t(body.s.size())).raw(body.s);
  const std::string path = scratchPath(name);
  writeBytes(path, file.s);
  keepAsSeed(path, "lwo");
  return importFile(path, scene, created);
}

// The polygons of an OBJ file with their texture coordinates.
std::vector<WorldPolygon> objPolygons(const std::string& text) {
  std::vector<Vector3> points, uvs;
  std::vector<WorldPolygon> polygons;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    Vector3 v = Vector3::zero();
    if (keyword == "v" || keyword == "vt") {
      words >> v.x >> v.y;
      if (keyword == "v") words >> v.z;
      (keyword == "v" ? points : uvs).push_back(v);
    } else if (keyword == "f") {
      WorldPolygon polygon;
      std::string corner;
      while (words >> corner) {
        int vertex = 0, uv = 0;
        std::sscanf(corner.c_str(), "%d/%d", &vertex, &uv);
        polygon.corners.push_back(points.at(vertex - 1));
        polygon.uvs.push_back(uv > 0 ? uvs.at(uv - 1) : Vector3::zero());
      }
      polygons.push_back(polygon);
    }
  }
  return polygons;
}

}  // namespace

TEST(VeskLWO, AssimpSeesTheSameFacesTurningTheSameWay) {
  // An independent reader of the file: the z axis mirrored back and the
  // corners turned back give the object's own faces and texture coordinates.
  SceneX scene;
  ObjectP* box = texturedObject(scene, "box");
  const std::string path = scratchPath("oracle.lwo"), obj = scratchPath("oracle_from_assimp.obj");
  ASSERT_EQ(exportObjects(path, {box}), 0);
  const std::string report = runAssimp("export '" + path + "' '" + obj + "'");
  EXPECT_TRUE(samePolygons(worldPolygons(box->getMesh(), Matrix4::identity(), -2), objPolygons(fileBytes(obj)), 1e-6))
      << report;
}

TEST(VeskLWO, BakedPointsStandInTheWorld) {
  SceneX scene;
  ObjectP* box = texturedObject(scene, "box");
  const std::string path = scratchPath("baked.lwo");
  ASSERT_EQ(exportObjects(path, {box}, 40, true), 0);
  SceneX back;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(importFile(path, back, created), 0);
  ASSERT_EQ(created.count, 2);
  auto* object = static_cast<ObjectP*>(created.data[1]);
  EXPECT_TRUE(samePolygons(worldPolygons(*box->geometry(1, nullptr), box->worldMatrix(), 2),
                           worldPolygons(object->getMesh(), object->worldMatrix(), -2), 1e-6));
}

TEST(VeskLWO, AssimpReadsTheWrittenFileWithTheSameCounts) {
  SceneX scene;
  ObjectP* box = texturedObject(scene, "box");
  const std::string path = scratchPath("assimp.lwo");
  ASSERT_EQ(exportObjects(path, {box}), 0);
  // What the file holds: its points, and its faces as triangles (assimp
  // hands every face on as triangles).
  const std::string b = fileBytes(path);
  long points = 0, triangles = 0;
  for (int layer = 0;; ++layer) {
    const std::string pnts = chunkData(b, "PNTS", layer), pols = chunkData(b, "POLS", layer);
    if (pnts.empty()) break;
    points += long(pnts.size() / 12);
    for (size_t at = 4; at + 2 <= pols.size();) {
      const int corners = (uint8_t(pols[at]) << 8 | uint8_t(pols[at + 1])) & 0x3FF;
      triangles += corners - 2;
      at += 2 + 2 * corners;  // two-byte indices: the file is small
    }
  }
  ASSERT_GT(points, 0);
  const std::string report = runAssimp("info '" + path + "'");
  ASSERT_NE(report.find("Importing file ...                   OK"), std::string::npos) << report;
  EXPECT_EQ(assimpCount(report, "Vertices:"), points) << report;
  EXPECT_EQ(assimpCount(report, "Faces:"), triangles) << report;
}

TEST(VeskLWO, WrittenLayoutReversesCornersPadsNamesAndGivesTheAngleInRadians) {
  SceneX scene;
  auto* red = new MaterialX(&scene, "odd");  // tag "odd": one zero byte
  (void)red;
  auto* quad = new ObjectP(&scene, "q");
  ObjDB& mesh = quad->getMesh();
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  const int corners[] = {0, 1, 2, 3};
  mesh.addElement(0, 0, 4, corners, 0, nullptr, 0, nullptr, -1);
  quad->setMtlListName(0, "odd", true);
  const std::string path = scratchPath("layout.lwo");
  ASSERT_EQ(exportObjects(path, {quad}, 30), 0);
  const std::string b = fileBytes(path);
  EXPECT_EQ(b.substr(0, 4), "FORM");
  EXPECT_EQ(b.substr(8, 4), "LWO2");
  EXPECT_EQ(chunkData(b, "TAGS"), std::string("odd\0", 4));
  // One face: four corners, written d, c, b, a.
  EXPECT_EQ(chunkData(b, "POLS"), std::string("FACE\0\4\0\3\0\2\0\1\0\0", 14));
  const std::string vmap = chunkData(b, "VMAP");
  EXPECT_EQ(vmap.substr(0, 6), std::string("TXUV\0\2", 6));
  EXPECT_EQ(vmap.substr(6, 16), std::string("q-Section 1.Uvs\0", 16));
  const std::string surf = chunkData(b, "SURF");
  const size_t sman = surf.find("SMAN");
  ASSERT_NE(sman, std::string::npos);
  Bytes expected;
  expected.id("SMAN").u16(4).f32(float(30 * M_PI / 180));
  EXPECT_EQ(surf.substr(sman, 10), expected.s);
}

TEST(VeskLWO, PointIndicesFromFF00OnTakeFourBytes) {
  SceneX scene;
  auto* fan = new ObjectP(&scene, "fan");
  ObjDB& mesh = fan->getMesh();
  const int points = 0xFF00 + 2;
  for (int i = 0; i < points; ++i) mesh.addVertex(Vector3(std::cos(i * 1e-4), std::sin(i * 1e-4), i % 2));
  for (int i = 0; i + 2 < points; i += 3) {
    const int t[] = {i, i + 1, i + 2};
    mesh.addElement(0, 0, 3, t, 0, nullptr, 0, nullptr, -1);
  }
  const int last[] = {0, 0xFF00, 0xFF01};
  mesh.addElement(0, 0, 3, last, 0, nullptr, 0, nullptr, -1);
  const std::string path = scratchPath("wide.lwo");
  ASSERT_EQ(exportObjects(path, {fan}), 0);
  const std::string pols = chunkData(fileBytes(path), "POLS");
  // The last face, reversed: FF01 and FF00 in four bytes each, then 0 in two.
  EXPECT_EQ(pols.substr(pols.size() - 12), std::string("\0\3\xFF\0\xFF\1\xFF\0\xFF\0\0\0", 12));

  SceneX back;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(importFile(path, back, created), 0);
  ASSERT_EQ(created.count, 1);
  auto* object = static_cast<ObjectP*>(created.data[0]);
  EXPECT_TRUE(samePolygons(worldPolygons(mesh, fan->worldMatrix(), -2),
                           worldPolygons(object->getMesh(), object->worldMatrix(), -2), 1e-6));
}

TEST(VeskLWO, ImportBindsObjectsToTheMaterialsItMade) {
  SceneX scene;
  texturedObject(scene, "box");
  const std::string path = scratchPath("rebind.lwo");
  ASSERT_EQ(exportObjects(path, {static_cast<ObjectP*>(scene.object("box"))}), 0);
  // The scene already has a "red" of another colour: the file's "red" comes in beside it.
  const std::string before = fileBytes(path);
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(importFile(path, scene, created), 0);
  ASSERT_EQ(created.count, 2);
  static_cast<MaterialX*>(scene.material("red"))->setDiffuse(Color(0, 1, 0, 1));
  const MaterialX* bound = materialOf(static_cast<Object*>(created.data[0]), 0);
  ASSERT_NE(bound, nullptr);
  EXPECT_STREQ(bound->name(), "red.1");
  EXPECT_FLOAT_EQ(bound->getDiffuse().r, 0.9f);
  EXPECT_STREQ(created.data[0]->name(), "box-Section 1");
}

TEST(VeskLWO, OldGenerationFilesStartALayerWithEveryPointChunk) {
  // Two point chunks of a triangle each; surfaces by number from 1.
  Bytes body;
  body.id("LWOB");
  Bytes srfs;
  srfs.raw(std::string("Skin\0\0", 6));
  body.id("SRFS").u32(uint32_t(srfs.s.size())).raw(srfs.s);
  for (int layer = 0; layer < 2; ++layer) {
    body.id("PNTS").u32(36);
    for (float p : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) body.f32(p + layer);
    body.id("POLS").u32(10).u16(3).u16(0).u16(1).u16(2).u16(1);
  }
  Bytes surf;
  surf.raw(std::string("Skin\0\0", 6)).id("COLR").u16(4).u8(255).u8(0).u8(0).u8(0).id("DIFF").u16(2).u16(128);
  body.id("SURF").u32(uint32_t(surf.s.size())).raw(surf.s);
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(importHandMade(body, "old.lwo", scene, created), 0);
  ASSERT_EQ(created.count, 2);
  EXPECT_STREQ(created.data[0]->name(), "LWO group");
  EXPECT_STREQ(created.data[1]->name(), "LWO group.1");
  auto* second = static_cast<ObjectP*>(created.data[1]);
  // Read with its corners turned back and z mirrored: (1,1,-1), (2,1,-1), (1,2,-2) in reverse.
  EXPECT_TRUE(samePolygons({WorldPolygon{{Vector3(1, 2, -2), Vector3(2, 1, -1), Vector3(1, 1, -1)},
                                         {Vector3::zero(), Vector3::zero(), Vector3::zero()}}},
                           worldPolygons(second->getMesh(), second->worldMatrix(), -2), 1e-6));
  const MaterialX* skin = materialOf(second, 0);
  ASSERT_NE(skin, nullptr);
  EXPECT_FLOAT_EQ(skin->getDiffuse().r, 0.5f);
  EXPECT_FLOAT_EQ(skin->getDiffuse().g, 0.0f);
}

TEST(VeskLWO, TextureEntriesBelongToTheirPointsInAnyOrder) {
  // One layer, a triangle, a texture map listing point 2, then 0, with point 1 left out.
  Bytes body;
  body.id("LWO2");
  body.id("TAGS").u32(2).raw(std::string("s\0", 2));
  body.id("LAYR").u32(20).u16(0).u16(0).f32(0).f32(0).f32(0).raw(std::string("\0\0", 2)).u16(0xFFFF);
  body.id("PNTS").u32(36);
  for (float p : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) body.f32(p);
  body.id("VMAP").u32(4 + 2 + 4 + 2 * 10).id("TXUV").u16(2).raw(std::string("uv\0\0", 4));
  body.u16(2).f32(0.25f).f32(0.75f).u16(0).f32(0.5f).f32(0.125f);
  body.id("POLS").u32(4 + 8).id("FACE").u16(3).u16(0).u16(1).u16(2);
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(importHandMade(body, "uvorder.lwo", scene, created), 0);
  ASSERT_EQ(created.count, 1);
  auto* object = static_cast<ObjectP*>(created.data[0]);
  // A layer without a name names its objects "Object" and a count.
  EXPECT_STREQ(object->name(), "Object 1");
  EXPECT_TRUE(samePolygons({WorldPolygon{{Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 0)},
                                         {Vector3(0.25, 0.75, 0), Vector3::zero(), Vector3(0.5, 0.125, 0)}}},
                           worldPolygons(object->getMesh(), object->worldMatrix(), -2), 1e-6));
}
