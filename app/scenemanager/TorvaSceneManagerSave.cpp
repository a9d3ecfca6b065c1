// Merging another project into the scene, saving projects and the
// preferences, and the scene stream in a memory block.
#include <cstdio>
#include <cstring>
#include <memory>

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/scenemanager/TorvaSceneStash.h"
#include "app/scenemanager/TorvaSceneStreamRead.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "core/AFile.h"
#include "core/AFileIO.h"
#include "core/CString.h"
#include "core/MemCmdIO.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "platform/hostapi/PF_InData.h"
#include "platform/memory/MemoryManager.h"
#include "scene/SceneX.h"
#include "scene/SkipBlock.h"
#include "ui/toolkit/qrFileKinds.h"
#include "ui/toolkit/qrFileSpec.h"

namespace {

AnimTrack* cameraTrackOf(SceneX* scene) {
  auto* track = scene ? dynamic_cast<AnimTrack*>(scene->animTrack(0)) : nullptr;
  return track && track->trackType == AnimTrack::kCameraTrack ? track : nullptr;
}

// Reads a project's scene block into `incoming` and passes over everything
// else (settings lines, named views, swatches): a merge takes members only.
// Answers the status of the last block or line; the end-of-stream token
// ends the read.
int readMergedScene(AFileIO& io, SceneX& incoming, const TorvaSceneManager& manager) {
  WaitCursor busy(true);
  char token[CommandIO::kTokenSize];
  int status = 0;
  for (long step = 0; io.hasInput(); ++step) {
    if (step % 10 == 0) busy.SpinCursor(0);
    const int got = io.getToken(token, sizeof token);
    if (got == -3) break;
    if (got != 0) {
      status = -1;
      continue;
    }
    if (io.lastTokenQuoted()) continue;
    if (std::strcmp(token, "**EndOfStream**") == 0) break;
    if (std::strcmp(token, "Version") == 0) {
      // File names in the scene are read by the platform that wrote them.
      if (io.getToken(token, sizeof token) == 0) CommandIO::filePlatform = std::strstr(token, "WIN32") ? 0 : 1;
      continue;
    }
    if (std::strcmp(token, "begin") != 0) continue;
    if (io.getToken(token, sizeof token) != 0) {
      status = -1;
      continue;
    }
    if (std::strcmp(token, "SceneX") != 0) {
      skipBlock(io, token);
      continue;
    }
    qrArrayClass<CString> messages;
    status = incoming.readBlock(io, &messages) == 0 ? 0 : -1;
    if (messages.count > 0) {
      char text[256];
      manager.Alert(messages.data[0].dump(text, sizeof text), "OK", nullptr, nullptr, 1, "");
    }
  }
  return status;
}

// The size of a memory block as its owner counts it: the host's when the
// host serves the blocks, else the system's.
int blockSize(char** block) {
  PF_UtilCallbacks* host = in_data ? in_data->utils : nullptr;
  if (host && host->host_get_handle_size) return static_cast<int>(host->host_get_handle_size(block));
  return static_cast<int>(GetHandleSize(block));
}

// A block with no room past the offset cannot grow while it is written
// (the writers would throw): it is given some first.
bool makeRoom(char** block, int offset) {
  constexpr int kFirstRoom = 65536;
  if (!block || offset < 0 || blockSize(block) - offset >= kFirstRoom / 16) return block != nullptr;
  PF_UtilCallbacks* host = in_data ? in_data->utils : nullptr;
  if (host && host->host_resize_handle)
    return host->host_resize_handle(static_cast<A_HandleSize>(offset + kFirstRoom), &block) == PF_Err_NONE;
  SetHandleSize(block, static_cast<uint64_t>(offset + kFirstRoom));
  return MemError() == noErr;
}

// Clears the saved flags of objects, tracks and text blocks for the scope:
// a stream written so carries the settings and none of those members.
class WithoutObjects {
 public:
  WithoutObjects(SceneX* s, bool active) : scene(active ? s : nullptr) { set(false); }
  ~WithoutObjects() { set(true); }
  WithoutObjects(const WithoutObjects&) = delete;
  WithoutObjects& operator=(const WithoutObjects&) = delete;

 private:
  void set(bool on) {
    if (!scene) return;
    scene->setObjectSavedFlags(on);
    scene->setTrackSavedFlags(on);
    scene->setTextSavedFlags(on);
  }
  SceneX* scene;
};

}  // namespace

int TorvaSceneManager::MergeSceneFromFile(AFile& file, bool cameras, bool objects) {
  if (!scene) return -1;
  TorvaApp* app = GetApp();
  auto incoming = std::make_unique<SceneX>();
  int status = 0;
  {
    AFileIO io(incoming.get(), false);
    io.setInput(&file);
    status = readMergedScene(io, *incoming, *this);
  }
  file.closeFile();
  CommandIO::filePlatform = 1;
  VeskMakeTrackAndTextNamesUnique(incoming.get(), scene);
  if (auto* timing = dynamic_cast<AnimGlobals*>(incoming->getAnimGlobals())) timing->setAreValuesSet(false);

  if (cameras) {
    if (AnimTrack* old = cameraTrackOf(scene); old && app) app->trackManager.DeleteTrack(old, true, false);
    for (int i = 0; i < incoming->cameraCount(); ++i) VeskPutMember(scene, incoming->camera(i), ePutAssign, nullptr);
    if (AnimTrack* track = cameraTrackOf(incoming.get()); track && app) {
      qrArrayClass<SceneMember*> firstCamera;
      if (scene->camera(0)) firstCamera.add(scene->camera(0));
      app->trackManager.AddTrack("Camera Track", firstCamera, AnimTrack::kCameraTrack, true, true, false, false);
      if (AnimTrack* made = cameraTrackOf(scene)) *made = *track;
    }
  } else if (objects) {
    if (AnimTrack* track = cameraTrackOf(incoming.get())) incoming->deleteMember(track);
  }

  if (objects) {
    AnimTrack* incomingCameraTrack = cameraTrackOf(incoming.get());
    for (int i = 0; i < incoming->textBlockCount(); ++i)
      VeskPutMember(scene, incoming->textBlock(i), ePutRenamed, nullptr);
    for (int i = 0; i < incoming->objectCount(); ++i) VeskPutMember(scene, incoming->object(i), ePutRenamed, nullptr);
    for (int i = 0; i < incoming->animTrackCount(); ++i)
      if (incoming->animTrack(i) != incomingCameraTrack)
        VeskPutMember(scene, incoming->animTrack(i), ePutRenamed, nullptr);
  }

  incoming.reset();
  {
    const ImageSearchBeside beside(file.getLocation());
    VeskCheckImageMaps(scene, QueryImageLocation, nullptr, true, nullptr);
  }
  if (app) {
    app->trackManager.SceneInit(false);
    app->objectManager.RecalcTextBlocks();
    app->objectManager.UpdateTextBlockObjects(true);
    app->trackManager.CreateTracksForOrphanObjects();
    if (app->optionsWindow && app->optionsWindow->HasAnimWindow())
      app->optionsWindow->AnimWindowSetFrame(app->trackManager.GetCurrFrame(), false);
  }
  return status;
}

bool TorvaSceneManager::MergeScene(qrFileSpec& spec) {
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eProject, qrFileSpec::ePlastiquorProject,
                                    static_cast<qrFileSpec::eFileTypes>(25)};
  char prompt[] = "Select Kinemastral Scene file";
  if (!spec.ChooseFileOpen(3, kinds, prompt, nullptr, nullptr)) return false;
  AFileSpec location(spec.GetSystemFSpec());
  AFile file(&location);
  if (file.openFileRead(kFileBufferSize) != 0) return false;
  const long answer =
      Alert("Would you like to import the Camera data, Object data, or both?", "Both", "Objects", "Camera", 4, "");
  const int status = MergeSceneFromFile(file, answer == 1 || answer == 3, answer == 1 || answer == 2);
  file.closeFile();
  return status == 0;
}

int TorvaSceneManager::SaveSceneToFile(AFile& file) {
  if (!scene) {
    file.abandonFile();
    return -1;
  }
  VeskUndoClear(scene);
  scene->deleteUnusedMembers(1);
  SaveStateInfo();
  scene->determineUsedMembers(scene->prefsScene ? 0 : 1);

  int status = 0;
  {
    AFileIO io(this, false);
    io.setOutput(&file);
    status = saveState(io);
    if (io.closeOutput() != 0 && status == 0) status = -1;
  }
  // The old file stays unless every byte of the new one was kept.
  if (status != 0)
    file.abandonFile();
  else if (file.closeFile() != 0)
    status = -1;

  AFileSpec* location = file.getLocation();
  char name[AFileSpec::kNameSize];
  if (location) location->getFileName(name, AFileSpec::kNameSize - 1);
  if (status == 0 && location && std::strcmp(name, kStartupFileName) != 0 && std::strcmp(name, kPrefsFileName) != 0)
    if (TorvaApp* app = GetApp()) app->prefs.NewRecentProject(location);
  return status;
}

void TorvaSceneManager::reportSaveFailure(const AFileSpec& location) const {
  // The user goes on believing the scene is safe unless told otherwise.
  char name[256];
  location.getFileName(name, sizeof name - 1);
  char message[400];
  std::snprintf(message, sizeof message,
                "Unable to save the scene as '%s'.\r\rPlease check file/folder permissions and try again.", name);
  Alert(message, "OK", nullptr, nullptr, 1, "");
}

int TorvaSceneManager::SaveScene(qrFileSpec& spec, bool saveAs) {
  char name[qrFileSpec::kTextSize];
  std::snprintf(name, sizeof name, "%s", spec.GetFileNameOnly());
  if (saveAs || !name[0]) {
    qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eProject};
    qrFileSpec::eFileTypes chosen = qrFileSpec::eProject;
    int index = 0;
    char prompt[] = "Save Kinemastral Project";
    if (!spec.ChooseFileSave(1, kinds, prompt, name, &chosen, &index)) return -1;
    // A name typed without an extension gets the projects' own; the scene's
    // file is then the one written.
    AFileSpec chosenFile(spec.GetSystemFSpec());
    chosenFile.addExtensionToBareName(qrFileKinds::kindExtensions(qrFileSpec::eProject)[0]);
    if (std::strcmp(chosenFile.spec.name, spec.GetSystemFSpec()->name) != 0) spec = qrFileSpec(&chosenFile.spec);
  }
  AFileSpec location(spec.GetSystemFSpec());
  AFile file(&location);
  if (file.openFileWrite(qrFileKinds::kindTypeCode(qrFileSpec::eProject), FourCC("HVN1"), kFileBufferSize) != 0) {
    reportSaveFailure(location);
    return 1;
  }
  const int status = SaveSceneToFile(file);
  if (status != 0) reportSaveFailure(location);
  // The standalone application's windows take the name the file was saved
  // under, in place of the name the dialog started from.
  if (status == 0 && IsStandaloneApplication()) {
    if (TorvaApp* app = GetApp()) {
      char saved[256];
      location.getFileName(saved, sizeof saved - 1);
      app->RenameSceneWindows(name, saved);
    }
  }
  return status;
}

int TorvaSceneManager::SavePrefsScene() {
  AFileSpec location = AFile::SetupUserPrefsSpec(kPrefsFileName);
  AFile file(&location);
  if (location.isEmpty() || file.openFileWrite(FourCC("TEXT"), FourCC("HVN1"), kFileBufferSize) != 0) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "Unable to open '%s' file for writing.\r\rSettings may not be saved properly.", kPrefsFileName);
    Alert(message, "OK", nullptr, nullptr, 1, "");
    return 1;
  }
  if (!scene) {
    file.abandonFile();
    return -1;
  }
  ValueSaver<bool> prefsForm(scene->prefsScene, true);
  WithoutObjects settingsOnly(scene, true);
  ValueSaver<int> saveMode(CommandIO::saveMode, 0);
  return SaveSceneToFile(file);
}

int TorvaSceneManager::SaveSceneToMemory(char** block, int offset, int, int* length, bool saveSwatches, bool whole,
                                         bool withObjects) {
  if (!scene) return -1;
  int status = 0;
  {
    MemCmdIO io(this);
    if (!makeRoom(block, offset) || io.openOutput(block, offset) != 0) return -1;
    scene->determineUsedMembers(1);
    WithoutObjects settingsOnly(scene, !withObjects);
    ValueSaver<int> saveMode(CommandIO::saveMode, 0);
    // Only the scene: still a block the reader can take back.
    status = whole ? saveState(io) : scene->saveWrappedState(io);
    if (status == 0) status = io.writeEndOfStream();
    if (saveSwatches) SaveAllSwatchesWithTextures();
  }
  if (length) *length = blockSize(block);
  return status;
}

int TorvaSceneManager::LoadSceneFromMemory(char** block, bool initWindow, int offset, bool checkImages) {
  // A stream that fails gives the scene that was there back, so that the
  // next save cannot write a half-read scene over what the host stored.
  TorvaSceneStash stash(*this, true);
  ClearScene(true);
  windowsChecked = false;
  loadingPrefs = false;
  scene = new SceneX();
  lightBinScene = new SceneX(kLightBinSceneName);

  int status = -1;
  {
    MemCmdIO io(scene);
    if (io.openInput(block, offset) == 0) {
      const int depth = io.stackDepth();
      io.stackPush(this);
      status = TorvaReadSceneStream(io, depth, *this);
      // Every stream written ends with its marker: one without it was cut.
      if (status == 0 || status == -3) status = io.metEndOfStream() ? -3 : -1;
    }
  }
  if (status != -3) {
    if (stash.PutBack())
      InitScene(initWindow);
    else
      ClearScene(true);
    return status;
  }

  CommandIO::filePlatform = 1;
  CreateDefaultMembers();
  VeskCheckImageMaps(scene, QueryImageLocation, nullptr, checkImages, nullptr);
  InitScene(initWindow);
  UpdateSwatchesIfNecessary();
  ClearAllSwatches();
  return 0;
}
