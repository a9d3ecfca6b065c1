// Both writers leave objects without polygons out instead of stopping, and
// an export that has nothing to write fails without touching the file that
// was there or leaving a half-written one beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Diagnostics.h"
#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

namespace {

// The names of the folder's entries that begin with the prefix.
std::vector<std::string> entriesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(HALVOREN_TEST_TMP)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace

TEST(ModelExportSafety, ObjectsWithoutPolygonsAreLeftOutAndTheRestIsWritten) {
  for (const ModelFormat& format : kModelFormats) {
    SCOPED_TRACE(format.name);
    SceneX scene;
    auto* empty = new ObjectP(&scene, "empty");
    ObjectP* box = texturedObject(scene, "box");
    qrArrayClass<Object*> objects;
    objects.add(empty);
    objects.add(box);
    const std::string path = scratchPath(std::string("partial.") + format.name);
    AFileSpec spec(path.c_str(), 0, 0);
    DiagnosticsCapture capture;
    ASSERT_EQ(format.write(spec, objects), 0);
    EXPECT_TRUE(capture.contains("\"empty\" has no polygons"));

    SceneX back;
    qrArrayClass<SceneMember*> created;
    ASSERT_EQ(format.read(spec, back, created), 0);
    EXPECT_EQ(created.count, 2);  // the two sections of the box
  }
}

TEST(ModelExportSafety, NothingToWriteFailsAndKeepsTheOldFile) {
  for (const ModelFormat& format : kModelFormats) {
    SCOPED_TRACE(format.name);
    SceneX scene;
    auto* empty = new ObjectP(&scene, "empty");
    qrArrayClass<Object*> objects;
    objects.add(empty);
    const std::string name = std::string("kept.") + format.name;
    const std::string path = scratchPath(name);
    writeBytes(path, "the old file");
    AFileSpec spec(path.c_str(), 0, 0);
    DiagnosticsCapture capture;
    EXPECT_EQ(format.write(spec, objects), -1);
    EXPECT_EQ(fileBytes(path), "the old file");
    EXPECT_EQ(entriesStartingWith(name), std::vector<std::string>{name});
  }
}
