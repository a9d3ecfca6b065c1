// OBJ models into the scene: one object per group, references resolved and
// checked, names made unique, normals kept or made.
#include "exchange/VeskImportObj.h"

#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "geometry/ObjLineReader.h"
#include "tests/exchange/ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

struct Imported {
  int result = 0;
  std::vector<ObjectP*> objects;
};

Imported importText(SceneX& scene, const std::string& text, const char* file = "import.obj") {
  const std::string path = scratch(file);
  writeFile(path, text);
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  Imported out;
  out.result = VeskImportObj(spec, scene.DAGRoot(), created);
  out.objects = objects(created);
  return out;
}

std::vector<Vector3> cornerPositions(ObjectP* object, int element) {
  const ObjElement& e = object->getMesh().elements.data[element];
  std::vector<Vector3> out;
  for (int k = 0; k < e.count; ++k) out.push_back(object->getMesh().vertices.data[e.vertices[k]]);
  return out;
}

const char* kEight = "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\nv 6 0 0\nv 7 0 0\n";

}  // namespace

TEST(VeskImportObj, EachGroupBecomesAnObjectWithItsOwnFaces) {
  SceneX scene;
  new ObjectP(&scene, "A");  // an older member whose name differs only in case
  const Imported in = importText(
      scene, std::string(kEight) + "f 1 2 3\ng a\nf 2 3 4\ng b\nf 5 6 7\ng a\nf -1 -2 -3\ng empty\ng b\nf 1 2 8\n");
  ASSERT_EQ(in.result, 0);
  ASSERT_EQ(in.objects.size(), 2u);
  EXPECT_STREQ(in.objects[0]->name(), "a.1");
  EXPECT_STREQ(in.objects[1]->name(), "b");
  // Faces before the first "g" belong to the first group named.
  EXPECT_EQ(in.objects[0]->getMesh().elementCount(), 3);
  EXPECT_EQ(cornerPositions(in.objects[0], 2), (std::vector<Vector3>{{7, 0, 0}, {6, 0, 0}, {5, 0, 0}}));
  EXPECT_EQ(in.objects[1]->getMesh().elementCount(), 2);
  // Each object holds only the vertices its faces use.
  EXPECT_EQ(in.objects[1]->getMesh().vertexCount(), 6);
  for (ObjectP* o : in.objects) {
    EXPECT_EQ(o->getFileType(), ObjectP::kOBJ);
    EXPECT_EQ(o->parent(), scene.DAGRoot());
    // The pivot stands at the middle of the object, which has not moved.
    const Bounds3 b = o->localBounds(1);
    EXPECT_EQ(o->localTransform().origin(), Vector3((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0));
    EXPECT_EQ(o->worldMatrix() * Vector3(1, 2, 3), Vector3(1, 2, 3));
    EXPECT_GT(o->getMesh().normalCount(), 0);  // made, since the file has none
  }
}

TEST(VeskImportObj, FacesWithoutGroupsMakeOneDefaultObject) {
  SceneX scene;
  const Imported first = importText(scene, std::string(kEight) + "f 1 2 3 4\n");
  const Imported second = importText(scene, std::string(kEight) + "f 1 2 3 4\n");
  ASSERT_EQ(first.objects.size(), 1u);
  ASSERT_EQ(second.objects.size(), 1u);
  EXPECT_STREQ(first.objects[0]->name(), "OBJ default");
  EXPECT_STREQ(second.objects[0]->name(), "OBJ default.1");
}

TEST(VeskImportObj, CornerReferences) {
  struct Case {
    const char* face;
    std::vector<int> texture, normal;  // per corner, as vertex 0, 1, 2 got them
  };
  // Two texture vertices and five normals: a texture reference past the
  // texture vertices that names a normal is taken as the corner's normal.
  const Case cases[] = {
      {"f 1/1/1 2/2/2 3/1/3", {0, 1, 0}, {0, 1, 2}},
      {"f 1//4 2//4 3//1", {}, {3, 3, 0}},
      {"f 1/3 2/4 3/5", {}, {2, 3, 4}},
      {"f 1/3 2/9 3/5", {}, {}},  // 9 names nothing: no corner keeps a normal
      {"f 1/1/9 2/2/1 3/2/1", {0, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    SceneX scene;
    DiagnosticsCapture quiet;
    const Imported in =
        importText(scene, std::string(kEight) + "vt 0 0\nvt 1 0\nvn 1 0 0\nvn 0 1 0\nvn 0 0 1\nvn 0 0 -1\nvn -1 0 0\n" +
                              c.face + "\n");
    ASSERT_EQ(in.objects.size(), 1u) << c.face;
    const ObjDB& mesh = in.objects[0]->getMesh();
    const ObjElement& e = mesh.elements.data[0];
    ASSERT_EQ(e.count, 3) << c.face;
    std::vector<int> texture, normal;
    if (e.textures)
      for (int k = 0; k < 3; ++k) texture.push_back(static_cast<int>(mesh.textureVertices.data[e.textures[k]].x));
    if (e.normals && !c.normal.empty()) {
      const Vector3 expected[5] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}};
      for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh.normals.data[e.normals[k]], expected[c.normal[k]]) << c.face;
    }
    EXPECT_EQ(texture, c.texture) << c.face;
  }
}

// The reader tells its caller only of problems, each with its line; a clean
// read says nothing (the answer and the objects tell the caller).
TEST(VeskImportObj, OnlyProblemsAreReported) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> messages;
  } cases[] = {
      {"clean", std::string(kEight) + "g a\nf 1 2 3\n", {}},
      {"bad reference",
       std::string(kEight) + "f 1 2 3\nf 1 2 12\n",
       {"OBJ import: line 10: vertex reference \"12\" out of range, corner left out."}},
  };
  for (const Case& c : cases) {
    SceneX scene;
    DiagnosticsCapture messages;
    const Imported in = importText(scene, c.text);
    EXPECT_EQ(in.result, 0) << c.what;
    EXPECT_EQ(in.objects.size(), 1u) << c.what;
    EXPECT_EQ(messages.messages(), c.messages) << c.what;
  }
}

TEST(VeskImportObj, FileNormalsAreKept) {
  SceneX scene;
  const Imported in = importText(scene, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0.6 0 0.8\nf 1//1 2//1 3//1\n");
  ASSERT_EQ(in.objects.size(), 1u);
  const ObjDB& mesh = in.objects[0]->getMesh();
  ASSERT_EQ(mesh.normalCount(), 1);
  EXPECT_EQ(mesh.normals.data[0], Vector3(0.6, 0, 0.8));
}

// OBJ text whose statements give no face: read, with nothing to make.
TEST(VeskImportObj, NothingUsableMakesNoObject) {
  const char* texts[] = {
      "v 1 2 3\n",
      "f 1 2 3\n",                // references before any vertex
      "v 0 0 0\nf 0 0 0\ng x\n",  // 0 refers to nothing
      "# only a group\ng x\n",
  };
  for (const char* text : texts) {
    SceneX scene;
    DiagnosticsCapture quiet;
    const Imported in = importText(scene, text);
    EXPECT_EQ(in.result, 0) << text;
    EXPECT_TRUE(in.objects.empty()) << text;
    EXPECT_EQ(scene.objectCount(), 0) << text;
  }
  SceneX scene;
  AFileSpec missing(scratch("no/such/file.obj").c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  EXPECT_EQ(VeskImportObj(missing, scene.DAGRoot(), created), -1);
}

// A file that does not begin with an OBJ statement, or holds none, is not
// taken for a model: a failure of its own kind, with the reason.
TEST(VeskImportObj, FilesThatAreNotOBJFilesAreRefused) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "holds no OBJ statement"},
      {"only comments and blank lines", "# made by hand\n\n   \n#\n", "holds no OBJ statement"},
      {"binary bytes", std::string("\x01\x02garbage\xff\nv\nvt\nf\n"),
       "line 1: \"\x01\x02garbage\xff\" is no OBJ statement"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1:"},
      {"another format's text", "  0\nSECTION\n  2\nENTITIES\n", "line 1: \"0\" is no OBJ statement"},
      {"prose before the statements", "\nHello there\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
       "line 2: \"Hello\" is no OBJ statement"},
  };
  for (const auto& c : cases) {
    SceneX scene;
    DiagnosticsCapture messages;
    const Imported in = importText(scene, c.text);
    EXPECT_EQ(in.result, kModelNotThisFormat) << c.what;
    EXPECT_TRUE(in.objects.empty()) << c.what;
    EXPECT_EQ(scene.objectCount(), 0) << c.what;
    EXPECT_TRUE(messages.contains(c.message)) << c.what << ": " << ::testing::PrintToString(messages.messages());
    EXPECT_TRUE(messages.contains("not an OBJ file")) << c.what;
  }
}

// A coordinate the reader cannot take ends the import with its line named;
// nothing of the file is kept.
TEST(VeskImportObj, CoordinatesThatAreNotFiniteNumbersAreRefusedWithTheirLine) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"v 1 2 x", "line 4: \"x\" in a \"v\" line is not a number"},
      {"v 1.5abc 0 0", "line 4: \"1.5abc\" in a \"v\" line is not a number"},
      {"v nan 0 0", "line 4: \"nan\" in a \"v\" line is not a finite number"},
      {"v 0 -inf 0", "line 4: \"-inf\" in a \"v\" line is not a finite number"},
      {"v 1e999 0 0", "line 4: \"1e999\" in a \"v\" line is not a finite number"},
      {"vt 0.5 infinity", "line 4: \"infinity\" in a \"vt\" line is not a finite number"},
      {"vn 0 0 NaN", "line 4: \"NaN\" in a \"vn\" line is not a finite number"},
  };
  for (const auto& c : cases) {
    SceneX scene;
    DiagnosticsCapture messages;
    const Imported in = importText(scene, std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + c.line + "\nf 1 2 3\n");
    EXPECT_EQ(in.result, -1) << c.line;
    EXPECT_TRUE(in.objects.empty()) << c.line;
    EXPECT_EQ(scene.objectCount(), 0) << c.line;
    EXPECT_TRUE(messages.contains(c.message)) << c.line << ": " << ::testing::PrintToString(messages.messages());
  }
}

// A line too long to hold is not left out quietly: the import fails with
// its line named, whatever the rest of the file gives.
TEST(VeskImportObj, ALineTooLongToHoldIsRefusedWithItsLine) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2";
  text.append(size_t(ObjLineReader::kMaxLine), ' ');
  text += "3\nf 3 2 1\n";
  SceneX scene;
  DiagnosticsCapture messages;
  const Imported in = importText(scene, text);
  EXPECT_EQ(in.result, -1);
  EXPECT_TRUE(in.objects.empty());
  EXPECT_TRUE(messages.contains("line 5: longer than")) << ::testing::PrintToString(messages.messages());
}

// What read before still reads the same: comments, a byte-order mark, the
// statements the reader passes over, every way of writing a number.
TEST(VeskImportObj, OBJFilesReadTheSameWhateverTheyBeginWith) {
  const std::string triangle = "v 0 0 0\nv 1e-400 1 0\nv +1 .5 -0.\nvt 0 1\nf 1 2 3\n";
  const char* openings[] = {
      "",        "# exported\n",     "\xEF\xBB\xBF# exported with a byte-order mark\n",
      "\n\t\n",  "mtllib box.mtl\n", "o box\n",
      "s off\n", "usemtl red\n",
  };
  for (const char* opening : openings) {
    SceneX scene;
    DiagnosticsCapture quiet;
    const Imported in = importText(scene, opening + triangle);
    ASSERT_EQ(in.result, 0) << opening;
    ASSERT_EQ(in.objects.size(), 1u) << opening;
    EXPECT_EQ(cornerPositions(in.objects[0], 0), (std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 0.5, 0}})) << opening;
  }
  // A byte-order mark before the first vertex leaves the vertex in place.
  SceneX scene;
  const Imported in = importText(scene, "\xEF\xBB\xBF" + triangle);
  ASSERT_EQ(in.objects.size(), 1u);
  EXPECT_EQ(in.objects[0]->getMesh().vertexCount(), 3);
}
