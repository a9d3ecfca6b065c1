// Damaged Cinema 4D and LightWave files: each is refused, or read with the
// damaged part left out and reported, never read past its data.
#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "tests/exchange/FACTTestFiles.h"
#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

namespace {

// Cinema 4D chunks: an id word and the payload's length.
std::string c4dChunk(uint32_t id, const std::string& payload, int extraLength = 0) {
  // extraLength changes only the stated length: an empty payload with 1000 claims 1000 bytes and
  // brings none. The id and length take 8 bytes, which is why a test can strip a chunk's header
  // with substr(8).
  return Bytes().u32(id).u32(uint32_t(int(payload.size()) + extraLength)).raw(payload).s;
}

// The defaults make a sound header, so a test passes a version or magic only to have the file
// refused.
std::string c4dFile(const std::string& chunks, uint32_t version = 5190, const char* magic = "MC50") {
  return Bytes().id(magic).u32(uint32_t(chunks.size())).id("DOK5").u32(version).raw(chunks).s;
}

// A negative length stands for the true one; any other is written as given, whatever the string
// holds.
std::string c4dString(const std::string& s, int length = -1) {
  return Bytes().u16(length < 0 ? unsigned(s.size()) : unsigned(length)).raw(s).s;
}

// The name comes last in the chunk, so a stated length of 5000 runs past the chunk's end and not
// merely into another field.
std::string c4dPlacement(const std::string& name, int nameLength = -1) {
  Bytes b;
  b.u32(0).u32(4);
  for (float v :
       {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f})
    b.f32(v);
  return b.raw(c4dString(name, nameLength)).s;
}

// The count is only what the chunk claims; the payload has three points, (0,0,0), (1,0,0) and
// (0,1,0), whatever is passed.
std::string c4dPoints(uint32_t count) {
  Bytes b;
  b.u32(count).u32(0);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) b.f32(v);
  return c4dChunk(5600, b.s);
}

// The count of triangles is stated apart from the indices, three to a triangle and counted from 0,
// so it can claim 0x7FFFFFFF while one triangle is held.
std::string c4dTriangles(uint32_t count, std::initializer_list<unsigned> indices) {
  Bytes b;
  b.u32(count).u32(0);
  for (unsigned i : indices) b.u16(i);
  return c4dChunk(5601, b.s);
}

// An empty chunk with id 0 closes the object's list of chunks, and the object's own length
// includes it.
std::string c4dObject(const std::string& contents) { return c4dChunk(5020, contents + c4dChunk(0, "")); }

std::string c4dTriangleObject() {
  return c4dObject(c4dChunk(5021, c4dPlacement("tri")) + c4dPoints(3) + c4dTriangles(1, {0, 1, 2}));
}

// The material number is the last field. The files here that use this tag define no materials, so
// number 3 is reported as "material 3 of 0".
std::string c4dTextureTag(uint32_t material) {
  Bytes b;
  b.u32(0).u32(0);
  for (int i = 0; i < 13; ++i) b.f32(0);
  b.u8(1).u8(0).u8(0).u32(2).u32(material);
  return c4dChunk(5616, b.s);
}

// LightWave chunks: four characters and the data's size.
std::string lwoChunk(const char* id, const std::string& data, int extraSize = 0) {
  // No pad byte is added, although IFF chunks start on even offsets, so the data passed in must
  // have an even length for the next chunk to be found.
  return Bytes().id(id).u32(uint32_t(int(data.size()) + extraSize)).raw(data).s;
}

std::string lwoFile(const std::string& chunks, const char* type = "LWO2", int extraSize = 0) {
  // A form's size counts the four characters of its type as well as the chunks, hence the 4;
  // extraSize makes it claim more than the file has.
  return Bytes().id("FORM").u32(uint32_t(int(chunks.size()) + 4 + extraSize)).id(type).raw(chunks).s;
}

// The length 6 keeps the two zeros, the name's terminator and a pad byte to an even size; from the
// bare literal the string would stop after "skin".
std::string lwoTags() { return lwoChunk("TAGS", std::string("skin\0\0", 6)); }

std::string lwoLayer(const std::string& name = "L") {
  std::string s0 = name + '\0';
  // Strings in a chunk take an even number of bytes, terminator included: "L" needs 2 and no
  // padding, while 300 letters make 301 and get one more zero.
  if (s0.size() & 1) s0 += '\0';
  return lwoChunk("LAYR", Bytes().u16(0).u16(0).f32(0).f32(0).f32(0).raw(s0).u16(0xFFFF).s);
}

std::string lwoPoints() {
  Bytes b;
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) b.f32(v);
  return lwoChunk("PNTS", b.s);
}

// The word is passed apart from the corners so that it can disagree with them or carry flags:
// 0xFC03 is 0xFC00 with 3 in its low ten bits, and the file must still read as a triangle.
std::string lwoFace(unsigned word, std::initializer_list<unsigned> corners) {
  Bytes b;
  b.id("FACE").u16(word);
  for (unsigned c : corners) b.u16(c);
  return lwoChunk("POLS", b.s);
}

std::string lwoTriangle() { return lwoTags() + lwoLayer() + lwoPoints() + lwoFace(3, {0, 1, 2}); }

// The value follows 8 bytes of name and zeros, kept by the explicit length. A test that wants a
// name without terminator passes a bare "skin" to lwoChunk instead.
std::string lwoSurface(const std::string& value) { return lwoChunk("SURF", std::string("skin\0\0\0\0", 8) + value); }

// DXF: an ENTITIES section, and a face of the layer with its first
// coordinate's value given and as many corners as given.
std::string dxfFile(const std::string& faces) {
  return "  0\nSECTION\n  2\nENTITIES\n" + faces + "  0\nENDSEC\n  0\nEOF\n";
}

std::string dxfFace(int corners = 4, const std::string& layer = "L", const std::string& first = "0") {
  std::string s = "  0\n3DFACE\n  8\n" + layer + "\n";
  // The group code is ten times the axis plus the corner, so corner 2 has codes 12, 22 and 32.
  // Corner 0 is the origin, and corners 1 to 3 each have a 1 on the axis of their own number. Only
  // code 10, where k is 0 and axis is 1, takes the value of first.
  for (int k = 0; k < corners; ++k)
    for (int axis = 1; axis <= 3; ++axis)
      s += std::to_string(axis * 10 + k) + "\n" + (k + axis == 1 ? first : std::to_string(k == axis)) + "\n";
  return s;
}

// These are positions in kModelFormats, so their order must follow that table; the rows of the
// first two formats below write 0 and 1 directly.
enum { kC4D, kLWO, kDXF, kFACT };

// Groups each holding a triangle and the next group.
std::string deeplyNested(int depth) {
  std::string inner;
  // The nesting is built from the inside out: each pass wraps all groups so far in a new one with
  // its own triangle, so depth 100 gives 100 triangles, of which the test expects 63 objects.
  for (int i = 0; i < depth; ++i) inner = factGroup(factTriangleCoordinates() + factElements({{1, 2, 3, 0}}) + inner);
  return inner;
}

// One damaged file with what its import must give: the result, the number of members created and,
// unless empty, a piece of text that must be among the messages.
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
  // The chunk's length is true, as 4 + 4 + 12 bytes make 20, and only the count inside it is
  // wrong: a million points where one is held. This way the check of the count is met and not the
  // one for chunk lengths.
  const std::string wrongPoints = Bytes().u32(5600).u32(20).u32(1000000).u32(0).f32(0).f32(0).f32(0).s;
  // A result of -1 means the whole file is refused, 0 that it was read, perhaps with nothing
  // created. The sound rows show that the builders make readable files, so the other results come
  // from the damage. Some rows put a good element beside the bad one to show that only the bad one
  // is dropped: of the triangles 0,1,7 and 2,1,0 over three points the second remains, and the
  // object with it. Where the only triangle is bad, no object is expected.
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

      {"a face of three corners", kDXF, dxfFile(dxfFace(3)), -1, 0, "twelve coordinates"},
      {"a file cut inside a face", kDXF, dxfFile(dxfFace()).substr(0, 40), -1, 0, ""},
      {"a value without its line end", kDXF, dxfFile(dxfFace()) + "999", 0, 1, ""},
      {"a layer name longer than a member name", kDXF, dxfFile(dxfFace(4, std::string(400, 'x'))), 0, 1, ""},
      {"a coordinate that is no number", kDXF, dxfFile(dxfFace(4, "L", "1e999999")), 0, 1, ""},

      {"a coordinate that is not a number", kDXF, dxfFile(dxfFace(4, "L", "nan")), 0, 0, "not a finite number"},

      {"a sound triangle", kFACT, factFile(factTriangleGroup()), 0, 1, ""},
      {"an empty file", kFACT, "", 0, 0, ""},
      {"a file cut inside a chunk header", kFACT, factFile(factTriangleGroup()) + "CO", 0, 1, "inside a chunk header"},
      {"a chunk longer than its form", kFACT,
       factFile(factGroup(factForm("GHDR", factInfo("t")) + factTriangleCoordinates() + factChunk("ELEM", "", 1000))),
       0, 0, "runs past its form"},
      {"a form longer than the file", kFACT, factForm("3DFL", factTriangleGroup(), 100), 0, 0, "runs past its form"},
      {"a group header shorter than its layout", kFACT,
       factFile(factGroup(factForm("GHDR", factInfo("t", -1, 100)) + factTriangleCoordinates() +
                          factElements({{1, 2, 3, 0}}))),
       0, 1, "shorter than its layout"},
      {"a name longer than its field", kFACT,
       factFile(factGroup(factForm("GHDR", factInfo(std::string(37, 'n'), 200)) + factTriangleCoordinates() +
                          factElements({{1, 2, 3, 0}}))),
       0, 1, "cut to 31"},
      {"an index past the vertices", kFACT,
       factFile(factGroup(factTriangleCoordinates() + factElements({{1, 2, 9, 0}, {1, 2, 3, 0}}))), 0, 1,
       "name vertices it does not have"},
      {"an element record cut short", kFACT,
       factFile(factGroup(factTriangleCoordinates() + factChunk("ELEM", std::string("\0\0\xFF\x80\x80\x80\x01", 7)))),
       0, 0, "cut short"},
      {"an extension record longer than its chunk", kFACT,
       factFile(factGroup(factTriangleCoordinates() + factChunk("ELEM", Bytes().u16(1).u32(0xFFFFFFF0).s))), 0, 0, ""},
      {"coordinates of a partial record", kFACT,
       factFile(factGroup(factChunk("CORD", std::string(13, '\0')) + factElements({{1, 0, 0, 0}}))), 0, 0,
       "fewer than three"},
      {"groups nested a hundred deep", kFACT, factFile(deeplyNested(100)), 0, 63, "nest deeper"},
      {"geometry before any group", kFACT, factFile(factTriangleCoordinates() + factElements({{1, 2, 3, 0}})), 0, 0,
       ""},
  };
}

}  // namespace

TEST(BrokenModelFiles, EachIsRefusedOrReadWithoutItsDamagedPart) {
  for (const BrokenFile& broken : brokenFiles()) {
    const ModelFormat& format = kModelFormats[broken.format];
    SCOPED_TRACE(std::string(format.name) + ": " + broken.what);
    // The cases of a format share one scratch file, each overwriting the one before, so the trace
    // and not the file tells which case failed.
    const std::string path = scratchPath(std::string("broken.") + format.name);
    writeBytes(path, broken.bytes);
    keepAsSeed(path, format.name);
    SceneX scene;
    qrArrayClass<SceneMember*> created;
    // The capture must exist before the import runs, or the messages would be gone when they are
    // searched.
    DiagnosticsCapture capture;
    EXPECT_EQ(importFrom(format, path, scene, created), broken.result);
    EXPECT_EQ(created.count, broken.objects);
    // A row with an empty message leaves the reports unchecked, so such a file may be reported or
    // not.
    if (*broken.message) {
      EXPECT_TRUE(capture.contains(broken.message)) << ::testing::PrintToString(capture.messages());
    }
  }
}

TEST(BrokenModelFiles, LongLayerNamesAreCutToAMemberName) {
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  const std::string path = scratchPath("longname.lwo");
  // The layer's name has 300 letters, and the object created from it is expected to keep the first
  // 255.
  writeBytes(path, lwoFile(lwoTags() + lwoLayer(std::string(300, 'a')) + lwoPoints() + lwoFace(3, {0, 1, 2})));
  ASSERT_EQ(importFrom(kModelFormats[1], path, scene, created), 0);
  // The test has to stop here on another count, because data[0] is read next.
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
    // The whole file is kept in memory and the cuts go to a second path, so each cut is taken from
    // the same bytes.
    const std::string whole = fileBytes(path);
    const std::string cut = scratchPath(std::string("cut.") + format.name);
    // The cuts go 0, 7, 14 and so on, stopping below the full size. An odd step makes them fall at
    // changing places within fields of two and four bytes.
    for (size_t length = 0; length < whole.size(); length += 7) {
      writeBytes(cut, whole.substr(0, length));
      // A new scene for each cut keeps what one import creates from colliding with the names or
      // adding to the members of the next.
      SceneX into;
      qrArrayClass<SceneMember*> created;
      DiagnosticsCapture capture;
      const int result = importFrom(format, cut, into, created);
      // Where a cut falls decides whether the file is refused or read in part, so both results
      // pass; the check is that no other result appears and that one box never turns into more
      // than two members.
      ASSERT_TRUE(result == 0 || result == -1) << length;
      ASSERT_LE(created.count, 2) << length;
    }
  }
}
