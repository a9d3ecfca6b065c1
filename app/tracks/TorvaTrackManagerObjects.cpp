// Every object on exactly one object track, the scene camera on the camera
// track: making, deleting and duplicating tracks, moving objects between
// them, tracks for new and orphaned objects, and the rows rebuilt from the
// scene.
#include <cstdio>

#include "animation/AnimGlobals.h"
#include "animation/AnimPose.h"
#include "animation/AnimPoseSettings.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskApi.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/NameTag.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr char kObjectTrackName[] = "Object Track";
constexpr long kAddPoseCommand = 10047;
constexpr char kDeleteObjectTracksQuestion[] =
    "Are you sure you want to delete the selected tracks and the objects on them?";
constexpr char kDeleteTrackQuestion[] = "Are you sure you want to delete this track?";
constexpr char kOnlyObjectTracks[] = "Only Object Tracks may be duplicated.";
constexpr char kEmptyTrackQuestion[] = "This operation will leave track '%s' empty so it will be deleted.  Continue?";

// The objects of the members, a group giving its direct children.
qrArrayClass<Object*> objectsOf(const qrArrayClass<SceneMember*>& members) {
  qrArrayClass<Object*> out;
  // Adds a member once: one that is not an Object casts to null, and one already in out is turned
  // into null by the search. Members A, a group of A and B, then B therefore give A, B in that
  // order.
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

qrArrayClass<SceneMember*> asMembers(const qrArrayClass<Object*>& objects) {
  qrArrayClass<SceneMember*> out;
  for (int i = 0; i < objects.count; ++i) out.add(objects.data[i]);
  return out;
}

Camera* firstCamera(SceneX* scene) { return scene ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr; }

// Adds to the scene's selection without clearing it, so callers deselect first and can gather
// several tracks with repeated calls. A null track or scene selects nothing.
void selectObjectsOfTrack(SceneX* scene, AnimTrack* track) {
  qrArrayClass<Object*> objects = track ? track->getObjectList() : qrArrayClass<Object*>();
  for (int i = 0; scene && i < objects.count; ++i)
    if (objects.data[i]) scene->selectAdd(objects.data[i]);
}

}  // namespace

// Makes a track, or with createNew false finds the scene's track of that name. With an editor it
// gets a row and its object or camera list goes in through the editor link; otherwise the list is
// set on the track itself. Answers -1 without a scene, a name or a track, else 0.
int TorvaTrackManager::AddTrack(const char* name, const qrArrayClass<SceneMember*>& members, int type, bool createNew,
                                bool select, bool addPose, bool moveToCenter) {
  SceneX* scene = Scene();
  if (!scene || !name) return -1;
  AnimTrack* track = nullptr;
  if (createNew) {
    char unique[SceneMember::kNameSize];
    // The name must be unique because the other branch finds tracks by name alone:
    // SetUpTrackInterface hands each track's name back to this method to reach that same track.
    VeskGetUniqueName(scene, name, unique, nullptr);
    track = new AnimTrack(scene, unique, type);
  } else {
    track = dynamic_cast<AnimTrack*>(scene->animTrack(name));
  }
  if (!track) return -1;

  TorvaTrackControl* lane = nullptr;
  if (type == AnimTrack::kObjectTrack) {
    qrArrayClass<Object*> objects = objectsOf(members);
    if (createNew) {
      // The objects leave their present tracks before the new one receives them, which keeps each
      // object on a single object track.
      DeleteObjects(asMembers(objects), false);
      RemoveEmptyGroups();
      RecalcAllSegments(nullptr);
      // The object manager's callers reload the object tab's list once the
      // objects are made.
      SelectionChanged();
    }
    if (editor) {
      lane = editor->AddRow(track);
      editor->SetObjectList(lane, objects);
    } else {
      track->setObjectList(objects);
    }
  } else if (type == AnimTrack::kCameraTrack) {
    scene->remove(track, SceneMember::kAnimTrack);
    scene->insert(track, SceneMember::kAnimTrack, -1);  // after no index: first
    qrArrayClass<Camera*> cameras;
    if (Camera* camera = firstCamera(scene)) cameras.add(camera);
    if (editor) {
      lane = editor->AddRow(track);
      editor->SetCameraList(lane, cameras);
    } else {
      track->setCameraList(cameras);
    }
    // SetUpTrackInterface keeps 2 apart from 0 and 1 and passes it to the row's lock button as -1.
    if (hostCamera && !Standalone()) track->lock = 2;
  } else if (editor) {
    lane = editor->AddRow(track);
  }
  if (lane && select) {
    for (int row = 0; row < RowCount(); ++row) editor->SetSelected(editor->Lane(row), editor->Lane(row) == lane);
  }
  // Comes after the selection, because the command that AddFirstPose sends to the editor names no
  // lane.
  if (addPose) AddFirstPose(track, type, moveToCenter);
  if (editor) editor->SetupTrackMenu();
  return 0;
}

void TorvaTrackManager::AddFirstPose(AnimTrack* track, int type, bool moveToCenter) {
  SceneX* scene = Scene();
  const int first = GetFrameStart();
  if (!editor) {
    // Adds one second's worth of frames, rounded and capped at the last frame. From frame 0 at
    // 29.97 frames a second the sum is 30.47, so end is 30, or 20 when the range ends at 20.
    int end = static_cast<int>(first + GetFrameRate() + 0.5);
    if (end > GetFrameEnd()) end = GetFrameEnd();
    qrArrayClass<Object*> objects = track->getObjectList();
    qrArrayClass<Camera*> cameras;
    if (type == AnimTrack::kCameraTrack)
      if (Camera* camera = firstCamera(scene)) cameras.add(camera);
    const int at = track->addSegment(objects, cameras, AnimTrack::kPose, first, end);
    if (auto* pose = dynamic_cast<AnimPose*>(track->getSegment(at)); pose && type == AnimTrack::kCameraTrack)
      pose->compensateNonDefaultTransforms();
    return;
  }
  // The marker is borrowed for the command and put back after it. For an object track it first
  // moves to the first frame; for a camera track it stays where the user left it.
  const int marker = editor->GetTimeMarker();
  if (type == AnimTrack::kObjectTrack) editor->SetTimeMarker(first);
  editor->SendCommand(kAddPoseCommand, 1);
  editor->SetTimeMarker(marker);
  // A track just made has no other segment, so the new pose is segment 0. Null means that no pose
  // was made, and there is nothing to adjust.
  auto* pose = dynamic_cast<AnimPose*>(track->getSegment(0));
  if (!pose) return;
  if (type == AnimTrack::kCameraTrack) {
    pose->compensateNonDefaultTransforms();
  } else if (type == AnimTrack::kObjectTrack) {
    pose->getSettings().moveToCenter = moveToCenter;
    editor->UpdatePosePane(pose);
  }
}

int TorvaTrackManager::DeleteTrack(AnimTrack* track, bool flag, bool confirm) {
  SceneX* scene = Scene();
  if (!scene || !track || track->scene() != scene) return 0;
  if (TorvaTrackControl* lane = RowOfTrack(track, nullptr)) return DeleteTrack(lane, flag, confirm);
  scene->deleteMember(track);
  return 0;
}

// A null lane stands for the selected rows, and then the objects on those tracks are deleted as
// well; with a given lane no objects are deleted here. A refused question also answers 0, with
// rows and objects left as they were.
int TorvaTrackManager::DeleteTrack(TorvaTrackControl* lane, bool, bool confirm) {
  if (!editor) return 0;
  editor->LoseFocus();
  if (RowCount() == 0) return 0;
  SceneX* scene = Scene();
  if (confirm) {
    const char* question = nullptr;
    // Stops at the first selected row that yields a question, so the user is asked at most once
    // however many rows are selected.
    for (int row = 0; !question && row < RowCount(); ++row) {
      if (!editor->GetSelected(editor->NameCell(row))) continue;
      AnimTrack* track = RowTrack(row);
      if (!track) continue;
      if (track->trackType == AnimTrack::kObjectTrack) {
        AnimTrack* own = LaneTrack(lane);
        if (!lane || (own && own->getObjectNameCount() > 0)) question = kDeleteObjectTracksQuestion;
      } else if (track->trackType == AnimTrack::kCameraTrack) {
        question = kDeleteTrackQuestion;
      }
    }
    if (question && Ask(nullptr, question, "Yes", "No") != 1) return 0;
  }
  // DeleteSelection below works on the scene's selection, so it is emptied first; otherwise
  // objects the user had selected on other tracks would go too. The rows are removed after the
  // objects, since the selected rows tell which objects to take.
  if (scene) scene->deselectAll();
  if (!lane) {
    for (int row = RowCount() - 1; row >= 0; --row)
      if (editor->GetSelected(editor->NameCell(row))) selectObjectsOfTrack(scene, RowTrack(row));
    app.objectManager.DeleteSelection(false, true);
    if (app.optionsWindow) app.optionsWindow->ReloadObjectList();
  }
  editor->DeleteRow(lane);
  editor->SetupTrackMenu();
  return 0;
}

int TorvaTrackManager::DuplicateTrack() {
  if (!editor || RowCount() == 0) return 0;
  SceneX* scene = Scene();
  // The lanes are collected before anything is copied, because each copy adds a row and the
  // selection may change on the way.
  qrArrayClass<TorvaTrackControl*> sources;
  for (int row = 0; row < RowCount(); ++row)
    if (editor->GetSelected(editor->NameCell(row))) sources.add(editor->Lane(row));
  qrArrayClass<TorvaTrackControl*> made;
  for (int i = 0; i < sources.count; ++i) {
    TorvaTrackControl* source = sources.data[i];
    AnimTrack* track = LaneTrack(source);
    if (!track) continue;
    if (track->trackType != AnimTrack::kObjectTrack) {
      Alert(kOnlyObjectTracks);
      continue;
    }
    SelectAllObjectsForTrack(track, false);
    qrArrayClass<Object*> originals = track->getObjectList();
    qrArrayClass<Object*> copies;
    app.objectManager.DuplicateObjectsExactly(track->name(), originals, copies);
    // The lane of the copies is taken to be the last row. If that is still the source, no row was
    // added and there is nothing to clone onto.
    TorvaTrackControl* lane = GetTrackControl(RowCount() - 1);
    if (!lane || lane == source) continue;
    editor->CloneTrack(lane, source, originals, copies);
    made.add(lane);
  }
  RecalcAllSegments(nullptr);
  // This can remove lanes listed in made, so the loops below ask GetTrackIndex before they use
  // one.
  DeleteTracksWithNoObjects(false);
  SetFrame(GetCurrFrame());
  RedrawTracks(nullptr);
  for (int i = 0; i < made.count; ++i) {
    if (GetTrackIndex(made.data[i]) < 0) continue;  // deleted as empty
    SelectTrack(made.data[i], true, i > 0);
  }
  if (scene) scene->deselectAll();
  for (int i = 0; i < made.count; ++i)
    if (GetTrackIndex(made.data[i]) >= 0) selectObjectsOfTrack(scene, LaneTrack(made.data[i]));
  if (app.optionsWindow) app.optionsWindow->ReloadObjectList();
  SelectionChanged();
  return 0;
}

// Row -1 asks for a new track, which needs an editor. Otherwise the objects go onto the row's
// track next to the object given as after. The answer is 0 in each case, even when nothing was
// moved.
int TorvaTrackManager::MoveObjectsToTrack(int row, qrArrayClass<Object*>& objects, Object* after, bool inherit) {
  if (objects.count == 0) return 0;
  if (row == -1) {
    if (!editor) return 0;
    AddTrack(kObjectTrackName, asMembers(objects), AnimTrack::kObjectTrack, true, true, true, false);
    return 0;
  }
  AnimTrack* track = RowTrack(row);
  if (!track) return 0;
  // The removal covers the target track too, so an object already on it is taken off and put back
  // at its new place.
  DeleteObjects(asMembers(objects), false);
  RemoveEmptyGroups();
  // Each segment holds objects besides the track's own list, so both have to be brought up to
  // date.
  for (int s = 0; s < track->getSegmentCount(); ++s)
    for (int i = 0; i < objects.count; ++i) track->getSegment(s)->addIfNotFound(objects.data[i], after, inherit);
  track->addToObjectList(objects, after, true);
  if (editor) SelectTrack(editor->Lane(row), false, false);
  return 0;
}

// Picks the neighbour to place the object by. The object before it in the scene comes first:
// sceneIndex 3 gives object 2, with inherit true. Failing that, a negative nextIndex gives no
// neighbour, one in range gives that object with inherit false, and one past the end gives the
// last object with inherit true, so with five objects nextIndex 5 gives object 4.
int TorvaTrackManager::InsertObjectIntoSystem(Object* object, int sceneIndex, int row, int nextIndex) {
  SceneX* scene = Scene();
  if (!scene || !object) return 0;
  qrArrayClass<Object*> one;
  one.add(object);
  Object* neighbour = sceneIndex > 0 ? dynamic_cast<Object*>(scene->object(sceneIndex - 1)) : nullptr;
  if (neighbour) return MoveObjectsToTrack(row, one, neighbour, true);
  if (nextIndex < 0) return MoveObjectsToTrack(row, one, nullptr, false);
  if (nextIndex < scene->objectCount())
    return MoveObjectsToTrack(row, one, dynamic_cast<Object*>(scene->object(nextIndex)), false);
  return MoveObjectsToTrack(row, one, dynamic_cast<Object*>(scene->object(scene->objectCount() - 1)), true);
}

// Objects from index firstNew to the end count as new, so a caller needs the object count from
// before it added them. With separate each gets its own track; otherwise they share one.
int TorvaTrackManager::SetupForNewObjects(int firstNew, bool moveToCenter, bool separate) {
  SceneX* scene = Scene();
  if (!scene) return 0;
  if (firstNew < 0) firstNew = 0;
  qrArrayClass<SceneMember*> fresh;
  for (int i = firstNew; i < scene->objectCount(); ++i) fresh.add(scene->object(i));
  if (fresh.count > 0) {
    if (separate) {
      for (int i = 0; i < fresh.count; ++i) {
        qrArrayClass<SceneMember*> one;
        one.add(fresh.data[i]);
        AddTrack(kObjectTrackName, one, AnimTrack::kObjectTrack, true, true, true, moveToCenter);
        // AddTrack answers a status and not the track, so the new one is fetched as the last in
        // the list.
        RecalcSegment(GetTrack(GetNumTracks() - 1), -1);
      }
    } else {
      AddTrack(kObjectTrackName, fresh, AnimTrack::kObjectTrack, true, true, true, moveToCenter);
      RecalcSegment(GetTrack(GetNumTracks() - 1), -1);
    }
  }
  SetFrame(GetCurrFrame());
  return 0;
}

// Puts all objects that no track holds together on one new track. Without an editor there are no
// rows to count, so the number of tracks bounds the search.
int TorvaTrackManager::CreateTracksForOrphanObjects() {
  SceneX* scene = Scene();
  if (!scene) return 0;
  qrArrayClass<SceneMember*> orphans;
  const int rows = editor ? RowCount() : GetNumTracks();
  for (int i = 0; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    bool onTrack = false;
    for (int row = 0; object && !onTrack && row < rows; ++row) {
      int at = -1;
      AnimTrack* track = RowTrack(row);
      onTrack = track && track->findObject(object, &at);
    }
    if (object && !onTrack) orphans.add(object);
  }
  if (orphans.count > 0) return AddTrack(kObjectTrackName, orphans, AnimTrack::kObjectTrack, true, true, true, false);
  return 0;
}

int TorvaTrackManager::DeleteTracksWithNoObjects(bool confirm) {
  if (!editor) {
    DeleteTracksWithNoObjectsIn(Scene());
    return 0;
  }
  // Runs from the last row up, since deleting a row shifts those after it and a forward walk would
  // skip some.
  for (int row = RowCount() - 1; row >= 0; --row) {
    AnimTrack* track = RowTrack(row);
    if (track && track->trackType == AnimTrack::kObjectTrack && track->getObjectList().count == 0)
      DeleteTrack(editor->Lane(row), true, confirm);
  }
  return 0;
}

// Asks once for each object track that losing the members would empty, leaving out keepRow. The
// first No answers false; nothing is changed here, so the caller can still give up.
bool TorvaTrackManager::CheckForTracksWithNoObjects(int keepRow, const qrArrayClass<SceneMember*>& members) {
  if (!editor) return true;
  qrArrayClass<SceneMember*> list = members;
  for (int row = 0; row < RowCount(); ++row) {
    AnimTrack* track = RowTrack(row);
    if (row == keepRow || !track || track->trackType != AnimTrack::kObjectTrack) continue;
    if (!editor->IsEmptyAfterRemovingThese(editor->Lane(row), list)) continue;
    char question[512];
    std::snprintf(question, sizeof question, kEmptyTrackQuestion, track->name());
    if (Ask(editor->AnimWindow(), question, "Yes", "No") != 1) return false;
  }
  return true;
}

// Takes the objects off their tracks but leaves them in existence: MoveObjectsToTrack puts the
// same pointers on a track right afterwards.
int TorvaTrackManager::DeleteObjects(const qrArrayClass<SceneMember*>& members, bool) {
  if (!editor) {
    DeleteObjectsIn(Scene(), members);
    return 0;
  }
  qrArrayClass<Object*> objects = objectsOf(members);
  for (int row = 0; row < RowCount(); ++row) editor->DeleteObjects(editor->Lane(row), objects);
  return 0;
}

int TorvaTrackManager::SceneInit(bool discardTracks) {
  SceneX* scene = Scene();
  if (!scene) return 0;
  qrArrayClass<NameTag> kept;
  // The selection is remembered by name, because it is cleared while the rows are rebuilt; names
  // that no longer lead to an object or group are passed over when it is restored.
  for (int i = 0; i < scene->selectedCount(); ++i) {
    SceneMember* m = scene->selected(i);
    if (dynamic_cast<Object*>(m) || dynamic_cast<Group*>(m)) kept.add(NameTag(&scene->memberRegistry(), m->name()));
  }
  scene->deselectAll();
  if (editor) {
    editor->DeleteAllRows(discardTracks);
    if (discardTracks) {
      editor->RedrawTracks();
      editor->ResizeToRows();
    }
  }
  scene->deselectAll();
  SetUpTrackInterface();
  for (int i = 0; i < kept.count; ++i) {
    const char* name = kept.data[i].name();
    SceneMember* m = name ? scene->object(name) : nullptr;
    if (!m && name) m = scene->group(name);
    if (m) scene->selectAdd(m);
  }
  if (editor) {
    editor->SetupInterface();
    editor->UpdatePanes(-1);
    RedrawTracks(nullptr);
    // Needs the rows built above, since an object counts as an orphan when no row's track holds
    // it.
    CreateTracksForOrphanObjects();
    DeleteTracksWithNoObjects(true);
    editor->SetFrame(Standalone() ? GetCurrFrame() : 0, false);
  }
  return 0;
}

int TorvaTrackManager::SetUpTrackInterface() {
  if (editor) editor->StopPlaying();
  qrEvent::ClearLastQrWindow();
  if (!editor) return -1;
  SceneX* scene = Scene();
  // AddTrack moves a camera track to the front during this walk, yet no track is missed: with A,
  // Cam, B the step at index 1 gives Cam, A, B, and index 2 is still B.
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = TrackAt(t);
    if (!track) continue;
    qrArrayClass<SceneMember*> members;
    if (track->trackType == AnimTrack::kObjectTrack) {
      members = asMembers(track->getObjectList());
    } else if (track->trackType == AnimTrack::kCameraTrack) {
      if (Camera* camera = firstCamera(scene)) members.add(camera);
    }
    AddTrack(track->name(), members, track->trackType, false, false, false, false);
    const int row = RowCount() - 1;
    // The settings below go to the row by its number, so the last row must really be this track's;
    // if AddTrack added none, the track is passed over.
    if (row < 0 || RowTrack(row) != track) continue;
    // The buttons use other numbers than the track: solo 1 becomes 0, 0 becomes 1 and the rest 2,
    // while lock 0 becomes 1, 1 becomes 0 and the rest -1.
    const int soloState = track->solo == 1 ? 0 : track->solo == 0 ? 1 : 2;
    const int lockPressed = track->lock == 0 ? 1 : track->lock == 1 ? 0 : -1;
    editor->SetRowButtons(row, track->vis == 0, soloState, lockPressed);
    TorvaTrackControl* lane = editor->Lane(row);
    editor->SetSelected(lane, track->selected);
    for (int s = 0; s < track->getSegmentCount(); ++s) {
      AnimTrackSegment* segment = track->getSegment(s);
      segment->createGroupsIfNecessary();
      // Both flags are read before the bar is made, so that whatever inserting it does to the
      // segment, the saved state is what gets restored.
      const bool selected = segment->selected, primary = segment->primarySelected;
      TorvaTrackSegmentControl* bar = editor->InsertSegment(lane, segment, s);
      editor->SetSelected(bar, selected);
      editor->SetPrimarySelection(bar, primary);
    }
  }
  RecalcAllSegments(nullptr);
  return 0;
}
