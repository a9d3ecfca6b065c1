/*
 * Lists the animation tracks of a scene, takes objects off them and deletes object tracks left
 * empty. The static methods work on the scene they are given, while the others fetch the
 * application's current scene on each call, so nothing is remembered between calls. A null scene
 * is accepted and gives an empty or neutral answer. Objects have to be taken off before the empty
 * tracks are deleted, as removing the objects does not delete a track.
 */
#include "app/TorvaTrackManager.h"

#include "animation/AnimTrack.h"
#include "app/TorvaApp.h"
#include "scene/Object.h"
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
      // Filled in by findObject with the object's place on this track, which is what removeObject
      // needs.
      int at = -1;
      if (object && track->findObject(object, &at)) track->removeObject(at);
    }
  }
}

void TorvaTrackManager::DeleteTracksWithNoObjectsIn(SceneX* scene) {
  // Runs from the last track to the first because a deletion shortens the list. If track 1 of 0 to
  // 2 goes, the old track 2 moves to 1, which has been dealt with, and the loop goes on to 0.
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
    // The first track that holds the object decides and later ones are not looked at. A vis of 0
    // means shown.
    if (track && track->findObject(object, &at)) return track->vis == 0;
  }
  return true;
}
