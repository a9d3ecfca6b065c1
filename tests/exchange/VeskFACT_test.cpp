// The FACT reader and writer: extended reals, the groups the writer makes
// for material sections, the index width of element records, group names
// made free in the scene, and the placement a group brings.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/Diagnostics.h"
#include "exchange/VeskFACT.h"
#include "tests/exchange/FACTTestFiles.h"
#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

namespace {

// Every byte gives two capital digits and a space, the last one too, so expected strings end in a
// space.
std::string hex(const uint8_t* b, int n) {
  std::string s;
  char two[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X ", b[i]);
    s += two;
  }
  return s;
}

// The chunks of a file as a flat list, forms entered: identifier (a form's
// type after its "FORM") and the offset of the data.
struct Chunk {
  std::string id;
  size_t at;
  // For a form this leaves out the four bytes of its type, so that at and size together span just
  // its children.
  uint32_t size;
};

// Reads a big-endian number; 00 00 03 5A gives 858. The casts to uint8_t matter because char may
// be signed, and a byte from 0x80 up would then spread its sign over the higher bits.
uint32_t be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

// Lists a form before its children, in file order. A FORM of size 20 at offset 0 has its type at 8
// and children from 12 up to 28, and is listed with size 16. Fewer than eight bytes left cannot
// hold a header and end the loop.
void walk(const std::string& s, size_t from, size_t to, std::vector<Chunk>& out) {
  while (from + 8 <= to) {
    const std::string id = s.substr(from, 4);
    const uint32_t size = be32(s, from + 4);
    if (id == "FORM") {
      out.push_back({s.substr(from + 8, 4), from + 12, size - 4});
      walk(s, from + 12, from + 8 + size, out);
    } else {
      out.push_back({id, from + 8, size});
    }
    from += 8 + size;
  }
}

std::vector<Chunk> chunksOf(const std::string& file) {
  std::vector<Chunk> out;
  walk(file, 0, file.size(), out);
  return out;
}

// Keeps the file's order, so entry 0 is the first chunk of that kind in the file.
std::vector<Chunk> named(const std::vector<Chunk>& chunks, const std::string& id) {
  std::vector<Chunk> out;
  for (const Chunk& c : chunks)
    if (c.id == id) out.push_back(c);
  return out;
}

// The file the writer makes of the object.
std::string writtenFile(ObjectP* object, const char* name) {
  // The tests fill the mesh directly through getMesh(), so the bounds are marked stale before the
  // writer runs.
  object->makeDirty(Object::kBoundsStale);
  qrArrayClass<Object*> list;
  list.add(object);
  const std::string path = scratchPath(name);
  AFileSpec spec(path.c_str(), 0, 0);
  // EXPECT, because the ASSERT macros return without a value and cannot be used in a function that
  // returns a string.
  EXPECT_EQ(VeskWriteFACT(spec, list, 1), 0);
  keepAsSeed(path, "fact");
  return path;
}

int readFile(const std::string& path, SceneX& scene, qrArrayClass<SceneMember*>& created) {
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskReadFACT(spec, scene.DAGRoot(), created);
}

}  // namespace

TEST(VeskFACT, ExtendedRealsAreExactForEveryFiniteDouble) {
  uint8_t bytes[12];
  ConvertFloat8To12(1.0, bytes);
  // Sign and exponent come first, with bias 16383 (3F FF), then two bytes of padding, then a
  // 64-bit mantissa whose leading one is stored, hence the 80.
  EXPECT_EQ(hex(bytes, 12), "3F FF 00 00 80 00 00 00 00 00 00 00 ");
  // The values include 1e-310, which a double holds only as a subnormal, and both ends of the
  // normal range.
  for (double v : {0.1, -123.456, 1e-310, 1e300, DBL_MAX, -DBL_MIN, 3.0, 0.0}) {
    ConvertFloat8To12(v, bytes);
    const double back = ConvertFloat12To8(bytes);
    EXPECT_EQ(back, v) << v;
    // Equality alone would let -0.0 pass for 0.0, so the sign is compared separately.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
  }
  // Exponent 0x7FFF is an infinity whatever the mantissa.
  const uint8_t infinity[12] = {0xFF, 0xFF, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 1};
  // The leading FF FF is the sign bit over exponent 0x7FFF, so the result is negative infinity
  // although mantissa bits are set.
  EXPECT_EQ(ConvertFloat12To8(infinity), -std::numeric_limits<double>::infinity());
  ConvertFloat8To12(std::numeric_limits<double>::infinity(), bytes);
  EXPECT_EQ(ConvertFloat12To8(bytes), std::numeric_limits<double>::infinity());
}

TEST(VeskFACT, SectionsBecomeGroupsWithTheirChildCountsAndMaterials) {
  SceneX scene;
  auto* m = new MaterialX(&scene, "green");
  m->setDiffuse(Color(0.1f, 0.8f, 0.3f));
  auto* object = new ObjectP(&scene, "o");
  ObjDB& mesh = object->getMesh();
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  const int a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
  // Slots 1 and 3 are used and 0 and 2 are not: only slots with faces make groups, and the names
  // count from one, giving "Section 2" and "Section 4".
  mesh.addElement(0, 1, 3, a, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 3, 3, b, 0, nullptr, 0, nullptr, -1);
  object->setMtlListName(1, "green", true);
  object->localTransform().setTranslation(Vector3(2, 3, 4));
  const std::string path = writtenFile(object, "slots.fact");

  const std::string file = fileBytes(path);
  const std::vector<Chunk> chunks = chunksOf(file);
  const std::vector<Chunk> infos = named(chunks, "GINF");
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(named(chunks, "GRUP").size(), 2u);
  EXPECT_EQ(named(chunks, "GATR").size(), 1u);  // only slot 1 has a material
  const char* names[] = {"o-Section 2", "o-Section 4"};
  // The second group hangs below the first in the file, so the first counts one child and the
  // second none.
  const uint32_t children[] = {1, 0};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(infos[size_t(i)].size, 858u);
    const size_t at = infos[size_t(i)].at;
    // The name is stored as a length byte at 40 with the characters after it; for "o-Section 2"
    // the length is 11.
    EXPECT_EQ(file.substr(at + 41, size_t(uint8_t(file[at + 40]))), names[i]);
    EXPECT_EQ(be32(file, at + 846), children[i]);
  }
  // The first group's local matrix (the third) holds the translation, z mirrored; the second's is the identity.
  const auto extendedAt = [&](size_t at) {
    return ConvertFloat12To8(reinterpret_cast<const uint8_t*>(file.data() + at));
  };
  // Each matrix is 16 reals of 12 bytes, 192 in all. Past the 78 bytes before them, two whole
  // matrices and 12 reals of the third, the translation starts at 606; its z lies two reals, or 24
  // bytes, further on.
  const size_t translation = 78 + 2 * 192 + 12 * 12;
  EXPECT_EQ(extendedAt(infos[0].at + translation + 24), -4.0);
  // Being the first group's child, the second needs no translation of its own.
  EXPECT_EQ(extendedAt(infos[1].at + translation + 24), 0.0);

  SceneX back;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(readFile(path, back, created), 0);
  ASSERT_EQ(created.count, 2);
  for (int i = 0; i < 2; ++i) {
    auto* o = static_cast<ObjectP*>(created.data[i]);
    EXPECT_STREQ(o->name(), names[i]);
    EXPECT_EQ(o->parent(), back.DAGRoot());
    const Vector3 corner = o->worldMatrix() * o->getMesh().getVertex(0);
    // The corner lies at z 0 in the mesh, so the 4 is the translation with its mirroring undone.
    // Both objects now sit directly under the root, so the second must carry it too, though its
    // local matrix in the file is the identity.
    EXPECT_NEAR(corner.z, 4, 1e-6);
  }
  // Asked for at index 0, although the source object had this material in slot 1.
  const MaterialX* read = materialOf(static_cast<ObjectP*>(created.data[0]), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_NEAR(read->getDiffuse().g, 0.8, 1 / 255.0);
  EXPECT_FLOAT_EQ(read->getAmbient().r, 1.0f);
  EXPECT_EQ(read->getTransparency(), 0.0);
}

// Element records index with one byte below 256 vertices, with two from 256.
TEST(VeskFACT, ElementRecordsWidenWithTheVertexCount) {
  const struct {
    int vertices;
    uint32_t recordSize;
  } cases[] = {{255, 10}, {256, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertices);
    SceneX scene;
    auto* fan = new ObjectP(&scene, "fan");
    ObjDB& mesh = fan->getMesh();
    for (int i = 0; i < c.vertices; ++i) {
      const double angle = 6.28 * i / c.vertices;
      mesh.addVertex(Vector3(std::cos(angle), std::sin(angle), 0));
      mesh.addNormal(Vector3(0, 0, 1));
    }
    // A fan around vertex 0 gives two triangles fewer than vertices: 253 for 255 and 254 for 256.
    for (int i = 1; i + 1 < c.vertices; ++i) {
      const int t[3] = {0, i, i + 1}, n[3] = {0, 0, 0};
      mesh.addElement(0, 0, 3, t, 0, nullptr, 3, n, -1);
    }
    const std::string path = writtenFile(fan, "fan.fact");
    const std::string file = fileBytes(path);
    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_EQ(named(chunks, "GINF").size(), 1u);
    EXPECT_EQ(be32(file, named(chunks, "GINF")[0].at), uint32_t(c.vertices));
    // With 255 vertices the chunk holds 253 records of 10 bytes, 2530 in all; one vertex more
    // makes it 254 of 14, or 3556.
    EXPECT_EQ(named(chunks, "ELEM")[0].size, c.recordSize * uint32_t(c.vertices - 2));
    SceneX back;
    qrArrayClass<SceneMember*> created;
    ASSERT_EQ(readFile(path, back, created), 0);
    ASSERT_EQ(created.count, 1);
    EXPECT_EQ(static_cast<ObjectP*>(created.data[0])->getMesh().elementCount(), c.vertices - 2);
  }
}

TEST(VeskFACT, GroupNamesAreMadeFreeInTheScene) {
  const struct {
    const char* taken;
    const char* name;
    const char* prefix;  // of the name given
  } cases[] = {{"part7", "part7", "part7."}, {"PART7", "part7", "part7."}, {"box", "box", "box"}, {"", "free", "free"}};
  // The PART7 case shows that names differing only in case count as taken. Where no object is made
  // beforehand, the group must keep its name unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneX scene;
    if (*c.taken) new ObjectP(&scene, c.taken);
    const std::string path = scratchPath("names.fact");
    writeBytes(path, factFile(factTriangleGroup(c.name)));
    qrArrayClass<SceneMember*> created;
    ASSERT_EQ(readFile(path, scene, created), 0);
    ASSERT_EQ(created.count, 1);
    const std::string given = created.data[0]->name();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(given.rfind(c.prefix, 0), 0u) << given;
    if (*c.taken) {
      // Both comparisons are needed when the case differs: the new name may be neither "PART7" nor
      // "part7".
      EXPECT_NE(given, c.taken);
      EXPECT_NE(given, c.name);
    } else {
      EXPECT_EQ(given, c.name);
    }
  }
}

// A group's matrix is its world placement: under a turned and moved parent
// the objects read stand where the written ones stood.
TEST(VeskFACT, GroupsKeepTheirWorldPlacementUnderAPlacedParent) {
  SceneX scene;
  ObjectP* box = texturedObject(scene, "box");
  const std::string path = writtenFile(box, "placed.fact");
  SceneX back;
  auto* holder = new ObjectP(&back, "holder");
  // The holder's turn, shift and uneven scale have to be taken out of each object's local
  // transform; otherwise they would be applied on top of the placement from the file.
  holder->localTransform().setRotation(Vector3(30, -45, 60));
  holder->localTransform().setTranslation(Vector3(-3, 7, 2));
  holder->localTransform().setScale(Vector3(2, 1, 0.5));
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(VeskReadFACT(spec, holder, created), 0);
  ASSERT_EQ(created.count, 2);
  ObjDB expected;
  // What is read is compared with the quadrangulated geometry, not with the box's mesh as it was
  // built.
  quadrangulate(box->geometry(1, nullptr), &expected, 4);
  const int properties[] = {0, 2};
  for (int i = 0; i < 2; ++i) {
    auto* o = static_cast<ObjectP*>(created.data[i]);
    EXPECT_EQ(o->parent(), holder);
    // Both sides are compared in world space. The expected polygons are picked by slot, 0 for the
    // first object and 2 for the second, and placed by the box's own matrix; those read go through
    // a world matrix that includes the holder.
    EXPECT_TRUE(samePolygons(worldPolygons(expected, box->worldMatrix(), properties[i]),
                             worldPolygons(o->getMesh(), o->worldMatrix(), -2), 1e-6));
  }
}
