#include "app/styles/TorvaStyleLibrary.h"

#include <cstring>
#include <new>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskApi.h"
#include "app/styles/TorvaSwatches.h"
#include "core/AFileIO.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "scene/SceneMember.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace styles {

int WriteLibrary(const CommandEnabler& manager, SceneX* scene, AFile& file) {
  AFileIO io(scene, false);
  if (io.setOutput(&file) != 0) return -1;
  // The scene block of a library is everything the library scene holds,
  // used by an object or not.
  bool unused = false;
  ValueSaver<bool> everyMember(scene ? scene->saveAll : unused, true);
  const int status = manager.saveState(io);
  // A write that did not reach the file fails the save.
  const int closed = io.closeOutput();
  return status != 0 ? status : closed;
}

namespace {

// Whether the swatch has anything to write: its member, or a lighting
// style's lights.
bool HasRecord(const TorvaStyle& swatch) {
  if (const auto* lighting = dynamic_cast<const TorvaLightingStyle*>(&swatch)) return lighting->GetLightSceneX();
  return swatch.GetMember();
}

}  // namespace

int WriteSwatchBlock(CommandIO& io, const TorvaStyle& swatch, SwatchBlock what) {
  // A block without its record would name nothing when read back.
  if (!HasRecord(swatch)) return 0;
  io.writeLine("begin %s\n", swatch.className());
  io.stackPush(&swatch);
  int status = 0;
  if (what == SwatchBlock::kWholeRecord) {
    status = swatch.saveState(io);
  } else {
    status = swatch.TorvaStyle::saveState(io);
    swatch.saveKindLines(io);
  }
  char shown[CommandEnabler::kDisplayableNameSize];
  SceneMember::displayName(swatch.GetName(), shown);
  io.writeLine("Name \"%s\"\n", shown);
  io.stackPop();
  io.writeLine("end %s\n", swatch.className());
  return status;
}

int ReadLibrary(CommandEnabler& manager, SceneX* scene, AFile& file) {
  AFileIO io(scene, false);
  if (io.setInput(&file) != 0) return -1;
  const int depth = io.stackDepth();
  io.stackPush(&manager);
  int status = 0;
  while (status == 0 && io.stackDepth() > depth && io.hasInput()) status = io.processCommand();
  // A block cut short leaves its swatch on the stack; the stream goes now.
  while (io.stackDepth() > depth) io.stackPop();
  return status == -3 ? 0 : status;
}

int BeginLibraryBlock(CommandIO& io, const LibraryBlockKinds& kinds) {
  char kind[CommandIO::kTokenSize];
  if (io.getToken(kind, sizeof kind) != 0 || !kinds.libraryScene) return -1;
  if (kinds.acceptsScene && std::strcmp(kind, "SceneX") == 0) {
    SceneX* read = nullptr;
    if (auto* file = dynamic_cast<AFileIO*>(&io))
      read = VeskSceneRead(*file, kinds.libraryScene);
    else
      read = VeskSceneRead(io, kinds.libraryScene, "");
    return read ? 0 : -1;
  }
  if (!kinds.swatchClass || !kinds.newSwatch || std::strcmp(kind, kinds.swatchClass) != 0) return -1;
  TorvaStyle* swatch = kinds.newSwatch(kinds.libraryScene);
  if (!swatch) throw Failure::allocation("swatch");
  if (kinds.made) kinds.made->add(swatch);
  io.stackPush(swatch);
  return 0;
}

int AskNameConflict(const char* message) {
  const TorvaApp* app = GetApp();
  const bool quiet = !app || app->IsQuiet() || (app->GetSceneManager() && app->GetSceneManager()->IsQuiet());
  if (quiet) {
    Diagnostics::report("%s", message ? message : "");
    return kIgnoreNew;
  }
  switch (qrAlert::ShowAlert(nullptr, message ? message : "", "Replace old", "Rename new", "Ignore new",
                             qrAlert::eAlertStop)) {
    case qrAlert::eAlertButton1: return kReplaceOld;
    case qrAlert::eAlertButton2: return kRenameNew;
    default: return kIgnoreNew;
  }
}

}  // namespace styles
