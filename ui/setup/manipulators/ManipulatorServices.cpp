/*
 * Fetches the application object anew on each call and takes a null one as no flag set and no
 * tracks. Both recorders start from the same track list, append what is about to change and hand
 * the whole to the undo system in one call.
 */
#include "ui/setup/manipulators/ManipulatorServices.h"

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "scene/Camera.h"

namespace manipservices {

bool cameraOffline() {
  TorvaApp* app = GetApp();
  TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  return manager && manager->GetCameraOffline();
}

bool cameraTrackRefuses() {
  TorvaApp* app = GetApp();
  return app && !cameraOffline() && app->trackManager.IsCameraTrackLocked();
}

namespace {

qrArrayClass<SceneMember*> trackList() {
  TorvaApp* app = GetApp();
  return app ? app->trackManager.GetAnimTrackListAsSceneMembers() : qrArrayClass<SceneMember*>();
}

}  // namespace

// A null camera records nothing, not even the tracks.
void recordCameraUndo(Camera* camera) {
  if (!camera) return;
  qrArrayClass<SceneMember*> list = trackList();
  list.add(camera);
  VeskUndoAddModify(list, false);
}

void recordObjectsUndo(const qrArrayClass<SceneMember*>& members) {
  qrArrayClass<SceneMember*> list = trackList();
  list.add(members);
  VeskUndoAddModify(list, true);
}

}  // namespace manipservices
