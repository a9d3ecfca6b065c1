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
class Transform;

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

  // What the object manager asks of the tracks.
  // The lock of the object's track: 0 locked, 1 unlocked (also on no track).
  int GetLock(Object* object) const;
  // The solo state of the object's track (1, plain, on no track), and
  // whether some track solos (ghost: some track solos with every object).
  int GetSolo(Object* object) const;
  bool AnyTrackSolo(bool& ghost) const;
  // The track that animates the object (null on none); its index in *index.
  AnimTrack* GetTrackOf(Object* object, int* index) const;
  int GetTrackIndex(AnimTrack* track) const;
  bool ObjectTrackHasSegments(Object* object) const;
  // Whether removing the members leaves some object track empty, and the
  // user agrees that it goes. Nobody is asked here: true.
  bool CheckForTracksWithNoObjects(int, const qrArrayClass<SceneMember*>& members);
  // Old tracks converted without asking; true.
  bool CheckConvertToCurrentAnimationVersion(int track);
  // The scene's objects from index firstNew on that no track animates go
  // onto one new "Object Track", or one each with oneTrackEach; then every
  // segment is baked and the current frame evaluated.
  int SetupForNewObjects(int firstNew, bool, bool oneTrackEach);
  // Puts a new object on track `track` beside its neighbour in the scene
  // (the object at sceneIndex - 1), or at the end of the track; 0.
  int InsertObjectIntoSystem(Object* object, int sceneIndex, int track, int nextIndex);
  // Every pose of every track hears of the object's new transform; 0.
  int ResetEditedTextObject(Object* object, Transform& transform, bool clearTweak, bool recenterGroup);
  // Every track drops its empty animation groups; 0.
  int RemoveEmptyGroups();
  // Manual moves become pose tweaks once the animation editor exists; here
  // the placement stays as it is. 0.
  int CalculateTweakTransforms(bool camera, bool objects, bool everything, qrArrayClass<SceneMember*>* members,
                               qrArrayClass<Transform>* transforms, bool warn);
  // The animation editor's segment selection; there is none here.
  void SelectSegment(void*) {}

 private:
  TorvaApp& app;
};
