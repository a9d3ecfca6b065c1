#include "app/tracks/TorvaTrackManager.h"

#include "animation/AnimGlobals.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/PresetProfiles.h"
#include "scene/SceneX.h"

int TorvaTrackManager::GetNumTracks() const {
  SceneX* scene = app.GetScene();
  return scene ? scene->animTrackCount() : 0;
}

qrArrayClass<SceneMember*> TorvaTrackManager::TracksOf(SceneX* scene) {
  qrArrayClass<SceneMember*> out;
  for (int i = 0; scene && i < scene->animTrackCount(); ++i) out.add(scene->animTrack(i));
  return out;
}

void TorvaTrackManager::DeleteObjectsIn(SceneX* scene, const qrArrayClass<SceneMember*>& members) {
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(t));
    if (!track) continue;
    for (int i = 0; i < members.count; ++i) {
      auto* object = dynamic_cast<Object*>(members.data[i]);
      int at = -1;
      if (object && track->findObject(object, &at)) track->removeObject(at);
    }
  }
}

void TorvaTrackManager::DeleteTracksWithNoObjectsIn(SceneX* scene) {
  for (int t = scene ? scene->animTrackCount() - 1 : -1; t >= 0; --t) {
    auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(t));
    if (track && track->trackType == AnimTrack::kObjectTrack && track->getObjectNameCount() == 0)
      scene->deleteMember(track);
  }
}

qrArrayClass<SceneMember*> TorvaTrackManager::GetAnimTrackListAsSceneMembers() const {
  return TracksOf(app.GetScene());
}

void TorvaTrackManager::DeleteObjects(const qrArrayClass<SceneMember*>& members, bool) {
  DeleteObjectsIn(app.GetScene(), members);
}

void TorvaTrackManager::DeleteTracksWithNoObjects(bool) { DeleteTracksWithNoObjectsIn(app.GetScene()); }

bool TorvaTrackManager::IsObjectVisible(Object* object) const {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(t));
    int at = -1;
    if (track && track->findObject(object, &at)) return track->vis == 0;
  }
  return true;
}

namespace {

AnimGlobals* timingOf(SceneX* scene) { return scene ? dynamic_cast<AnimGlobals*>(scene->getAnimGlobals()) : nullptr; }

AnimTrack* trackAt(SceneX* scene, int i) { return scene ? dynamic_cast<AnimTrack*>(scene->animTrack(i)) : nullptr; }

// The objects of the members, a group giving its direct children.
qrArrayClass<Object*> objectsOf(const qrArrayClass<SceneMember*>& members) {
  qrArrayClass<Object*> out;
  auto take = [&out](SceneMember* m) {
    auto* object = dynamic_cast<Object*>(m);
    for (int k = 0; object && k < out.count; ++k)
      if (out.data[k] == object) object = nullptr;
    if (object) out.add(object);
  };
  for (int i = 0; i < members.count; ++i) {
    if (auto* group = dynamic_cast<Group*>(members.data[i])) {
      for (int c = 0; c < group->children(); ++c) take(group->child(c));
    } else {
      take(members.data[i]);
    }
  }
  return out;
}

}  // namespace

int TorvaTrackManager::SceneInit(bool) { return 0; }

int TorvaTrackManager::RecalcAllSegments(AnimTrack* only) {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = trackAt(scene, t);
    if (!track || (only && track != only)) continue;
    for (int s = 0; s < track->getSegmentCount(); ++s) track->getSegment(s)->cacheDirty = true;
    track->calculateCache(-1);
  }
  SetFrame(GetCurrFrame());
  return 0;
}

int TorvaTrackManager::GetCurrFrame() const {
  AnimGlobals* timing = timingOf(app.GetScene());
  return timing ? timing->getCurrentFrame() : 0;
}

void TorvaTrackManager::SetFrame(double frame) {
  SceneX* scene = app.GetScene();
  if (AnimGlobals* timing = timingOf(scene)) timing->setCurrentFrame(static_cast<int>(frame));
  for (int t = 0; scene && t < scene->animTrackCount(); ++t)
    if (AnimTrack* track = trackAt(scene, t)) track->evaluate(frame);
}

int TorvaTrackManager::ConvertToCurrentAnimationVersion(AnimTrack* only) {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = trackAt(scene, t);
    if (!track || (only && track != only)) continue;
    for (int s = 0; s < track->getSegmentCount(); ++s) track->getSegment(s)->convertToCurrentAnimationVersion();
  }
  return RecalcAllSegments(nullptr);
}

AnimTrack* TorvaTrackManager::GetTrack(int i) const { return trackAt(app.GetScene(), i); }

int TorvaTrackManager::DeleteTrack(AnimTrack* track, bool, bool) {
  SceneX* scene = app.GetScene();
  if (scene && track && track->scene() == scene) scene->deleteMember(track);
  return 0;
}

int TorvaTrackManager::AddTrack(const char* name, const qrArrayClass<SceneMember*>& members, int type, bool createNew,
                                bool, bool addPose, bool) {
  SceneX* scene = app.GetScene();
  if (!scene || !name) return -1;
  AnimTrack* track = nullptr;
  if (createNew) {
    char unique[SceneMember::kNameSize];
    VeskGetUniqueName(scene, name, unique, nullptr);
    track = new AnimTrack(scene, unique, type);
  } else {
    track = dynamic_cast<AnimTrack*>(scene->animTrack(name));
  }
  if (!track) return -1;

  qrArrayClass<Object*> objects;
  qrArrayClass<Camera*> cameras;
  if (type == AnimTrack::kObjectTrack) {
    objects = objectsOf(members);
    qrArrayClass<SceneMember*> taken;
    for (int i = 0; i < objects.count; ++i) taken.add(objects.data[i]);
    DeleteObjectsIn(scene, taken);
    track->setObjectList(objects);
  } else if (type == AnimTrack::kCameraTrack) {
    scene->remove(track, SceneMember::kAnimTrack);
    scene->insert(track, SceneMember::kAnimTrack, -1);  // after no index: first
    if (auto* camera = dynamic_cast<Camera*>(scene->camera(0))) cameras.add(camera);
    track->setCameraList(cameras);
  }

  if (addPose) {
    AnimGlobals* timing = timingOf(scene);
    const int first = timing ? timing->getFrameStart() : 0;
    const int last = timing ? timing->getFrameEnd() : first + 30;
    const double rate = timing ? timing->getFPS() : 30.0;
    int end = static_cast<int>(first + rate + 0.5);
    if (end > last) end = last;
    const int at = track->addSegment(objects, cameras, AnimTrack::kPose, first, end);
    if (auto* pose = dynamic_cast<AnimPose*>(track->getSegment(at)); pose && type == AnimTrack::kCameraTrack)
      pose->compensateNonDefaultTransforms();
  }
  return 0;
}

int TorvaTrackManager::CreateTracksForOrphanObjects() {
  SceneX* scene = app.GetScene();
  if (!scene) return 0;
  qrArrayClass<SceneMember*> orphans;
  for (int i = 0; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    bool onTrack = false;
    for (int t = 0; object && !onTrack && t < scene->animTrackCount(); ++t) {
      int at = -1;
      AnimTrack* track = trackAt(scene, t);
      onTrack = track && track->findObject(object, &at);
    }
    if (object && !onTrack) orphans.add(object);
  }
  if (orphans.count > 0) return AddTrack("Object Track", orphans, AnimTrack::kObjectTrack, true, true, true, false);
  return 0;
}

AnimTrack* TorvaTrackManager::GetTrackOf(Object* object, int* index) const {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && object && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = trackAt(scene, t);
    int at = -1;
    if (track && track->findObject(object, &at)) {
      if (index) *index = t;
      return track;
    }
  }
  if (index) *index = -1;
  return nullptr;
}

int TorvaTrackManager::GetTrackIndex(AnimTrack* track) const {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && track && t < scene->animTrackCount(); ++t)
    if (trackAt(scene, t) == track) return t;
  return -1;
}

int TorvaTrackManager::GetLock(Object* object) const {
  AnimTrack* track = GetTrackOf(object, nullptr);
  return track && track->lock == 0 ? 0 : 1;
}

int TorvaTrackManager::GetSolo(Object* object) const {
  AnimTrack* track = GetTrackOf(object, nullptr);
  return track ? track->solo : 1;
}

bool TorvaTrackManager::AnyTrackSolo(bool& ghost) const {
  SceneX* scene = app.GetScene();
  bool any = false;
  ghost = false;
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = trackAt(scene, t);
    if (!track) continue;
    any = any || track->solo == 0 || track->solo == 2;
    ghost = ghost || track->solo == 2;
  }
  return any;
}

bool TorvaTrackManager::ObjectTrackHasSegments(Object* object) const {
  AnimTrack* track = GetTrackOf(object, nullptr);
  return track && track->getSegmentCount() > 0;
}

bool TorvaTrackManager::CheckForTracksWithNoObjects(int, const qrArrayClass<SceneMember*>&) { return true; }

bool TorvaTrackManager::CheckConvertToCurrentAnimationVersion(int) { return true; }

int TorvaTrackManager::SetupForNewObjects(int firstNew, bool, bool oneTrackEach) {
  SceneX* scene = app.GetScene();
  if (!scene) return 0;
  qrArrayClass<SceneMember*> fresh;
  for (int i = firstNew < 0 ? 0 : firstNew; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (object && !GetTrackOf(object, nullptr)) fresh.add(object);
  }
  if (oneTrackEach) {
    for (int i = 0; i < fresh.count; ++i) {
      qrArrayClass<SceneMember*> one;
      one.add(fresh.data[i]);
      AddTrack("Object Track", one, AnimTrack::kObjectTrack, true, true, true, false);
    }
  } else if (fresh.count > 0) {
    AddTrack("Object Track", fresh, AnimTrack::kObjectTrack, true, true, true, false);
  }
  return RecalcAllSegments(nullptr);
}

int TorvaTrackManager::InsertObjectIntoSystem(Object* object, int sceneIndex, int track, int) {
  SceneX* scene = app.GetScene();
  AnimTrack* into = trackAt(scene, track);
  if (!object || !into) return 0;
  qrArrayClass<SceneMember*> taken;
  taken.add(object);
  DeleteObjectsIn(scene, taken);
  Object* neighbour = sceneIndex > 0 ? dynamic_cast<Object*>(scene->object(sceneIndex - 1)) : nullptr;
  int at = -1;
  if (neighbour && !into->findObject(neighbour, &at)) neighbour = nullptr;
  qrArrayClass<Object*> objects;
  objects.add(object);
  into->addToObjectList(objects, neighbour, neighbour != nullptr);
  return 0;
}

int TorvaTrackManager::ResetEditedTextObject(Object* object, Transform& transform, bool clearTweak,
                                             bool recenterGroup) {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && object && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = trackAt(scene, t);
    for (int s = 0; track && s < track->getSegmentCount(); ++s)
      if (auto* pose = dynamic_cast<AnimPose*>(track->getSegment(s)))
        pose->resetEditedTextObject(object, transform, clearTweak, recenterGroup);
  }
  return 0;
}

int TorvaTrackManager::RemoveEmptyGroups() {
  SceneX* scene = app.GetScene();
  for (int t = 0; scene && t < scene->animTrackCount(); ++t)
    if (AnimTrack* track = trackAt(scene, t)) track->removeEmptyGroups();
  return 0;
}

int TorvaTrackManager::CalculateTweakTransforms(bool, bool, bool, qrArrayClass<SceneMember*>*, qrArrayClass<Transform>*,
                                                bool) {
  return 0;
}
