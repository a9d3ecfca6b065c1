/*
 * Exercises how TorvaObjectManager exports, imports, replaces and reloads models by writing small
 * files, running the manager on them and checking the scene that results. The import and export
 * choices are static members, so a test sets them before the call and the fixture's TearDown puts
 * them back. Calls that open a dialog need interactive() and an answer queued beforehand, while
 * the fixture's load() names the file, format and target scene directly. Results are judged by
 * world bounds, mesh element counts, return codes, the selection and the number of undo steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/objects/TorvaObjectManager.h"
#include "core/Bounds3.h"
#include "core/Diagnostics.h"
#include "scene/ObjectX.h"
#include "tests/app/ObjectManagerFilesTestSupport.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/PrimitiveTestSupport.h"

namespace apptest {
namespace {

// A square in the x-y plane, 10 wide, with its corner at (100, 0, 0); and
// the same file with a second face.
const char* const kSquare = "g part\nv 100 0 0\nv 110 0 0\nv 110 10 0\nv 100 10 0\nf 1 2 3 4\n";
// The second face uses vertices 1, 2, 6 and 5, so it stands on the square's edge at y = 0. Both
// texts name the group "part", which lets a reload find the same object in either; the mesh
// element count, 1 or 2, tells which text was read.
const char* const kTwoFaces =
    "g part\nv 100 0 0\nv 110 0 0\nv 110 10 0\nv 100 10 0\nv 100 0 10\nv 110 0 10\nf 1 2 3 4\nf 1 2 6 5\n";

// The import and export choices of the process, put back after each test.
class ModelTest : public ObjectCreationTest {
 protected:
  // These are statics, so a value left by one test would reach the next one in the process. The
  // tests rely on the values set here, for example an import scale of 1 and centring switched on.
  void TearDown() override {
    TorvaObjectManager::gExportType = 8;
    TorvaObjectManager::gExportObjects = 0;
    TorvaObjectManager::gExportQuality = 0;
    TorvaObjectManager::gBakeTransforms = true;
    TorvaObjectManager::gScale = 1.0f;
    TorvaObjectManager::outType = 7;
    TorvaObjectManager::outScale = 1.0f;
    TorvaObjectManager::outMoveToCenter = true;
    ObjectCreationTest::TearDown();
  }

  // The world bounds of every object of the list.
  static Bounds3 boundsOf(const qrArrayClass<SceneMember*>& members) {
    // Members that are no DAGNode are passed over, so a list that also holds other scene members
    // can be measured.
    Bounds3 box;
    for (int i = 0; i < members.count; ++i)
      if (auto* node = dynamic_cast<DAGNode*>(members[i])) {
        const Bounds3 own = node->worldBounds();
        // Null bounds enclose nothing, so their corners must not be merged into the box.
        if (own.isNull()) continue;
        box.expand(own.minCorner());
        box.expand(own.maxCorner());
      }
    return box;
  }
  static qrArrayClass<SceneMember*> objectsOf(SceneX& s) {
    qrArrayClass<SceneMember*> list;
    for (int i = 0; i < s.objectCount(); ++i) list.add(s.object(i));
    return list;
  }
  // Reads a file under the root of the given scene without a dialog; made receives the new objects
  // and name the format's label. The longest label the tests expect, "Unknown", takes 7 characters
  // and a terminator, so the buffer needs at least 8 bytes.
  int load(int format, const std::string& path, SceneX& into, qrArrayClass<SceneMember*>& made, char* name) {
    AFileSpec file = spec(path);
    return manager().LoadImportedObjectFile(format, name, file, into.DAGRoot(), made);
  }
  // Counts over all objects of the scene, and gives null when the one at i is not an ObjectP.
  ObjectP* imported(int i) { return dynamic_cast<ObjectP*>(scene.object(i)); }
  Vector3 rootScale() { return scene.DAGRoot()->localTransform().scale(); }
};

// A round trip for formats 1 to 6: the box is written at scale 2, read into another scene and
// measured. The expected size comes from the bounds of the original, not from the 10 passed to the
// builder.
TEST_F(ModelTest, EveryFormatExportsAtTheExportScaleAndImportsThroughTheDispatch) {
  builtPrimitive(scene, "box", ObjectP::kCube, 10);
  const Bounds3 original = boundsOf(objectsOf(scene));
  interactive();
  struct Case {
    int format;
    const char* name;
    const char* file;
  } cases[] = {{1, "FACT", "out.fact"}, {2, "C4D", "out.c4d"}, {3, "OBJ", "out.obj"},
               {4, "DXF", "out.dxf"},   {5, "LWO", "out.lwo"}, {6, "3DS", "out.3ds"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TorvaObjectManager::gExportType = c.format;
    TorvaObjectManager::gScale = 2.0f;
    const std::string path = folder + "/" + c.file;
    // The answer has to be queued first, because the dialog opens and is answered inside
    // ExportObjectFile.
    answerDialog(path);
    DiagnosticsCapture quiet;
    ASSERT_EQ(manager().ExportObjectFile(), 0);
    EXPECT_EQ(rootScale(), Vector3(1, 1, 1)) << "the root's scale comes back";

    // A new scene for each format keeps the box and the earlier imports out of the names and the
    // bounds.
    SceneX read("read");
    qrArrayClass<SceneMember*> made;
    char name[8] = "x";
    // gScale is still 2 here. The size checks expect twice the original and not four times, so
    // they also show that loading does not apply the export scale.
    ASSERT_EQ(load(c.format, path, read, made, name), 0);
    EXPECT_STREQ(name, c.name);
    ASSERT_GT(made.count, 0);
    const Bounds3 box = boundsOf(made);
    const Vector3 size = box.maxCorner() - box.minCorner();
    const Vector3 before = original.maxCorner() - original.minCorner();
    EXPECT_NEAR(size.x, 2 * before.x, 1e-3);
    EXPECT_NEAR(size.y, 2 * before.y, 1e-3);
    EXPECT_NEAR(size.z, 2 * before.z, 1e-3);
    for (int i = 0; i < made.count; ++i) {
      auto* object = dynamic_cast<ObjectP*>(made[i]);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->getFileType(), c.format);
    }
  }
}

// A name given without an extension gets the format's own; a name with one
// is kept as the user gave it.
TEST_F(ModelTest, AnExportNamedWithoutAnExtensionGetsTheFormats) {
  builtPrimitive(scene, "box", ObjectP::kCube, 10);
  interactive();
  // The leading dot of ".hidden" does not count as an extension, so ".3ds" is added, while the
  // ".v2" of "model.v2" does count and stays. "mine.OBJ" keeps its capitals.
  struct Case {
    int format;
    const char* named;
    const char* written;
  } cases[] = {
      {0, "plain", "plain.qro"},     {1, "plain", "plain.fact"},  {2, "plain", "plain.c4d"},
      {3, "plain", "plain.obj"},     {4, "plain", "plain.dxf"},   {5, "plain", "plain.lwo"},
      {6, "plain", "plain.3ds"},     {3, "mine.OBJ", "mine.OBJ"}, {3, "model.v2", "model.v2"},
      {6, ".hidden", ".hidden.3ds"},
  };
  for (const Case& c : cases) {
    // Format and name together make the folder unique, such as "export3plain" and
    // "export3mine.OBJ", so each listing below holds the output of one case.
    const std::string where = folder + "/export" + std::to_string(c.format) + c.named;
    std::filesystem::create_directories(where);
    TorvaObjectManager::gExportType = c.format;
    answerDialog(where + "/" + c.named);
    DiagnosticsCapture quiet;
    ASSERT_EQ(manager().ExportObjectFile(), 0) << c.named;
    // Comparing the whole listing, and not just looking for the expected name, also catches a
    // second file left beside it.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(where))
      files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{c.written}) << c.format << " " << c.named;
  }
}

// An extended name that is taken already is not replaced unasked: the model
// goes to the name the save dialog confirmed.
TEST_F(ModelTest, AnExportNeverReplacesTheExtendedNameUnasked) {
  builtPrimitive(scene, "box", ObjectP::kCube, 10);
  interactive();
  const std::string where = folder + "/taken";
  std::filesystem::create_directories(where);
  {
    // The inner block closes the stream, so the line is on disk before the export looks at the
    // folder.
    std::ofstream keep(where + "/plain.obj");
    keep << "# kept\n";
  }
  TorvaObjectManager::gExportType = 3;
  answerDialog(where + "/plain");
  DiagnosticsCapture quiet;
  ASSERT_EQ(manager().ExportObjectFile(), 0);
  std::ifstream kept(where + "/plain.obj");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "# kept");
  EXPECT_TRUE(std::filesystem::exists(where + "/plain"));
}

// The own object files carry objects as they are: the export scale is not
// theirs, and an import comes back under a free name.
TEST_F(ModelTest, TheOwnObjectFilesGoThroughFormatZero) {
  builtPrimitive(scene, "box", ObjectP::kCube, 10);
  interactive();
  TorvaObjectManager::gExportType = 0;
  const std::string path = folder + "/box.qro";
  answerDialog(path);
  ASSERT_EQ(manager().ExportObjectFile(), 0);
  ASSERT_TRUE(std::filesystem::exists(path));

  qrArrayClass<SceneMember*> made;
  char name[8] = "x";
  // Loading into the scene that still holds "box" forces the name clash, so the new object must
  // end up with another name.
  ASSERT_EQ(load(0, path, scene, made, name), 0);
  EXPECT_STREQ(name, "QRO");
  ASSERT_EQ(made.count, 1);
  EXPECT_EQ(scene.objectCount(), 2);
  EXPECT_STRNE(made[0]->name(), "box");
}

TEST_F(ModelTest, AnUnknownFormatReadsNothing) {
  qrArrayClass<SceneMember*> made;
  char name[8] = "x";
  // The file is a readable OBJ, so the refusal comes from the format number 9 alone. The label is
  // still filled in on failure.
  EXPECT_EQ(load(9, write("part.obj", kSquare), scene, made, name), -1);
  EXPECT_STREQ(name, "Unknown");
  EXPECT_EQ(made.count, 0);
  EXPECT_EQ(scene.objectCount(), 0);
}

// The root's scale comes back whatever way the export ends.
TEST_F(ModelTest, TheExportScaleIsPutBackOnEveryPathOut) {
  builtPrimitive(scene, "box", ObjectP::kCube, 10);
  interactive();
  // The scale must differ from 1 here, or a root left scaled would look the same as one put back.
  TorvaObjectManager::gScale = 3.0f;
  TorvaObjectManager::gExportType = 3;

  TorvaObjectManager::gExportObjects = 1;  // the selection, which is empty
  answerDialog(folder + "/none.obj");
  EXPECT_EQ(manager().ExportObjectFile(), 203);
  EXPECT_EQ(rootScale(), Vector3(1, 1, 1));

  TorvaObjectManager::gExportObjects = 0;
  // A folder stands where the file would go: the writer fails.
  std::filesystem::create_directories(folder + "/taken.obj");
  answerDialog(folder + "/taken.obj");
  DiagnosticsCapture quiet;
  EXPECT_NE(manager().ExportObjectFile(), 0);
  EXPECT_EQ(rootScale(), Vector3(1, 1, 1));

  // Cancelling returns 0 like a finished export, so the result alone does not tell a caller that a
  // file was written.
  answerDialog(folder + "/cancelled.obj", true);
  EXPECT_EQ(manager().ExportObjectFile(), 0);
  EXPECT_EQ(rootScale(), Vector3(1, 1, 1));
}

TEST_F(ModelTest, AnInteractiveImportSelectsCentresAndRecordsOneStep) {
  const std::string path = write("part.obj", kSquare);
  answerDialog(path);
  EXPECT_EQ(manager().ImportObjectFile(nullptr, nullptr, nullptr), 209) << "quiet use asks nobody";
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 1u);
  // The quiet call left its answer in the queue; it is dropped so that the interactive import
  // meets only its own.
  platform::clearFileDialogAnswers();

  interactive();
  TorvaObjectManager::outType = 3;
  CountingOptionsWindow window;
  app.optionsWindow = &window;
  answerDialog(path);
  AFileSpec chosen;
  int format = -1;
  // Taken before the import, so that the materials and track it adds can be told from members that
  // were already there.
  const std::set<std::string> before = otherMemberNames(scene);
  ASSERT_EQ(manager().ImportObjectFile(nullptr, &chosen, &format), 0);
  // The window is a local of this test, so the app must not keep its address afterwards.
  app.optionsWindow = nullptr;
  EXPECT_EQ(format, 3);
  EXPECT_EQ(chosen.path(), path);
  ASSERT_EQ(scene.objectCount(), 1);
  EXPECT_EQ(selectionNames(scene), objectNames(scene));
  EXPECT_EQ(imported(0)->getFileType(), 3);
  EXPECT_EQ(window.reloads, 1);
  EXPECT_EQ(window.redraws, 1);
  // The square spans x 100 to 110 and y 0 to 10. Centring moves its middle, (105, 5), to the
  // origin, which leaves x from -5 to 5.
  const Bounds3 box = boundsOf(objectsOf(scene));
  EXPECT_NEAR((box.minX + box.maxX) / 2, 0, 1e-6);
  EXPECT_NEAR((box.minY + box.maxY) / 2, 0, 1e-6);

  EXPECT_EQ(undoSteps(), 1);
  int gained = 0;
  EXPECT_EQ(gainedButNotInStep(scene, before, &gained), "") << "the model's materials and track go with the step";
  // Without this the check above would also pass if the import had added no such members at all.
  EXPECT_GE(gained, 1);
  const std::string names = objectNames(scene);
  VeskUndo(&scene);
  EXPECT_EQ(scene.objectCount(), 0);
  VeskRedo(&scene);
  EXPECT_EQ(objectNames(scene), names);
  // Redo has to bring back the centred position, with minX at -5, and not the 100 that stands in
  // the file.
  EXPECT_NEAR(boundsOf(objectsOf(scene)).minX, box.minX, 1e-6);
}

// The standalone's Object menu names the current scene instead of leaving it
// out: that is the same interactive import, not a quiet load into a scene
// of the caller's own.
TEST_F(ModelTest, NamingTheCurrentSceneIsTheSameInteractiveImport) {
  interactive();
  TorvaObjectManager::outType = 3;
  CountingOptionsWindow window;
  app.optionsWindow = &window;
  answerDialog(write("part.obj", kSquare));
  const std::set<std::string> before = otherMemberNames(scene);
  // The test means something only if the scene it passes is the app's current one.
  ASSERT_EQ(app.GetScene(), &scene);
  ASSERT_EQ(manager().ImportObjectFile(&scene, nullptr, nullptr), 0);
  app.optionsWindow = nullptr;
  ASSERT_EQ(scene.objectCount(), 1);
  EXPECT_EQ(selectionNames(scene), objectNames(scene));
  EXPECT_EQ(imported(0)->getFileType(), 3);
  EXPECT_EQ(window.redraws, 1);
  const Bounds3 box = boundsOf(objectsOf(scene));
  EXPECT_NEAR((box.minX + box.maxX) / 2, 0, 1e-6);
  EXPECT_EQ(undoSteps(), 1);
  int gained = 0;
  EXPECT_EQ(gainedButNotInStep(scene, before, &gained), "") << "the model's track goes with the step";
  EXPECT_GE(gained, 1);
  VeskUndo(&scene);
  EXPECT_EQ(scene.objectCount(), 0);
}

TEST_F(ModelTest, TheImportScaleDoublesEachObjectAndItsDistanceFromTheOrigin) {
  interactive();
  TorvaObjectManager::outType = 3;
  // Centring would put the box around the origin and hide whether the distance was scaled. Without
  // it, x from 100 to 110 becomes 200 to 220 at scale 2.
  TorvaObjectManager::outMoveToCenter = false;
  TorvaObjectManager::outScale = 2.0f;
  answerDialog(write("part.obj", kSquare));
  ASSERT_EQ(manager().ImportObjectFile(nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(scene.objectCount(), 1);
  EXPECT_EQ(imported(0)->localTransform().scale(), Vector3(2, 2, 2));
  const Bounds3 box = boundsOf(objectsOf(scene));
  EXPECT_NEAR(box.minX, 200, 1e-3);
  EXPECT_NEAR(box.maxX, 220, 1e-3);
  EXPECT_EQ(undoSteps(), 1);
  // The scale has to be part of the recorded step: after undo and redo the far edge must be at 220
  // again, not at 110.
  VeskUndo(&scene);
  VeskRedo(&scene);
  ASSERT_EQ(scene.objectCount(), 1);
  EXPECT_NEAR(boundsOf(objectsOf(scene)).maxX, 220, 1e-3);
}

TEST_F(ModelTest, AFileTheReaderRefusesIsReportedWithTheFormatsName) {
  interactive();
  TorvaObjectManager::outType = 1;
  // The literal is split after \x04 because a hex escape takes in all hex digits that follow it,
  // and the 3, D and F of "3DFL" would join it.
  answerDialog(write("broken.fact",
                     "FORM\0\0\0\x04"
                     "3DFL"));
  // The key is sent ahead because the alert opens inside the import call and has to be dismissed
  // there.
  screen.typeKey(platform::HostKey::Return);  // the alert
  DiagnosticsCapture reader;
  EXPECT_NE(manager().ImportObjectFile(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(scene.objectCount(), 0);
  EXPECT_EQ(undoSteps(), 0);
  // The reader's own reason goes to the diagnostics.
  EXPECT_EQ(reader.messages(), std::vector<std::string>{"VeskReadFACT: the file ends inside a chunk header"});
}

TEST_F(ModelTest, ReplacingTheMeshTakesTheFirstImportedObjectOnly) {
  qrArrayClass<SceneMember*> made;
  char name[8];
  ASSERT_EQ(load(3, write("target.obj", kSquare), scene, made, name), 0);
  ObjectP* target = imported(0);
  const std::string targetName = target->name();
  // Moves the target off its loaded place, so that the last check can tell a kept transform from
  // one taken over with the new mesh.
  target->localTransform().setTranslation(Vector3(5, 0, 0));
  SceneX source("source");
  EXPECT_EQ(manager().DoReplaceImportedObject(&source, target), 207);
  // Constructing the object with the scene adds it there. The scene is no longer empty, but an
  // ObjectX is no imported mesh, so the result is 207 again.
  new ObjectX(&source, "extruded");
  EXPECT_EQ(manager().DoReplaceImportedObject(&source, target), 207);

  SceneX models("models");
  ASSERT_EQ(load(3, write("part.obj", kTwoFaces), models, made, name), 0);
  ASSERT_EQ(manager().DoReplaceImportedObject(&models, target), 0);
  EXPECT_EQ(target->getMesh().elementCount(), 2);
  EXPECT_EQ(target->name(), targetName);
  EXPECT_EQ(target->localTransform().translation(), Vector3(5, 0, 0));
}

// The reload finds its object by the source name, here the group "part". The caller passes a scene
// pointer that starts out null; the first reload fills it, later ones read from it, and the caller
// deletes it.
TEST_F(ModelTest, ReloadingReadsTheFileOnceAndIsOneUndoStep) {
  const std::string path = write("part.obj", kSquare);
  qrArrayClass<SceneMember*> made;
  char name[8];
  ASSERT_EQ(load(3, path, scene, made, name), 0);
  ObjectP* object = imported(0);
  ASSERT_NE(object, nullptr);
  object->setFileType(3);
  ASSERT_EQ(object->getMesh().elementCount(), 1);
  write("part.obj", kTwoFaces);

  SceneX* cache = nullptr;
  AFileSpec file = spec(path);
  ASSERT_EQ(manager().ReloadImportedObject(&cache, file, object), 0);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(object->getMesh().elementCount(), 2);
  // The direct load recorded no step, so this one belongs to the reload.
  EXPECT_EQ(undoSteps(), 1);
  // The same file again comes from the cache.
  SceneX* first = cache;
  // The file is back to one face while the cached scene still has two, so a count of 2 after the
  // next reload proves that the disk was not read again.
  write("part.obj", kSquare);
  ASSERT_EQ(manager().ReloadImportedObject(&cache, file, object), 0);
  EXPECT_EQ(cache, first);
  EXPECT_EQ(object->getMesh().elementCount(), 2);

  // Each reload is a step of its own, even the one served from the cache, so it takes two undos to
  // get back to the single face. The object is then looked up again, so the checks do not depend
  // on undo keeping the same instance.
  VeskUndo(&scene);
  VeskUndo(&scene);
  EXPECT_EQ(imported(0)->getMesh().elementCount(), 1);
  VeskRedo(&scene);
  EXPECT_EQ(imported(0)->getMesh().elementCount(), 2);

  // An object whose source name the file no longer has fails.
  imported(0)->setOrigName("gone");
  EXPECT_EQ(manager().ReloadImportedObject(&cache, file, imported(0)), -1);
  delete cache;
}

TEST_F(ModelTest, TheSelectedImportedObjectTakesTheMeshOfAnotherFileAsOneStep) {
  qrArrayClass<SceneMember*> made;
  char name[8];
  ASSERT_EQ(load(3, write("target.obj", kSquare), scene, made, name), 0);
  ObjectP* target = imported(0);
  target->setFileType(3);
  interactive();
  TorvaObjectManager::outType = 3;

  // Two selected objects, or an object that is no imported mesh: no dialog.
  auto* extruded = new ObjectX(&scene, "extruded");
  // select() starts a new selection and selectAdd() extends it. Two objects give 202, and a single
  // one that is no imported mesh gives 204.
  scene.select(target);
  scene.selectAdd(extruded);
  EXPECT_EQ(manager().ReplaceImportedObject(), 202);
  scene.select(extruded);
  EXPECT_EQ(manager().ReplaceImportedObject(), 204);
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);

  scene.select(target);
  // The text of the whole scene is kept, so the comparison after undo covers the file and source
  // name as well as the mesh.
  const std::string before = sceneText(scene);
  const std::string path = write("faces.obj", kTwoFaces);
  answerDialog(path);
  ASSERT_EQ(manager().ReplaceImportedObject(), 0);
  EXPECT_EQ(target->getMesh().elementCount(), 2);
  EXPECT_EQ(target->getFilename().path(), path);
  EXPECT_STREQ(target->getOrigName(), "part");
  EXPECT_EQ(selectionNames(scene), target->name());
  EXPECT_EQ(scene.objectCount(), 2) << "the file's objects do not stay";
  // GetSelectionSourceFile gives the file's name without its folder, unlike getFilename().path()
  // above.
  char source[80];
  ASSERT_TRUE(manager().GetSelectionSourceFile(source));
  EXPECT_STREQ(source, "faces.obj");
  EXPECT_EQ(undoSteps(), 1);
  VeskUndo(&scene);
  EXPECT_EQ(sceneText(scene), before);
}

// No dialog takes part: ReloadObjects reads again from the path that the load stored in the
// object, so rewriting that file is enough to change the mesh.
TEST_F(ModelTest, ReloadingTheSelectionReadsEachImportedObjectsFile) {
  const std::string path = write("part.obj", kSquare);
  qrArrayClass<SceneMember*> made;
  char name[8];
  ASSERT_EQ(load(3, path, scene, made, name), 0);
  imported(0)->setFileType(3);
  scene.select(imported(0));
  write("part.obj", kTwoFaces);
  ASSERT_EQ(manager().ReloadObjects(), 0);
  EXPECT_EQ(imported(0)->getMesh().elementCount(), 2);
  EXPECT_EQ(undoSteps(), 1);

  // A file that lost the object fails the reload.
  write("part.obj", "g other\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
  // The new file only has the group "other", so "part" is not found. The failed reload must leave
  // the two faces in place and add no undo step.
  EXPECT_EQ(manager().ReloadObjects(), -1);
  EXPECT_EQ(imported(0)->getMesh().elementCount(), 2);
  EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ModelTest, WithoutASelectionNothingIsReplacedReloadedOrNamed) {
  interactive();
  // Starts with old text to show that the buffer is emptied even when the call returns false.
  char name[80] = "stale";
  EXPECT_FALSE(manager().GetSelectionSourceFile(name));
  EXPECT_STREQ(name, "");
  EXPECT_EQ(manager().ReplaceImportedObject(), 203);
  EXPECT_EQ(manager().ReloadObjects(), 203);
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
}

}  // namespace
}  // namespace apptest
