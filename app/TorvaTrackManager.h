// TorvaTrackManager: the least of the track manager that the scene API needs
// until the track manager is built whole: the current scene's animation
// tracks as members, taking objects off them and deleting the object tracks
// left without objects.
#pragma once

#include "core/qrArrayClass.h"

class Object;
class SceneMember;
class SceneX;
class TorvaApp;

class TorvaTrackManager {
 public:
  explicit TorvaTrackManager(TorvaApp& owner) : app(owner) {}

  // The same over a given scene (the undo steps work on theirs).
  static qrArrayClass<SceneMember*> TracksOf(SceneX* scene);
  static void DeleteObjectsIn(SceneX* scene, const qrArrayClass<SceneMember*>& members);
  static void DeleteTracksWithNoObjectsIn(SceneX* scene);

  int GetNumTracks() const;
  // Every animation track of the scene, in the scene's order.
  qrArrayClass<SceneMember*> GetAnimTrackListAsSceneMembers() const;
  // Takes the listed objects off every track; other kinds are passed over.
  void DeleteObjects(const qrArrayClass<SceneMember*>& members, bool);
  // Deletes the object tracks that name no object. Nobody is asked here.
  void DeleteTracksWithNoObjects(bool ask);
  // Whether the object shows at the current frame: not while its track is
  // hidden; an object on no track shows.
  bool IsObjectVisible(Object* object) const;

 private:
  TorvaApp& app;
};
