// Object files: the export narrows a copy of the scene to the chosen
// objects and writes its member blocks; the import reads a file into a
// scene of its own and transfers that whole into the current scene, so that
// a file that cannot be read leaves the current scene untouched.
#include "app/api/VeskObjectFiles.h"

#include <cstdio>
#include <memory>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskBottomsUp.h"
#include "core/AFile.h"
#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "core/WaitCursor.h"
#include "geometry/GeometryInterface.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

namespace {

constexpr long kObjectFileBuffer = TorvaSceneManager::kFileBufferSize;

// Text travels whole: the characters listed make way for every character
// object of their blocks, in the scene's order.
void widenToWholeTextBlocks(qrArrayClass<Object*>& objects) {
  qrArrayClass<TextBlock*> blocks;
  for (int i = objects.count - 1; i >= 0; --i) {
    TextBlock* block = TextBlock::BlockOf(objects.data[i]);
    if (!block) continue;
    objects.del(i, 1, false);
    bool noted = false;
    for (int k = 0; k < blocks.count && !noted; ++k) noted = blocks.data[k] == block;
    if (!noted) blocks.add(block);
  }
  for (int i = 0; i < blocks.count; ++i) blocks.data[i]->CollectAllObjects(objects);
}

// Reads the file's member blocks into the scene; answers 0 at the end of
// the input (also inside a block that never ends), else the status of the
// first line that failed.
int readMembers(AFileIO& io, SceneX& into) {
  WaitCursor busy(true);
  io.stackPush(&into);
  int status = 0;
  for (long step = 0; io.stackDepth() > 0 && io.hasInput(); ++step) {
    if (step % 10 == 0) busy.SpinCursor(0);
    status = io.processCommand();
    if (io.errorMsg[0]) VeskReadAlert(io.errorMsg);
    if (status == -3) return 0;
    if (status != 0) {
      // Every failure is reported, also one that left no message.
      if (!io.errorMsg[0]) {
        char text[96];
        std::snprintf(text, sizeof text, "Object file error at byte %d.", io.curPos());
        VeskReadAlert(text);
      }
      return status;
    }
  }
  return 0;
}

// The hard-shading angle an imported object keeps: its mesh's own normals
// (-1) when it brings some, else the default angle.
void applyHardShading(Object* object) {
  GeometryInterface* mesh = object->geometry(0, nullptr);
  const bool hasNormals = mesh && mesh->normalCount() > 0;
  object->setHardShadingAngle(hasNormals ? -1 : Object::getDefaultHardShadingAngle(), true);
}

}  // namespace

int VeskExportTorvaObjects(AFileSpec& file, qrArrayClass<Object*> objects, int) {
  WaitCursor busy(true);
  AFile out(&file);
  if (out.openFileWrite(FourCC("QRO "), FourCC("HVN1"), kObjectFileBuffer) != 0) return -1;
  auto* source = objects.count > 0 && objects.data[0] ? dynamic_cast<SceneX*>(objects.data[0]->scene()) : nullptr;
  if (!source) return out.closeFile() == 0 ? 0 : -1;

  widenToWholeTextBlocks(objects);
  // A copy of the scene under the same names, so that the file names
  // everything as the scene does.
  auto copy = std::make_unique<SceneX>("export", source);
  copy->prepareForExport(objects);

  int status = 0;
  {
    AFileIO io(copy.get(), false);
    io.setOutput(&out);
    status = copy->saveStateForObjectExport(io);
    if (io.closeOutput() != 0 && status == 0) status = -1;
  }
  // The old file stays unless every byte of the new one was kept.
  if (status != 0)
    out.abandonFile();
  else if (out.closeFile() != 0)
    status = -1;
  return status;
}

int VeskImportTorvaObjects(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& members) {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  if (!scene) return -1;
  auto incoming = std::make_unique<SceneX>();
  AFile in(&file);
  if (in.openFileRead(kObjectFileBuffer) != 0) return -1;
  int status = 0;
  {
    AFileIO io(incoming.get(), false);
    io.setInput(&in);
    status = readMembers(io, *incoming);
  }
  in.closeFile();
  if (status != 0) return status;
  // The objects' parents were nodes of the exporting scene: those missing
  // leave the objects at the root, and the objects are placed anew below.
  incoming->resolvePendingParents(nullptr);

  bool located = false;
  {
    const ImageSearchBeside beside(&file);
    VeskCheckImageMaps(incoming.get(), QueryImageLocation, &located, true, nullptr);
  }

  const int first = scene->objectCount();
  VeskApiBottomsUp(scene, incoming.get(), CopyCallback, nullptr, false);
  for (int i = first; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (!object) continue;
    members.add(object);
    if (parent && object->parent() != parent) object->setParent(parent->getNameTag());
    applyHardShading(object);
  }
  incoming.reset();
  app->objectManager.RecalcTextBlocks();
  app->objectManager.UpdateTextBlockObjects(true);
  return 0;
}
