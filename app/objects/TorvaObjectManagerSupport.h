// What the object manager's creating and importing halves share: whether
// the user can be asked, the one-button alerts (in quiet use a diagnostic
// instead, so nothing waits for a click), the refresh of the Set-Up
// window's object list and the camera move after objects arrive in an
// empty scene.
#pragma once

#include <set>
#include <string>

#include "core/qrArrayClass.h"

class Object;
class SceneMember;
class SceneX;
class TorvaApp;
class TorvaObjectManager;

namespace objmgr {

// The no-usable-paths alert of the artwork operations.
inline constexpr const char* kNoUsablePaths =
    "There were no usable vector paths in this file. Make sure that you save Illustrator files with Compression OFF.";

// The scene's selection list, in selection order.
qrArrayClass<SceneMember*> SelectionOf(const SceneX* scene);
// Whether the member is of exactly that class (not a subclass).
bool IsClass(const SceneMember* member, const char* className);

// True unless the application or its scene manager is quiet.
bool Interactive(const TorvaApp& app);
void Alert(const TorvaApp& app, const char* message);
void ReloadObjectList(const TorvaApp& app);
// The one selected object into `primary`: 0, or 203 (none) or 202 (more
// than one).
int OnlySelectedObject(TorvaObjectManager& manager, Object*& primary);
// Centres the new objects (in x and y only with keepDepth) and, when they
// came into an empty scene, moves the camera to its standard position 4
// without undo. Done before their creation is recorded, so that the one
// undo step holds the objects where they end up.
void CentreNewObjects(const TorvaApp& app, const qrArrayClass<SceneMember*>& created, bool keepDepth,
                      bool sceneWasEmpty);

// The names of the scene's members other than objects, taken before an
// edit so that a creation step can carry the tracks, styles, materials,
// outlines and text blocks the edit made along with its objects.
class MadeMembers {
 public:
  explicit MadeMembers(SceneX* scene);
  // The members the scene has gained since, then the objects (so the step
  // answers with the objects' kind).
  qrArrayClass<SceneMember*> with(const qrArrayClass<SceneMember*>& objects) const;

 private:
  SceneX* scene_;
  std::set<std::string> before_;
};

}  // namespace objmgr
