/*
 * Small helpers that object-manager operations call, plus a class that compares the scene before
 * and after an edit. The free functions keep no state and work on the app, scene or manager passed
 * in. MadeMembers does hold state: construct it before the edit and call with() afterwards, since
 * it tells new members by names missing from its first pass.
 */
#include "app/objects/TorvaObjectManagerSupport.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskPivots.h"
#include "core/Diagnostics.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace objmgr {

qrArrayClass<SceneMember*> SelectionOf(const SceneX* scene) {
  qrArrayClass<SceneMember*> out;
  // A null scene fails the loop condition at once, so the caller gets an empty list.
  for (int i = 0; scene && i < scene->selectedCount(); ++i) out.add(scene->selected(i));
  return out;
}

bool IsClass(const SceneMember* member, const char* className) {
  return member && std::strcmp(member->className(), className) == 0;
}

bool Interactive(const TorvaApp& app) {
  // A missing scene manager counts as not quiet, so the application's own flag then decides alone.
  return !app.IsQuiet() && !(app.GetSceneManager() && app.GetSceneManager()->IsQuiet());
}

void Alert(const TorvaApp& app, const char* message) {
  if (Interactive(app))
    qrShowAlert(message);
  else
    Diagnostics::report("%s", message);
}

void ReloadObjectList(const TorvaApp& app) {
  if (app.optionsWindow) app.optionsWindow->ReloadObjectList();
}

int OnlySelectedObject(TorvaObjectManager& manager, Object*& primary) {
  primary = manager.GetPrimarySelection();
  if (!primary) return kObjectNoneSelected;
  // The walk starts from 0 and GetNextSelectedObject keeps its place in index; a count of 2 or
  // more gives kObjectManySelected, though primary stays set.
  int index = 0, selected = 0;
  while (manager.GetNextSelectedObject(&index)) ++selected;
  return selected > 1 ? kObjectManySelected : kObjectOK;
}

void CentreNewObjects(const TorvaApp& app, const qrArrayClass<SceneMember*>& created, bool keepDepth,
                      bool sceneWasEmpty) {
  qrArrayClass<Object*> objects;
  // Members that are not Objects drop out here; if none remain, the centring is skipped but the
  // camera step can still run.
  for (int i = 0; i < created.count; ++i)
    if (auto* object = dynamic_cast<Object*>(created[i])) objects.add(object);
  if (objects.count > 0) VeskMoveToCenter(objects, keepDepth);
  if (!sceneWasEmpty) return;
  if (TorvaCameraManager* camera = app.GetCameraManager()) camera->SetCameraPos(4, false);
}

namespace {

// Every member other than objects and groups (which an edit's objects bring).
template <class Visit>
void forEachOtherMember(SceneX* scene, Visit visit) {
  // This visiting order is also the order in which with() lists the new members.
  for (int i = 0; i < scene->animTrackCount(); ++i) visit(scene->animTrack(i));
  for (int i = 0; i < scene->objectStyleCount(); ++i) visit(scene->objectStyle(i));
  for (int i = 0; i < scene->materialCount(); ++i) visit(scene->material(i));
  for (int i = 0; i < scene->imageMapCount(); ++i) visit(scene->imageMap(i));
  for (int i = 0; i < scene->imageFileCount(); ++i) visit(scene->imageFile(i));
  for (int i = 0; i < scene->gradientCount(); ++i) visit(scene->gradient(i));
  for (int i = 0; i < scene->profileCount(); ++i) visit(scene->profile(i));
  for (int i = 0; i < scene->textBlockCount(); ++i) visit(scene->textBlock(i));
}

}  // namespace

MadeMembers::MadeMembers(SceneX* scene) : scene_(scene) {
  // The set holds its own copies of the names, so it stays valid if the edit deletes members.
  if (scene_) forEachOtherMember(scene_, [this](SceneMember* m) { before_.insert(m->name()); });
}

qrArrayClass<SceneMember*> MadeMembers::with(const qrArrayClass<SceneMember*>& objects) const {
  qrArrayClass<SceneMember*> members;
  if (scene_)
    forEachOtherMember(scene_, [&](SceneMember* m) {
      // With A and B recorded before and A and C present now, only C is added.
      if (!before_.count(m->name())) members.add(m);
    });
  members.add(objects);
  return members;
}

}  // namespace objmgr
