// 3D Studio files: what the writer makes reads back the same, materials
// bind to what the import made, the format's limits hold, and broken files
// give clear messages and what could be read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Diagnostics.h"
#include "exchange/ThreeDSChunkBuffer.h"
#include "exchange/ThreeDSChunks.h"
#include "exchange/Vesk3DS.h"
#include "platform/files/TypeCreator.h"
#include "tests/exchange/ExchangeTestSupport.h"

using namespace exchangetest;
using namespace ThreeDS;

namespace {

// Hands the objects to the writer in the order given and returns its result. The tests take 0 as
// written and -1 as refused.
int write3DS(const std::string& path, std::vector<ObjectP*> list) {
  qrArrayClass<Object*> objects;
  for (ObjectP* o : list) objects.add(o);
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskWrite3DS(spec, objects, 0, false, 1);
}

// Imports the file under the scene's root and returns the objects it created. The importer's own
// result goes to result only when the caller passes a pointer, so tests that look at the objects
// alone can leave it out.
std::vector<ObjectP*> read3DS(SceneX& scene, const std::string& path, int* result = nullptr) {
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  float angle = 30;
  const int r = VeskImport3DS(spec, scene.DAGRoot(), created, &angle);
  if (result) *result = r;
  return objects(created);
}

// Looks only at slot 0. That is enough for imported objects here, because a mesh with two
// materials comes back as two objects, each with its own material in slot 0. Null means the slot
// gives no material of this type.
MaterialX* boundMaterial(ObjectP* o) { return dynamic_cast<MaterialX*>(o->getMtlListMtl(0, true)); }

// Writes one grid object of n x n vertices named name, its slot 0 bound to
// a new material of the given name.
void writeGrid(const std::string& path, int n, const char* name, const char* materialName) {
  SceneX scene;
  ObjDB mesh;
  grid(mesh, n, n > 2);  // two slots when there is room for them
  ObjectP* object = meshObject(scene, name, mesh);
  material(scene, materialName, Color(1, 0, 0), 0.5, 0);
  object->setMtlListName(0, materialName, true);
  // A fatal assertion needs a function that returns void. It ends only this helper, and the
  // calling test goes on.
  ASSERT_EQ(write3DS(path, {object}), 0);
}

}  // namespace

// One object with two material slots goes out and two objects come back, so the test checks names
// and materials per piece but geometry over both pieces together.
TEST(Vesk3DS, WhatItWritesReadsBackWithTheSameGeometryAndMaterials) {
  SceneX scene;
  ObjDB mesh;
  grid(mesh, 9, true);
  ObjectP* object = meshObject(scene, "grid", mesh);
  material(scene, "red", Color(0.8f, 0.2f, 0.1f), 0.37, 0.25);
  material(scene, "blue", Color(0.1f, 0.2f, 0.9f), 0.5, 0);
  object->setMtlListName(0, "red", true);
  object->setMtlListName(1, "blue", true);
  const std::string path = scratch("grid.3ds");
  ASSERT_EQ(write3DS(path, {object}), 0);
  OSType type = 0, creator = 0;
  // The type and creator codes are compared only when the call reports that it got them.
  if (FSGetTypeCreator(path, &type, &creator)) {
    EXPECT_EQ(type, FourCC("3DS "));
    EXPECT_EQ(creator, FourCC("3DS "));
  }

  // The scene it comes back into already has a different "red".
  SceneX back;
  MaterialX* older = material(back, "red", Color(0, 1, 0), 0.9, 0.9);
  const std::vector<ObjectP*> in = read3DS(back, path);
  // The reader makes one object per material. The first keeps the name "grid", the second gets
  // "grid.1" because the name is then taken, and its original name stays "grid".
  ASSERT_EQ(in.size(), 2u);
  EXPECT_STREQ(in[0]->name(), "grid");
  EXPECT_STREQ(in[1]->name(), "grid.1");
  EXPECT_STREQ(in[1]->getOrigName(), "grid");
  MaterialX* red = boundMaterial(in[0]);
  MaterialX* blue = boundMaterial(in[1]);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(red, older);
  EXPECT_STREQ(red->name(), "red.1");
  EXPECT_STREQ(blue->name(), "blue");
  // The colour may be off by one step of an 8-bit channel, 1/255. Transparency and specular
  // strength below may be off by one percent.
  EXPECT_NEAR(red->getDiffuse().r, 0.8, 1 / 255.0);
  EXPECT_NEAR(red->getDiffuse().g, 0.2, 1 / 255.0);
  EXPECT_NEAR(red->getDiffuse().b, 0.1, 1 / 255.0);
  EXPECT_NEAR(red->getTransparency(), 0.25, 0.01);
  double exponent, strength;
  red->getSpecular(&exponent, &strength);
  EXPECT_EQ(exponent, 50);
  EXPECT_NEAR(strength, 0.37, 0.01);

  // The split by material shares the source mesh's polygons between two objects, so they are
  // pooled before the comparison. Either object alone would lack part of the grid.
  std::vector<std::vector<Corner>> read;
  for (ObjectP* o : in) {
    EXPECT_EQ(o->getFileType(), ObjectP::k3DS);
    for (auto& p : polygons(o->getMesh())) read.push_back(p);
  }
  EXPECT_TRUE(samePolygons(read, polygons(mesh), 1e-6, true));
}

// Eight characters of an object name survive: "LongObjectName" comes back as "LongObje", while
// "Cube" is short enough to stay whole.
TEST(Vesk3DS, NamesAreCutToTheFormatsLength) {
  SceneX scene;
  ObjDB mesh;
  grid(mesh, 2, false);
  const std::string path = scratch("names.3ds");
  ASSERT_EQ(write3DS(path, {meshObject(scene, "LongObjectName", mesh), meshObject(scene, "Cube", mesh)}), 0);
  SceneX back;
  const std::vector<ObjectP*> in = read3DS(back, path);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_STREQ(in[0]->name(), "LongObje");
  EXPECT_STREQ(in[1]->name(), "Cube");
  EXPECT_EQ(boundMaterial(in[0]), nullptr);  // no materials in the file
}

TEST(Vesk3DS, ObjectsWithoutPolygonsAreLeftOut) {
  SceneX scene;
  ObjDB lines, face;
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0)}) lines.addVertex(p);
  const int v[2] = {0, 1};
  // Element type 1 is not a polygon; type 0 is. The object therefore has points and an element but
  // nothing the writer can turn into faces.
  lines.addElement(1, 0, 2, v, 0, nullptr, 0, nullptr, -1);
  grid(face, 2, false);
  const std::string path = scratch("skip.3ds");
  // The capture has to exist before the write, since the message about the object left out comes
  // while writing. Leaving an object out is no failure: the result is still 0.
  DiagnosticsCapture messages;
  ASSERT_EQ(write3DS(path, {meshObject(scene, "lines", lines), meshObject(scene, "face", face)}), 0);
  EXPECT_TRUE(messages.contains("\"lines\" has no polygon"));
  SceneX back;
  const std::vector<ObjectP*> in = read3DS(back, path);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_STREQ(in[0]->name(), "face");
}

// The face count is what goes over the limit. The grid has 190 * 190 = 36100 vertices, which fit a
// 16-bit count, but 2 * 189 * 189 = 71442 triangles, which do not.
TEST(Vesk3DS, MoreThanTheFormatHoldsWritesNoFileAndKeepsTheOldOne) {
  SceneX scene;
  ObjDB big;
  grid(big, 190, false);  // 71442 triangles
  const std::string path = scratch("big.3ds");
  // The old text shows whether the writer touched the destination. A writer that opened the file
  // before finding the mesh too large would have emptied it.
  writeFile(path, "old contents");
  DiagnosticsCapture messages;
  EXPECT_EQ(write3DS(path, {meshObject(scene, "big", big)}), -1);
  EXPECT_TRUE(messages.contains("more than 65535"));
  // What the user is told, through the application's hook: with none
  // installed it is in the diagnostics too.
  EXPECT_TRUE(messages.contains("Warning: This export contains more data per object than the file format supports."));
  EXPECT_EQ(readFile(path), "old contents");
}

namespace {

// Small files made chunk by chunk; offsets of interesting chunks are kept
// so that a case can break them afterwards.
struct Builder {
  // Everything is appended to this one buffer and nothing clears it, so each file needs a new
  // Builder.
  ThreeDSChunkBuffer b;
  // These are byte offsets of chunk headers, set by triangleMesh and overwritten by its next call.
  // They mean nothing before the first call.
  size_t vertices = 0, faces = 0, mesh = 0;

  // The header is opened first, body appends the contents, and the chunk is closed with the offset
  // of its header. Calls made inside body nest, so inner chunks are closed before the one around
  // them.
  void chunk(unsigned id, const std::function<void()>& body) {
    const size_t at = b.begin(id);
    body();
    b.end(at);
  }
  // Appends a named object holding a vertex list, whatever extra adds, and a face list. The
  // corners come in threes, so {0, 1, 2, 0, 2, 3} makes two faces, and they are written unchecked
  // so that a case can name a vertex that does not exist.
  void triangleMesh(
      const char* name, int vertexCount, const std::vector<unsigned>& corners,
      const std::function<void()>& extra = [] {}) {
    chunk(kNamedObject, [&] {
      b.string(name);
      mesh = b.bytes.size();
      chunk(kTriangleMesh, [&] {
        vertices = b.bytes.size();
        chunk(kVertices, [&] {
          b.u16(static_cast<unsigned>(vertexCount));
          // The points are (i, i * i % 3, 1). Four vertices get y values 0, 1, 1, 0, so all points
          // differ and the triangles used here have an area.
          for (int i = 0; i < vertexCount; ++i) {
            b.f32(static_cast<float>(i));
            b.f32(static_cast<float>(i * i % 3));
            b.f32(1);
          }
        });
        // Runs inside the mesh chunk and before the offset of the face list is taken, so that
        // offset is right however much extra appends.
        extra();
        faces = b.bytes.size();
        chunk(kFaces, [&] {
          b.u16(static_cast<unsigned>(corners.size() / 3));
          for (size_t i = 0; i < corners.size(); ++i) {
            b.u16(corners[i]);
            // Each face takes four 16-bit words: three corners and a fourth word, zero here,
            // written after every third corner.
            if (i % 3 == 2) b.u16(0);
          }
        });
      });
    });
  }
  // Puts body inside an editor chunk inside the main chunk. The result is a copy of the buffer, so
  // a case can damage the string using the offsets kept in the Builder.
  std::string file(const std::function<void()>& body) {
    chunk(kMain, [&] { chunk(kEditor, body); });
    return std::string(b.bytes.begin(), b.bytes.end());
  }
  // The length follows the two-byte chunk id and is stored low byte first: 100000, which is
  // 0x186A0, becomes A0 86 01 00. Only the header changes, not the data.
  void setLength(std::string& bytes, size_t at, uint32_t length) {
    for (int k = 0; k < 4; ++k) bytes[at + 2 + k] = static_cast<char>(length >> (8 * k));
  }
};

struct Read {
  int result = 0;
  std::vector<ObjectP*> objects;
  std::vector<std::string> messages;
};

// The caller owns the scene so that the objects can still be examined after the read. Each call
// overwrites the same scratch file, and the capture starts after that write, so the messages kept
// are those of the import.
Read readBytes(SceneX& scene, const std::string& bytes) {
  const std::string path = scratch("broken.3ds");
  writeFile(path, bytes);
  DiagnosticsCapture capture;
  Read r;
  r.objects = read3DS(scene, path, &r.result);
  // Copied out here because the capture ends with this function.
  r.messages = capture.messages();
  return r;
}

// One material "m" and a one-face mesh whose face-material chunk gives the
// count and the face numbers.
std::string faceMaterialFile(unsigned count, const std::vector<unsigned>& entries) {
  Builder f;
  return f.file([&] {
    f.chunk(kMaterial, [&] { f.chunk(kMaterialName, [&] { f.b.string("m"); }); });
    f.chunk(kNamedObject, [&] {
      f.b.string("a");
      f.chunk(kTriangleMesh, [&] {
        f.chunk(kVertices, [&] {
          f.b.u16(3);
          // The nine coordinates run 0, 1, 2, 3, 0 and so on, giving three different points: (0,
          // 1, 2), (3, 0, 1) and (2, 3, 0).
          for (int i = 0; i < 9; ++i) f.b.f32(static_cast<float>(i % 4));
        });
        f.chunk(kFaces, [&] {
          f.b.u16(1);
          for (unsigned x : {0u, 1u, 2u, 0u}) f.b.u16(x);
          // The material list is nested in the face chunk, after the faces themselves. That is why
          // it is opened before the face chunk's body ends.
          f.chunk(kFaceMaterial, [&] {
            f.b.string("m");
            // Written as given and not taken from entries, so the two can disagree: a count of 50
            // with one entry claims 100 bytes where there are 2.
            f.b.u16(count);
            for (unsigned e : entries) f.b.u16(e);
          });
        });
      });
    });
  });
}

}  // namespace

TEST(Vesk3DS, TextureCoordinatesWrapIntoTheUnitSquare) {
  Builder f;
  const std::string bytes = f.file([&] {
    f.triangleMesh("uv", 3, {0, 1, 2}, [&] {
      f.chunk(kTextureVertices, [&] {
        f.b.u16(3);
        // Three pairs. (2.5, -0.25) wraps to (0.5, 0.75), (1, 0) stays as it is because exactly 1
        // is not wrapped to 0, and a huge or undefined value becomes 0.
        for (float v : {2.5f, -0.25f, 1.0f, 0.0f, 1e11f, NAN}) f.b.f32(v);
      });
    });
  });
  SceneX scene;
  const Read r = readBytes(scene, bytes);
  ASSERT_EQ(r.objects.size(), 1u);
  const ObjDB& mesh = r.objects[0]->getMesh();
  ASSERT_EQ(mesh.textureVertexCount(), 3);
  EXPECT_EQ(mesh.textureVertices.data[0], Vector3(0.5, 0.75, 0));
  EXPECT_EQ(mesh.textureVertices.data[1], Vector3(1.0, 0.0, 0));
  EXPECT_EQ(mesh.textureVertices.data[2], Vector3(0.0, 0.0, 0));
}

TEST(Vesk3DS, BrokenFilesGiveClearMessagesAndWhatCouldBeRead) {
  // The result defaults to 0 because a damaged file still counts as read, even when no object
  // comes of it. Only bytes that are not recognised as this format expect kModelNotThisFormat.
  struct Case {
    const char* what;
    std::function<std::string()> make;
    size_t objects;
    const char* message;
    int result = 0;
  };
  // Two triangles that share the edge from vertex 0 to vertex 2 and use all four vertices.
  const std::vector<unsigned> two = {0, 1, 2, 0, 2, 3};
  const Case cases[] = {
      {"not a 3D Studio file", [] { return std::string("BM\x10\0\0\0hello", 12); }, 0, "not a 3D Studio file",
       kModelNotThisFormat},
      {"empty", [] { return std::string(); }, 0, "not a 3D Studio file", kModelNotThisFormat},
      // A big-endian TIFF file begins with the main chunk's two bytes.
      {"another file that begins like one", [] { return std::string("MM\0*\0\0\0\x08", 8) + std::string(200, 'x'); }, 0,
       "no editor, object or material chunk", kModelNotThisFormat},
      {"chunk length below its header",
       [&] {
         Builder f;
         std::string s = f.file([&] { f.triangleMesh("a", 4, two); });
         // A header alone takes six bytes, two of id and four of length, so a length of 3 cannot
         // be true and gives no place for the next chunk.
         f.setLength(s, f.vertices, 3);
         return s;
       },
       0, "shorter than its header"},
      {"chunk past its parent",
       [&] {
         Builder f;
         std::string s = f.file([&] { f.triangleMesh("a", 4, two); });
         f.setLength(s, f.faces, 100000);  // the faces still read, cut to the mesh
         return s;
       },
       1, "runs past its parent"},
      {"vertex count larger than the data",
       [&] {
         Builder f;
         std::string s = f.file([&] { f.triangleMesh("a", 4, two); });
         // The low byte of the count comes right after the six-byte header. Forty points would
         // need 480 bytes of coordinates, and the chunk has 48.
         s[f.vertices + 6] = 40;  // 40 vertices in a chunk of 4
         return s;
       },
       0, "vertex list larger than its chunk"},
      {"face count larger than the data",
       [&] {
         Builder f;
         std::string s = f.file([&] { f.triangleMesh("a", 4, two); });
         // This is the high byte of the count, so 2 becomes 256 + 2.
         s[f.faces + 7] = 1;  // 258 faces
         return s;
       },
       0, "face list larger than its chunk"},
      {"index past the vertex count",
       [&] {
         Builder f;
         // The second face names vertex 9 where only 0 to 3 exist. The object is still expected,
         // since the first face is whole.
         return f.file([&] { f.triangleMesh("a", 4, {0, 1, 2, 0, 2, 9}); });
       },
       1, "refer past its 4 vertices"},
      {"object name without terminator",
       [&] {
         Builder f;
         return f.file([&] {
           f.chunk(kNamedObject, [&] {
             // Single bytes are used instead of string() so that the chunk ends without a zero
             // after the name.
             f.b.u8('x');
             f.b.u8('y');
           });
         });
       },
       0, "without its terminating zero"},
      {"material name longer than a member name",
       [&] {
         Builder f;
         return f.file([&] {
           // The overlong name costs only its tail: the mesh that follows is still expected as an
           // object.
           f.chunk(kMaterial, [&] { f.chunk(kMaterialName, [&] { f.b.string(std::string(300, 'm').c_str()); }); });
           f.triangleMesh("a", 3, {0, 1, 2});
         });
       },
       1, "longer than 255 characters, cut"},
      {"face material count larger than the data", [&] { return faceMaterialFile(50, {0}); }, 1,
       "face material list larger than its chunk"},
      {"face material entries past the faces",
       [&] {
         // Entry 0 names the mesh's only face and entry 7 names none.
         return faceMaterialFile(2, {0, 7});
       },
       1, "face material entries past the faces"},
      {"editor chunks nested without end",
       [&] {
         ThreeDSChunkBuffer b;
         std::vector<size_t> open;
         // Each header is opened inside the one before, forty deep and with no main chunk around
         // them. The reader is expected to stop at its depth limit with a message and still return
         // 0.
         for (int i = 0; i < 40; ++i) open.push_back(b.begin(kEditor));
         // The innermost chunk is closed first, so every chunk ends within the one around it.
         while (!open.empty()) {
           b.end(open.back());
           open.pop_back();
         }
         return std::string(b.bytes.begin(), b.bytes.end());
       },
       0, "nested deeper"},
  };
  for (const Case& c : cases) {
    SceneX scene;
    const Read r = readBytes(scene, c.make());
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.objects.size(), c.objects) << c.what;
    if (c.message) {
      bool found = false;
      // One matching message is enough; a broken file may cause others as well.
      for (const std::string& m : r.messages) found = found || m.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << c.what << ": no message with \"" << c.message << "\"";
    }
  }
}

TEST(Vesk3DS, EveryCutOfAFileReadsWhatItHolds) {
  const std::string path = scratch("whole.3ds");
  writeGrid(path, 4, "cut", "m1");
  const std::string whole = readFile(path);
  // Starts with an empty file. A step of 7 makes the cuts fall inside headers, names, counts and
  // coordinates in turn without trying every length.
  for (size_t n = 0; n < whole.size(); n += 7) {
    SceneX back;
    const Read r = readBytes(back, whole.substr(0, n));
    // Cut before the editor chunk's header nothing of the format is left.
    const size_t editorHeaderEnd = 2 * static_cast<size_t>(kHeaderSize);
    // With six-byte headers the border is 12 bytes: the cuts at 0 and 7 are refused, and from 14
    // on the file counts as this format.
    EXPECT_EQ(r.result, n < editorHeaderEnd ? kModelNotThisFormat : 0) << n;
    // The whole file holds a grid with two slots, which comes back as two objects at most. A cut
    // may lose either or both.
    EXPECT_LE(r.objects.size(), 2u) << n;
  }
}

TEST(Vesk3DS, NamesTakenInTheSceneKeepTheirNumber) {
  const std::string path = scratch("numbers.3ds");
  writeGrid(path, 2, "Box.2", "m7");
  SceneX back;
  // Takes the object's name before the import, as the next line does for the material. The reader
  // then has to add a number after the whole name, giving "Box.2.1", and does not count on to
  // "Box.3".
  new ObjectP(&back, "Box.2");
  material(back, "m7", Color(0, 0, 0), 0, 0);
  const std::vector<ObjectP*> in = read3DS(back, path);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_STREQ(in[0]->name(), "Box.2.1");
  EXPECT_STREQ(in[0]->getOrigName(), "Box.2");
  ASSERT_NE(boundMaterial(in[0]), nullptr);
  EXPECT_STREQ(boundMaterial(in[0])->name(), "m7.1");
}
