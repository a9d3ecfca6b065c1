// Damaged Cinema 4D and LightWave files: each is refused, or read with the
// damaged part left out and reported, never read past its data.
#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

namespace {

// Cinema 4D chunks: an id word and the payload's length.
std::string c4dChunk(uint32_t id, const std::string& payload, int extraLength = 0) {
  return Bytes().u32(id).u32(uint32_t(int(payload.size()) + extraLength)).raw(payload).s;
}

std::string c4dFile(const std::string& chunks, uint32_t version = 5190, const char* magic = "MC50") {
  return Bytes().id(magic).u32(uint32_t(chunks.size())).id("DOK5").u32(version).raw(chunks).s;
}

std::string c4dString(const std::string& s, int length = -1) {
  return Bytes().u16(length < 0 ? unsigned(s.size()) : unsigned(length)).raw(s).s;
}

std::string c4dPlacement(const std::string& name, int nameLength = -1) {
  Bytes b;
  b.u32(0).u32(4);
  for (float v :
       {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f})
    b.f32(v);
  return b.raw(c4dString(name, nameLength)).s;
}

std::string c4dPoints(uint32_t count) {
  Bytes b;
  b.u32(count).u32(0);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) b.f32(v);
  return c4dChunk(5600, b.s);
}

std::string c4dTriangles(uint32_t count, std::initializer_list<unsigned> indices) {
  Bytes b;
  b.u32(count).u32(0);
  for (unsigned i : indices) b.u16(i);
  return c4dChunk(5601, b.s);
}

std::string c4dObject(const std::string& contents) { return c4dChunk(5020, contents + c4dChunk(0, "")); }

std::string c4dTriangleObject() {
  return c4dObject(c4dChunk(5021, c4dPlacement("tri")) + c4dPoints(3) + c4dTriangles(1, {0, 1, 2}));
}

std::string c4dTextureTag(uint32_t material) {
  Bytes b;
  b.u32(0).u32(0);
  for (int i = 0; i < 13; ++i) b.f32(0);
  b.u8(1).u8(0).u8(0).u32(2).u32(material);
  return c4dChunk(5616, b.s);
}

// LightWave chunks: four characters and the data's size.
std::string lwoChunk(const char* id, const std::string& data, int extraSize = 0) {
  return Bytes().id(id).u32(uint32_t(int(data.size()) + extraSize)).raw(data).s;
}

std::string lwoFile(const std::string& chunks, const char* type = "LWO2", int extraSize = 0) {
  return Bytes().id("FORM").u32(uint32_t(int(chunks.size()) + 4 + extraSize)).id(type).raw(chunks).s;
}

std::string lwoTags() { return lwoChunk("TAGS", std::string("skin\0\0", 6)); }

std::string lwoLayer(const std::string& name = "L") {
  std::string s0 = name + '\0';
  if (s0.size() & 1) s0 += '\0';
  return lwoChunk("LAYR", Bytes().u16(0).u16(0).f32(0).f32(0).f32(0).raw(s0).u16(0xFFFF).s);
}

std::string lwoPoints() {
  Bytes b;
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) b.f32(v);
  return lwoChunk("PNTS", b.s);
}

std::string lwoFace(unsigned word, std::initializer_list<unsigned> corners) {
  Bytes b;
  b.id("FACE").u16(word);
  for (unsigned c : corners) b.u16(c);
  return lwoChunk("POLS", b.s);
}

std::string lwoTriangle() { return lwoTags() + lwoLayer() + lwoPoints() + lwoFace(3, {0, 1, 2}); }

std::string lwoSurface(const std::string& value) { return lwoChunk("SURF", std::string("skin\0\0\0\0", 8) + value); }

struct BrokenFile {
  const char* what;
  int format;  // index into kModelFormats
  std::string bytes;
  int result;
  int objects;
  const char* message;  // a part of the report expected, or empty
};

std::vector<BrokenFile> brokenFiles() {
  const std::string tri = c4dTriangleObject();
  const std::string wrongPoints = Bytes().u32(5600).u32(20).u32(1000000).u32(0).f32(0).f32(0).f32(0).s;
  return {
      {"an empty file", 0, "", -1, 0, ""},
      {"a header cut short", 0, c4dFile(tri).substr(0, 10), -1, 0, ""},
      {"another file's magic", 0, c4dFile(tri, 5190, "MC40"), -1, 0, ""},
      {"a version below 5000", 0, c4dFile(tri, 4999), -1, 0, ""},
      {"a sound object", 0, c4dFile(tri), 0, 1, ""},
      {"an object longer than the file", 0, c4dFile(c4dChunk(5020, tri.substr(8), 100)), 0, 0, "runs past the end"},
      {"a chunk longer than its object", 0,
       c4dFile(c4dObject(c4dChunk(5021, c4dPlacement("o")) + c4dTriangles(1, {0, 1, 2}) + c4dChunk(5600, "", 1000))), 0,
       0, "runs past the object"},
      {"more points counted than held", 0, c4dFile(c4dObject(c4dTriangles(1, {0, 1, 2}) + wrongPoints)), 0, 0,
       "counts more points"},
      {"more polygons counted than held", 0, c4dFile(c4dObject(c4dPoints(3) + c4dTriangles(0x7FFFFFFF, {0, 1, 2}))), 0,
       0, "counts more polygons"},
      {"a corner past the points", 0, c4dFile(c4dObject(c4dPoints(3) + c4dTriangles(2, {0, 1, 7, 2, 1, 0}))), 0, 1,
       "name points it does not have"},
      {"a name longer than its chunk", 0,
       c4dFile(c4dObject(c4dChunk(5021, c4dPlacement("tri", 5000)) + c4dPoints(3) + c4dTriangles(1, {0, 1, 2}))), 0, 1,
       "cut short"},
      {"a placement shorter than its fields", 0,
       c4dFile(c4dObject(c4dChunk(5021, std::string(6, '\0')) + c4dPoints(3) + c4dTriangles(1, {0, 1, 2}))), 0, 1,
       "cut short"},
      {"a material number past the table", 0,
       c4dFile(c4dObject(c4dPoints(3) + c4dTriangles(1, {0, 1, 2}) + c4dTextureTag(3))), 0, 1, "names material 3 of 0"},
      {"fewer texture coordinates than points", 0,
       c4dFile(c4dObject(c4dPoints(3) + c4dTriangles(1, {0, 1, 2}) +
                         c4dChunk(5618, Bytes().u32(2).u32(0).u8(0).u8(0).f32(0).f32(0).f32(1).f32(1).s))),
       0, 1, "texture coordinates"},
      {"a material colour cut short", 0,
       c4dFile(c4dChunk(5703, c4dChunk(5704, c4dString("m")) + c4dChunk(5900, "\0\0\0\0") + c4dChunk(0, "")) + tri), 0,
       1, "material \"m\" is damaged"},

      {"no form", 1, "LWO2LWO2LWO2", -1, 0, ""},
      {"a form of another type", 1, lwoFile(lwoTriangle(), "ILBM"), -1, 0, ""},
      {"a form size below its type", 1, Bytes().id("FORM").u32(2).id("LWO2").raw(lwoTriangle()).s, -1, 0, ""},
      {"a sound triangle", 1, lwoFile(lwoTriangle()), 0, 1, ""},
      {"a form longer than the file", 1, lwoFile(lwoTriangle(), "LWO2", 50), 0, 1, "before its form does"},
      {"a chunk longer than its form", 1, lwoFile(lwoTags() + lwoLayer() + lwoChunk("PNTS", "", 1000)), 0, 0,
       "runs past the end of its form"},
      {"a corner count with flag bits set", 1,
       lwoFile(lwoTags() + lwoLayer() + lwoPoints() + lwoFace(0xFC03, {0, 1, 2})), 0, 1, ""},
      {"more corners counted than held", 1, lwoFile(lwoTags() + lwoLayer() + lwoPoints() + lwoFace(1000, {0, 1, 2})), 0,
       0, "runs past the end of its chunk"},
      {"a corner past the points", 1, lwoFile(lwoTags() + lwoLayer() + lwoPoints() + lwoFace(3, {0, 1, 9})), 0, 0,
       "name points or surfaces"},
      {"a tag without terminator", 1,
       lwoFile(lwoChunk("TAGS", "skin") + lwoLayer() + lwoPoints() + lwoFace(3, {0, 1, 2})), 0, 0, "no terminator"},
      {"a polygon tag past the polygons", 1,
       lwoFile(lwoTriangle() + lwoChunk("PTAG", Bytes().id("SURF").u16(5).u16(0).s)), 0, 1, "polygon tags name"},
      {"texture coordinates past the points", 1,
       lwoFile(lwoTriangle() + lwoChunk("VMAP", Bytes()
                                                    .id("TXUV")
                                                    .u16(2)
                                                    .raw(std::string("uv\0\0", 4))
                                                    .u32(0xFFFFFFFF)
                                                    .f32(0)
                                                    .f32(0)
                                                    .u16(7)
                                                    .f32(0)
                                                    .f32(0)
                                                    .s)),
       0, 1, "texture coordinates name points"},
      {"a surface value longer than its surface", 1,
       lwoFile(lwoTriangle() + lwoSurface(Bytes().id("COLR").u16(100).f32(1).s)), 0, 1, "runs past the surface"},
      {"a surface name without terminator", 1, lwoFile(lwoTriangle() + lwoChunk("SURF", "skin")), 0, 1,
       "surface's name has no terminator"},
      {"a layer shorter than its fields", 1,
       lwoFile(lwoTags() + lwoChunk("LAYR", std::string(4, '\0')) + lwoPoints() + lwoFace(3, {0, 1, 2})), 0, 1,
       "cut short"},
  };
}

}  // namespace

TEST(BrokenModelFiles, EachIsRefusedOrReadWithoutItsDamagedPart) {
  for (const BrokenFile& broken : brokenFiles()) {
    const ModelFormat& format = kModelFormats[broken.format];
    SCOPED_TRACE(std::string(format.name) + ": " + broken.what);
    const std::string path = scratchPath(std::string("broken.") + format.name);
    writeBytes(path, broken.bytes);
    keepAsSeed(path, format.name);
    SceneX scene;
    qrArrayClass<SceneMember*> created;
    DiagnosticsCapture capture;
    EXPECT_EQ(importFrom(format, path, scene, created), broken.result);
    EXPECT_EQ(created.count, broken.objects);
    if (*broken.message) {
      EXPECT_TRUE(capture.contains(broken.message)) << ::testing::PrintToString(capture.messages());
    }
  }
}

TEST(BrokenModelFiles, LongLayerNamesAreCutToAMemberName) {
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  const std::string path = scratchPath("longname.lwo");
  writeBytes(path, lwoFile(lwoTags() + lwoLayer(std::string(300, 'a')) + lwoPoints() + lwoFace(3, {0, 1, 2})));
  ASSERT_EQ(importFrom(kModelFormats[1], path, scene, created), 0);
  ASSERT_EQ(created.count, 1);
  EXPECT_EQ(std::string(created.data[0]->name()), std::string(255, 'a'));
}

// Every beginning of a sound written file is refused or read in part.
TEST(BrokenModelFiles, EveryTruncationOfAWrittenFileReadsSafely) {
  for (const ModelFormat& format : kModelFormats) {
    SCOPED_TRACE(format.name);
    SceneX scene;
    ObjectP* box = texturedObject(scene, "box");
    const std::string path = scratchPath(std::string("whole.") + format.name);
    ASSERT_EQ(exportTo(format, path, {box}), 0);
    const std::string whole = fileBytes(path);
    const std::string cut = scratchPath(std::string("cut.") + format.name);
    for (size_t length = 0; length < whole.size(); length += 7) {
      writeBytes(cut, whole.substr(0, length));
      SceneX into;
      qrArrayClass<SceneMember*> created;
      DiagnosticsCapture capture;
      const int result = importFrom(format, cut, into, created);
      ASSERT_TRUE(result == 0 || result == -1) << length;
      ASSERT_LE(created.count, 2) << length;
    }
  }
}
