// TorvaTrackManager: the least of the track manager that the scene API and
// the scene manager need until the track manager is built whole: the
// current scene's animation tracks as members, taking objects off them and
// deleting the object tracks left without objects; and, as the manager
// works without the animation editor's track area, making, finding and
// deleting tracks, baking every segment, moving the scene to a frame and
// bringing old tracks to the current animation version.
#pragma once

#include "core/qrArrayClass.h"

class AnimTrack;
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

  // Set once the user has been told about tweaks; a new scene clears it.
  static inline bool m_HaveINotifiedAboutTweaks = false;

  // Set-up for a new or loaded scene (with discardTracks, for one about to
  // be cleared). There are no track rows to rebuild here. Answers 0.
  int SceneInit(bool discardTracks);
  // Marks every segment of the track (of every track when null) for baking,
  // bakes them and evaluates the scene at the current frame. Answers 0.
  int RecalcAllSegments(AnimTrack* track);
  // The scene's current frame (0 without a scene), and moving the scene to
  // a frame: every track sets its members for it.
  int GetCurrFrame() const;
  void SetFrame(double frame);
  // Every segment of the track (of every track when null) converts itself
  // to the current animation version; then everything is baked again.
  int ConvertToCurrentAnimationVersion(AnimTrack* track);
  // The scene's track i, or null.
  AnimTrack* GetTrack(int i) const;
  // Takes the track out of the scene and deletes it. Nobody is asked here.
  int DeleteTrack(AnimTrack* track, bool, bool confirm);
  // A track of type 0 (objects), 1 (the camera) or 2 (a light): a new one
  // under a unique variant of the name with createNew, else the scene's
  // track of that name. An object track takes the members' objects (a
  // group gives its children), first taken off every other track; a camera
  // track goes first in the scene's list and animates the scene's first
  // camera. With addPose it gets a first pose one second long (cut at the
  // scene's last frame). Answers 0, or -1 without a scene or track.
  int AddTrack(const char* name, const qrArrayClass<SceneMember*>& members, int type, bool createNew, bool select,
               bool addPose, bool moveToCenter);
  // Every object no track animates goes onto one new "Object Track".
  int CreateTracksForOrphanObjects();

 private:
  TorvaApp& app;
};
