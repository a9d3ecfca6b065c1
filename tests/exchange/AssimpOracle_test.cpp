// Our 3DS and OBJ files against an independent reader (assimp's command-line
// tool): what we write it reads with the same vertex and face counts, and
// what it writes we read with the same counts. Its counts are taken after
// its own triangulation and joining of identical vertices, so the models
// here give every vertex one texture vertex and one normal.
#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "exchange/Vesk3DS.h"
#include "exchange/VeskExportObj.h"
#include "exchange/VeskImportObj.h"
#include "tests/exchange/ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

enum class Format { k3DS, kOBJ };

struct FormatCase {
  Format format;
  const char* extension;
};

const FormatCase kFormats[] = {{Format::k3DS, "3ds"}, {Format::kOBJ, "obj"}};

int writeModel(Format format, const std::string& path, const std::vector<ObjectP*>& list) {
  qrArrayClass<Object*> objects;
  for (ObjectP* o : list) objects.add(o);
  AFileSpec spec(path.c_str(), 0, 0);
  return format == Format::k3DS ? VeskWrite3DS(spec, objects, 0, false, 1)
                                : VeskExportObj(spec, objects, 1, false, "\n");
}

// Our reader's counts: every created object's vertices and faces.
AssimpCounts readModel(Format format, const std::string& path) {
  SceneX scene;
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  float angle = 30;
  DiagnosticsCapture quiet;
  const int result = format == Format::k3DS ? VeskImport3DS(spec, scene.DAGRoot(), created, &angle)
                                            : VeskImportObj(spec, scene.DAGRoot(), created);
  AssimpCounts counts;
  if (result != 0) return counts;
  counts.vertices = counts.faces = 0;
  for (ObjectP* o : objects(created)) {
    counts.vertices += o->getMesh().vertexCount();
    counts.faces += o->getMesh().elementCount();
  }
  return counts;
}

// Two objects, one of them in two material slots.
std::vector<ObjectP*> model(SceneX& scene) {
  ObjDB a, b;
  grid(a, 12, true);
  grid(b, 5, false);
  material(scene, "mat0", Color(1, 0, 0), 0.5, 0);
  material(scene, "mat1", Color(0, 1, 0), 0.5, 0);
  ObjectP* first = meshObject(scene, "first", a);
  first->setMtlListName(0, "mat0", true);
  first->setMtlListName(1, "mat1", true);
  ObjectP* second = meshObject(scene, "second", b);
  second->setMtlListName(0, "mat1", true);
  return {first, second};
}

}  // namespace

TEST(AssimpOracle, ReadsWhatWeWriteWithTheSameCounts) {
  if (!haveAssimp()) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  for (const FormatCase& f : kFormats) {
    SceneX scene;
    const std::string path = scratch(std::string("oracle_ours.") + f.extension);
    ASSERT_EQ(writeModel(f.format, path, model(scene)), 0) << f.extension;
    const AssimpCounts ours = readModel(f.format, path);
    const AssimpCounts theirs = assimpInfo(path);
    EXPECT_EQ(ours.faces, 2 * 11 * 11 + 2 * 4 * 4) << f.extension;
    EXPECT_EQ(theirs.faces, ours.faces) << f.extension;
    EXPECT_EQ(theirs.vertices, ours.vertices) << f.extension;
  }
}

TEST(AssimpOracle, WeReadWhatItWritesWithTheSameCounts) {
  if (!haveAssimp()) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  for (const FormatCase& f : kFormats) {
    SceneX scene;
    // Our OBJ file as its source; the file it writes is the one under test.
    const std::string source = scratch(std::string("oracle_source_") + f.extension + ".obj");
    ASSERT_EQ(writeModel(Format::kOBJ, source, model(scene)), 0);
    const std::string path = scratch(std::string("oracle_theirs.") + f.extension);
    ASSERT_TRUE(assimpExport(source, path)) << f.extension;
    const AssimpCounts theirs = assimpInfo(path);
    const AssimpCounts ours = readModel(f.format, path);
    EXPECT_GT(theirs.faces, 0) << f.extension;
    EXPECT_EQ(ours.faces, theirs.faces) << f.extension;
    EXPECT_EQ(ours.vertices, theirs.vertices) << f.extension;
  }
}
