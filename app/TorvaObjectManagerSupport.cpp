/*
 * Helpers shared by object operations: they decide whether a message may be shown on screen,
 * reload the object list of an open options window, check that one object at most is selected, and
 * place newly made objects. They keep no state and work through the application object or manager
 * handed in.
 */
#include "app/TorvaObjectManagerSupport.h"

#include "app/TorvaApp.h"
#include "app/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/TorvaSceneManager.h"
#include "app/VeskPivots.h"
#include "core/Diagnostics.h"
#include "scene/Object.h"
#include "ui/toolkit/qrAlert.h"

namespace objmgr {

// Either quiet flag is enough to make this false; without a scene manager the application's flag
// alone decides.
bool Interactive(const TorvaApp& app) {
  return !app.IsQuiet() && !(app.GetSceneManager() && app.GetSceneManager()->IsQuiet());
}

// A quiet run gets the message as a diagnostic report, so no alert holds it up.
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
  // The primary is handed back even when the answer is kObjectManySelected.
  primary = manager.GetPrimarySelection();
  if (!primary) return kObjectNoneSelected;
  // The walk starts at 0 and moves on through index; two objects found give selected = 2, which is
  // more than 1 and so kObjectManySelected.
  int index = 0, selected = 0;
  while (manager.GetNextSelectedObject(&index)) ++selected;
  return selected > 1 ? kObjectManySelected : kObjectOK;
}

// Members that are not an Object are left out of the centring. The caller must find out whether
// the scene was empty before it adds the new members.
void CentreNewObjects(const TorvaApp& app, const qrArrayClass<SceneMember*>& created, bool keepDepth,
                      bool sceneWasEmpty) {
  qrArrayClass<Object*> objects;
  for (int i = 0; i < created.count; ++i)
    if (auto* object = dynamic_cast<Object*>(created[i])) objects.add(object);
  if (objects.count > 0) VeskMoveToCenter(objects, keepDepth);
  // In a scene that already had content the camera stays where it is.
  if (!sceneWasEmpty) return;
  if (TorvaCameraManager* camera = app.GetCameraManager()) camera->SetCameraPos(4, false);
}

}  // namespace objmgr
