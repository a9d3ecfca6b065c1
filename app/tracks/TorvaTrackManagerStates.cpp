// The track manager's selection changes, the hidden, solo and lock states
// with what they make of an object, and the time facade.
#include "animation/AnimGlobals.h"
#include "animation/AnimGroup.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

// Carries changes made in the track editor over to the scene and answers questions about the
// result. A state setter writes a number on the lane's AnimTrack, drops the lane, bar and object
// selections that no longer fit where the state calls for it, then tells the object manager and
// refreshes the viewer. The query methods read those numbers back through an object's track and
// weigh them against the solo numbers of the other tracks. Time is not cached here: each getter
// and setter asks Timing() afresh and hands the call on to AnimGlobals, with a fixed answer when
// there is none.
void TorvaTrackManager::SelectionChanged() const { app.objectManager.ObjectSelectionChanged(); }

void TorvaTrackManager::RefreshViewer() const {
  if (app.optionsWindow) app.optionsWindow->RefreshViewer();
}

// ---- selection changes ----

int TorvaTrackManager::SelectTrack(TorvaTrackControl* lane, bool, bool extend) {
  if (!editor) return 0;
  editor->NamesToTracks();
  int first = GetFirstSelectedTrackIndex(false);
  int last = GetLastSelectedTrackIndex(false);
  const int r = GetTrackIndex(lane);
  if (extend) {
    if (r < first) first = r;
    if (r > last) last = r;
  } else {
    first = last = r;
  }
  // Every row is written, not just those in the run, so rows outside it lose their selection in
  // the same pass.
  for (int row = 0; row < RowCount(); ++row) editor->SetSelected(editor->Lane(row), row >= first && row <= last);
  editor->RedrawTracks();
  return 0;
}

// A null lane clears the bars of all lanes. The primary mark is separate from the selected mark,
// so both are taken off each bar.
void TorvaTrackManager::ClearSegmentSelections(TorvaTrackControl* lane) {
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* each = editor->Lane(r);
    if (lane && each != lane) continue;
    for (int i = 0; i < editor->GetNumSegments(each); ++i) {
      TorvaTrackSegmentControl* bar = editor->GetSegmentControl(each, i);
      editor->SetPrimarySelection(bar, false);
      editor->SetSelected(bar, false);
    }
  }
}

void TorvaTrackManager::HideAllDescriptions() {
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    for (int i = 0; i < editor->GetNumSegments(lane); ++i)
      editor->HideDescriptionEdit(editor->GetSegmentControl(lane, i));
  }
}

int TorvaTrackManager::RedrawTracks(TorvaTrackControl* lane) {
  if (!editor) return 0;
  if (lane)
    editor->ValidateSegments(lane);
  else
    editor->ValidateSegments();
  editor->RedrawTracks();
  return 0;
}

// Needs both an editor and a timing member, else nothing is resized. The visible range goes in
// ahead of the whole frame range; all four are plain ints, so swapping them would still compile.
int TorvaTrackManager::RecalcSegmentSizes(TorvaTrackControl* lane) {
  AnimGlobals* timing = Timing();
  if (!editor || !timing) return 0;
  const int vs = timing->getVisibleFrameStart(), ve = timing->getVisibleFrameEnd();
  const int fs = timing->getFrameStart(), fe = timing->getFrameEnd();
  if (lane)
    editor->RecalcSegmentSizes(lane, vs, ve, fs, fe);
  else
    editor->RecalcSegmentSizes(vs, ve, fs, fe);
  return 0;
}

namespace {

// Adds to the selection without clearing it. Each object is looked up by name in the given scene,
// and what gets selected is the member found there; names the scene does not know are skipped. A
// null scene or track selects nothing.
void selectObjectsOf(SceneX* scene, AnimTrack* track) {
  qrArrayClass<Object*> objects = track ? track->getObjectList() : qrArrayClass<Object*>();
  for (int i = 0; scene && i < objects.count; ++i)
    if (SceneMember* m = objects.data[i] ? scene->object(objects.data[i]->name()) : nullptr) scene->selectAdd(m);
}

bool isSelected(SceneX* scene, SceneMember* member) {
  for (int i = 0; scene && i < scene->selectedCount(); ++i)
    if (scene->selected(i) == member) return true;
  return false;
}

}  // namespace

// Rebuilds the scene selection from the selected lanes, walking the rows from the bottom up, so
// the objects of the topmost selected row are added last.
void TorvaTrackManager::SelectAllObjectsForSelectedTracks(Object* keep) {
  SceneX* scene = Scene();
  if (scene) scene->deselectAll();
  for (int r = RowCount() - 1; r >= 0; --r)
    if (editor->GetSelected(editor->Lane(r))) selectObjectsOf(scene, RowTrack(r));
  // The clearing above may have dropped this object, so it is put back even if its track is not
  // selected. Its own scene is used, and the check keeps it from being added a second time.
  if (keep) {
    auto* own = dynamic_cast<SceneX*>(keep->scene());
    if (own && !isSelected(own, keep)) own->selectAdd(keep);
  }
  SelectionChanged();
  RefreshViewer();
}

// Unless add is set, the old selection is cleared before the row is looked up, so a track without
// a row leaves nothing selected. No notification is sent from here, unlike
// SelectAllObjectsForSelectedTracks.
void TorvaTrackManager::SelectAllObjectsForTrack(AnimTrack* track, bool add) {
  SceneX* scene = Scene();
  if (!add && scene) scene->deselectAll();
  int row = -1;
  RowOfTrack(track, &row);
  if (row >= 0) selectObjectsOf(scene, RowTrack(row));
}

// Takes the track's objects out of the selection, and also the groups that its segments refer to.
void TorvaTrackManager::DeselectAllObjectsForTrack(AnimTrack* track) {
  SceneX* scene = Scene();
  int row = -1;
  TorvaTrackControl* lane = RowOfTrack(track, &row);
  if (!scene || !lane) return;
  qrArrayClass<Object*> objects = track->getObjectList();
  // The call is a toggle, so the check must come first: without it, an object that was not
  // selected would become selected.
  for (int i = 0; i < objects.count; ++i)
    if (objects.data[i] && isSelected(scene, objects.data[i])) scene->selectToggle(objects.data[i]);
  for (int s = 0; s < editor->GetNumSegments(lane); ++s) {
    AnimTrackSegment* segment = editor->BarSegment(editor->GetSegmentControl(lane, s));
    for (int g = 0; segment && g < segment->getGroupList().count; ++g)
      if (Group* node = segment->getGroupList().data[g]->getGroup(); node && isSelected(scene, node))
        scene->selectToggle(node);
  }
}

// Sorts the list in place by track row, then by place in the scene's object list. Rows and places
// are gathered first into arrays that run parallel to the objects. An object for which no row or
// place is found keeps -1 and sorts ahead of the others.
int TorvaTrackManager::GetSortedObjectTrackList(qrArrayClass<Object*>& objects) const {
  const int n = objects.count;
  qrArrayClass<int> rows, places;
  SceneX* scene = Scene();
  for (int i = 0; i < n; ++i) {
    int row = -1;
    GetTrackOf(objects.data[i], &row);
    rows.add(row);
    int place = -1;
    for (int k = 0; scene && k < scene->objectCount(); ++k)
      if (scene->object(k) == objects.data[i]) place = k;
    places.add(place);
  }
  // All three arrays must move together, or a later comparison would use another object's row or
  // place.
  auto exchange = [&](int i, int j) {
    std::swap(objects.data[i], objects.data[j]);
    std::swap(rows.data[i], rows.data[j]);
    std::swap(places.data[i], places.data[j]);
  };
  // Two exchange passes: rows first, then scene places within one row.
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j)
      if (rows.data[i] < rows.data[j]) exchange(i, j);
  // Only entries of equal row are exchanged, so the row order from the first pass stands. Rows 1,
  // 0, 1 with places 5, 9, 2 become rows 0, 1, 1 with places 9, 5, 2, and this pass then gives 9,
  // 2, 5.
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j)
      if (rows.data[i] == rows.data[j] && places.data[i] < places.data[j]) exchange(i, j);
  return 0;
}

// Compares tracks by pointer. Groups are judged by their direct children, members of other kinds
// are ignored, and an empty list answers true.
bool TorvaTrackManager::AreOnSameTrack(const qrArrayClass<SceneMember*>& members, Object* reference) const {
  AnimTrack* ref = reference ? GetTrackOf(reference, nullptr) : nullptr;
  auto check = [&](Object* object) {
    AnimTrack* t = GetTrackOf(object, nullptr);
    // Without a track from the reference object, the first track found among the members becomes
    // the one to match.
    if (!ref) {
      ref = t;
      return true;
    }
    return t == ref;
  };
  for (int i = 0; i < members.count; ++i) {
    SceneMember* m = members.data[i];
    if (auto* object = dynamic_cast<Object*>(m)) {
      if (!check(object)) return false;
    } else if (auto* group = dynamic_cast<Group*>(m)) {
      for (int c = 0; c < group->children(); ++c)
        if (auto* child = dynamic_cast<Object*>(group->child(c)); child && !check(child)) return false;
    }
  }
  return true;
}

// ---- states ----

int TorvaTrackManager::GetVis(Object* object) const {
  AnimTrack* track = GetAnimTrackOf(object, nullptr);
  return track ? track->vis : 0;
}

// Without a track the answer is 1, the number that AnyTrackSolo does not count as solo.
int TorvaTrackManager::GetSolo(Object* object) const {
  AnimTrack* track = GetAnimTrackOf(object, nullptr);
  return track ? track->solo : 1;
}

// Without a track the answer is 1, the unlocked number: SetLock drops selections for the other
// values.
int TorvaTrackManager::GetLock(Object* object) const {
  AnimTrack* track = GetAnimTrackOf(object, nullptr);
  return track ? track->lock : 1;
}

int TorvaTrackManager::GetLock(TorvaTrackControl* lane) const {
  AnimTrack* track = LaneTrack(lane);
  return track ? track->lock : 1;
}

int TorvaTrackManager::SetSolo(TorvaTrackControl* lane, int state) {
  if (AnimTrack* track = LaneTrack(lane)) track->solo = state;
  SelectionChanged();
  RefreshViewer();
  return 0;
}

// Any state but 1 locks, and a locked track may not stay selected, so its objects, lane and bars
// are all deselected before the notification goes out.
int TorvaTrackManager::SetLock(TorvaTrackControl* lane, int state) {
  AnimTrack* track = LaneTrack(lane);
  if (!track) return 0;
  track->lock = state;
  if (state != 1) {
    DeselectAllObjectsForTrack(track);
    editor->SetSelected(lane, false);
    editor->UpdatePanes(-1);
    ClearSegmentSelections(lane);
  }
  SelectionChanged();
  RefreshViewer();
  return 0;
}

// State 1 hides the track and deselects what belongs to it. The options window's object list is
// reloaded too, which the lock and solo setters do not do.
int TorvaTrackManager::SetVis(TorvaTrackControl* lane, int state) {
  AnimTrack* track = LaneTrack(lane);
  if (!track) return 0;
  track->vis = state;
  if (state == 1) {
    DeselectAllObjectsForTrack(track);
    editor->SetSelected(lane, false);
    ClearSegmentSelections(lane);
  }
  SelectionChanged();
  if (app.optionsWindow) app.optionsWindow->ReloadObjectList();
  RefreshViewer();
  return 0;
}

// Solo is on for 0 and 2, off for 1. The loop does not stop at the first solo track, since a later
// one may still hold the 2 that the second answer reports.
bool TorvaTrackManager::AnyTrackSolo(bool& anyInSecondState) const {
  anyInSecondState = false;
  bool any = false;
  for (int t = GetNumTracks() - 1; t >= 0; --t) {
    AnimTrack* track = TrackAt(t);
    if (!track) continue;
    if (track->solo == 0 || track->solo == 2) any = true;
    if (track->solo == 2) anyInSecondState = true;
  }
  return any;
}

// A hidden track rules its objects out first. With solo numbers 1, 0, 1 only objects on the middle
// track are active; with 1, 2, 1 all of them are, because a 2 anywhere lifts the solo limit here.
// While the limit holds, an object without a track is inactive.
bool TorvaTrackManager::IsObjectActive(Object* object) const {
  AnimTrack* track = GetAnimTrackOf(object, nullptr);
  if (track && track->vis == 1) return false;
  bool second = false;
  // The order matters: AnyTrackSolo must run first, as it fills in the flag read on the right.
  if (!AnyTrackSolo(second) || second) return true;
  return track && track->solo != 1;
}

// Differs from IsObjectActive in two ways: the object's own visibility must be above 0, and a solo
// number of 2 limits just as 0 does. With 1, 2, 1 an object on the first track is thus active but
// not visible.
bool TorvaTrackManager::IsObjectVisible(Object* object) const {
  AnimTrack* track = GetAnimTrackOf(object, nullptr);
  if (track && track->vis == 1) return false;
  if (object && object->getVisibility() <= 0) return false;
  bool second = false;
  if (!AnyTrackSolo(second)) return true;
  return track && track->solo != 1;
}

// ---- time ----

namespace {

// T is deduced from both the getter and the fallback, so their types must match exactly; that is
// why the frame rate passes 30.0f and the shutter 180.0.
template <class T>
T timingValue(AnimGlobals* timing, T (AnimGlobals::*get)() const, T none) {
  return timing ? (timing->*get)() : none;
}

// The setter's parameter type and the value's type are deduced apart and joined by the cast, which
// lets a double reach a float setter. The answer is 0 whether or not a timing member was there,
// and the setter's own result is dropped.
template <class T, class V>
int setTiming(AnimGlobals* timing, int (AnimGlobals::*set)(T), V value) {
  if (timing) (timing->*set)(static_cast<T>(value));
  return 0;
}

}  // namespace

int TorvaTrackManager::GetFrameStart() const { return timingValue(Timing(), &AnimGlobals::getFrameStart, 0); }
int TorvaTrackManager::GetFrameEnd() const { return timingValue(Timing(), &AnimGlobals::getFrameEnd, 0); }
int TorvaTrackManager::GetCurrFrame() const { return timingValue(Timing(), &AnimGlobals::getCurrentFrame, 0); }
int TorvaTrackManager::GetWorkFrameStart() const { return timingValue(Timing(), &AnimGlobals::getWorkFrameStart, 0); }
int TorvaTrackManager::GetWorkFrameEnd() const { return timingValue(Timing(), &AnimGlobals::getWorkFrameEnd, 0); }
int TorvaTrackManager::GetVisibleFrameStart() const {
  return timingValue(Timing(), &AnimGlobals::getVisibleFrameStart, 0);
}
int TorvaTrackManager::GetVisibleFrameEnd() const { return timingValue(Timing(), &AnimGlobals::getVisibleFrameEnd, 0); }
double TorvaTrackManager::GetFrameRate() const { return timingValue(Timing(), &AnimGlobals::getFPS, 30.0f); }
bool TorvaTrackManager::GetDisplayAsFrames() const {
  return timingValue(Timing(), &AnimGlobals::getDisplayAsFrames, false);
}
int TorvaTrackManager::GetMotionBlurPasses() const {
  return timingValue(Timing(), &AnimGlobals::getMotionBlurPasses, 1);
}
double TorvaTrackManager::GetMotionBlurShutter() const {
  return timingValue(Timing(), &AnimGlobals::getMotionBlurShutter, 180.0);
}

int TorvaTrackManager::SetFrameStart(int frame) { return setTiming(Timing(), &AnimGlobals::setFrameStart, frame); }
int TorvaTrackManager::SetFrameEnd(int frame) { return setTiming(Timing(), &AnimGlobals::setFrameEnd, frame); }
int TorvaTrackManager::SetCurrFrame(int frame) { return setTiming(Timing(), &AnimGlobals::setCurrentFrame, frame); }
int TorvaTrackManager::SetWorkFrameStart(int frame) {
  return setTiming(Timing(), &AnimGlobals::setWorkFrameStart, frame);
}
int TorvaTrackManager::SetWorkFrameEnd(int frame) { return setTiming(Timing(), &AnimGlobals::setWorkFrameEnd, frame); }
int TorvaTrackManager::SetVisibleFrameStart(int frame) {
  return setTiming(Timing(), &AnimGlobals::setVisibleFrameStart, frame);
}
int TorvaTrackManager::SetVisibleFrameEnd(int frame) {
  return setTiming(Timing(), &AnimGlobals::setVisibleFrameEnd, frame);
}
// Passed as a double, held as a single-precision float.
int TorvaTrackManager::SetFrameRate(double rate) { return setTiming(Timing(), &AnimGlobals::setFPS, rate); }
int TorvaTrackManager::SetDisplayAsFrames(bool on) { return setTiming(Timing(), &AnimGlobals::setDisplayAsFrames, on); }
int TorvaTrackManager::SetMotionBlurPasses(int passes) {
  return setTiming(Timing(), &AnimGlobals::setMotionBlurPasses, passes);
}
int TorvaTrackManager::SetMotionBlurShutter(double angle) {
  return setTiming(Timing(), &AnimGlobals::setMotionBlurShutter, angle);
}

// The conversions are the timing member's own; without a scene there is no
// rate: every text reads as frame 0 and a frame writes as an empty text.
int TorvaTrackManager::TimecodeToFrames(const char* text) const {
  AnimGlobals* timing = Timing();
  return timing && text ? timing->timecodeToFrames(text) : 0;
}

// The buffer's size is not passed, so the caller must supply enough room for the text. A null
// buffer answers 0 and writes nothing.
int TorvaTrackManager::FramesToTimecode(int frames, char* text, bool forceHours) const {
  AnimGlobals* timing = Timing();
  if (!text) return 0;
  if (!timing) {
    text[0] = 0;
    return 0;
  }
  return timing->framesToTimecode(frames, text, forceHours);
}

// A null text answers 0, which cannot be told apart from a text that reads as zero seconds.
double TorvaTrackManager::TimecodeToSeconds(const char* text) const {
  AnimGlobals* timing = Timing();
  return timing && text ? timing->timecodeToSeconds(text) : 0;
}

int TorvaTrackManager::SecondsToTimecode(double seconds, char* text, bool forceHours) const {
  AnimGlobals* timing = Timing();
  if (!text) return 0;
  if (!timing) {
    text[0] = 0;
    return 0;
  }
  return timing->secondsToTimecode(seconds, text, forceHours);
}
