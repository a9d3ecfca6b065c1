/*
 * Finds the way between objects, tracks, rows, bars and command identifiers, and answers questions
 * about segments and selection. Track questions read the application's current scene at each call;
 * row, bar and selection questions go through the editor link, which is null while there is no
 * animation window. RowCount gives 0 without a link, so loops bounded by it can use the link
 * without a test of their own. Searches are linear and store nothing, so an index or lane holds
 * only until rows or tracks change. The static functions work on a scene the caller passes in and
 * leave the link alone.
 */
#include "app/tracks/TorvaTrackManager.h"

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"

TorvaTrackManager::~TorvaTrackManager() = default;

SceneX* TorvaTrackManager::Scene() const { return app.GetScene(); }

AnimGlobals* TorvaTrackManager::Timing() const {
  SceneX* scene = Scene();
  // The cast gives null for a member of another type as well as for none, so callers must test the
  // answer even when a scene exists.
  return scene ? dynamic_cast<AnimGlobals*>(scene->getAnimGlobals()) : nullptr;
}

AnimTrack* TorvaTrackManager::TrackAt(int i) const {
  SceneX* scene = Scene();
  return scene ? dynamic_cast<AnimTrack*>(scene->animTrack(i)) : nullptr;
}

AnimTrack* TorvaTrackManager::LaneTrack(TorvaTrackControl* lane) const {
  // Accepts a null lane, so the result of a failed lane search can be passed straight in, as
  // GetTrackOf does.
  return editor && lane ? editor->LaneTrack(lane) : nullptr;
}

AnimTrack* TorvaTrackManager::RowTrack(int row) const {
  // With a link the lane itself names its track; the scene's index is used only when there are no
  // lanes to ask.
  if (editor) return LaneTrack(editor->Lane(row));
  return TrackAt(row);
}

int TorvaTrackManager::RowCount() const { return editor ? editor->RowCount() : 0; }

qrArrayClass<SceneMember*> TorvaTrackManager::TracksOf(SceneX* scene) {
  qrArrayClass<SceneMember*> out;
  for (int i = 0; scene && i < scene->animTrackCount(); ++i) out.add(scene->animTrack(i));
  return out;
}

void TorvaTrackManager::DeleteObjectsIn(SceneX* scene, const qrArrayClass<SceneMember*>& members) {
  // Goes through every track instead of stopping at the first match, so an object found in several
  // tracks is removed from each. Members that are not Objects are passed over. A track emptied
  // here stays in the scene until DeleteTracksWithNoObjectsIn is called.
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
  // Runs from the last track down, so a deletion cannot shift a track that is still to be visited.
  // A null scene starts at -1 and skips the loop.
  for (int t = scene ? scene->animTrackCount() - 1 : -1; t >= 0; --t) {
    auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(t));
    // Only object tracks are dropped; a camera track stays even when it names no objects.
    if (track && track->trackType == AnimTrack::kObjectTrack && track->getObjectNameCount() == 0)
      scene->deleteMember(track);
  }
}

// ---- rows and tracks ----

TorvaMultiTrackControl* TorvaTrackManager::GetTrackUI() const { return editor ? editor->TrackArea() : nullptr; }

int TorvaTrackManager::GetNumTracks() const {
  SceneX* scene = Scene();
  return scene ? scene->animTrackCount() : 0;
}

AnimTrack* TorvaTrackManager::GetTrack(int i) const { return TrackAt(i); }

TorvaTrackControl* TorvaTrackManager::GetTrackControl(int row) const {
  if (!editor || row < 0 || row >= editor->RowCount()) return nullptr;
  return editor->Lane(row);
}

int TorvaTrackManager::GetTrackIndex(TorvaTrackControl* lane) const {
  for (int row = RowCount() - 1; lane && row >= 0; --row)
    if (editor->Lane(row) == lane) return row;
  return -1;
}

// Searches the scene's tracks, so unlike the overload for a lane it also works without an
// animation window.
int TorvaTrackManager::GetTrackIndex(AnimTrack* track) const {
  for (int t = 0; track && t < GetNumTracks(); ++t)
    if (TrackAt(t) == track) return t;
  return -1;
}

int TorvaTrackManager::GetTrackIndexOf(TorvaTrackEditControl* cell) const {
  for (int row = 0; cell && row < RowCount(); ++row)
    if (editor->NameCell(row) == cell) return row;
  return -1;
}

int TorvaTrackManager::GetTrackIndexOf(long commandId) const {
  // Name cells first, then the visible, solo and lock buttons.
  for (int which = 0; which < 4; ++which)
    for (int row = 0; row < RowCount(); ++row)
      if (editor->RowControlID(row, which) == commandId) return row;
  return -1;
}

int TorvaTrackManager::GetTrackIndexOf(TorvaTrackSegmentControl* bar, int* segment) const {
  // Set before the search, so a null or unknown bar leaves -1 here as well as in the returned row.
  if (segment) *segment = -1;
  for (int row = 0; bar && row < RowCount(); ++row) {
    TorvaTrackControl* lane = editor->Lane(row);
    for (int i = 0; i < editor->GetNumSegments(lane); ++i)
      if (editor->GetSegmentControl(lane, i) == bar) {
        if (segment) *segment = i;
        return row;
      }
  }
  return -1;
}

TorvaTrackControl* TorvaTrackManager::GetTrackOf(TorvaTrackSegmentControl* bar, int* row) const {
  const int at = GetTrackIndexOf(bar, nullptr);
  if (row) *row = at;
  return at < 0 ? nullptr : editor->Lane(at);
}

AnimTrack* TorvaTrackManager::GetTrackOf(Object* object, int* row) const {
  // With a link, row receives the index of the lane; without one, the track's index in the scene.
  // Both searches write -1 when they find nothing.
  if (editor) {
    TorvaTrackControl* lane = GetTrackControlOf(object, row);
    return LaneTrack(lane);
  }
  return GetAnimTrackOf(object, row);
}

TorvaTrackControl* TorvaTrackManager::GetTrackControlOf(Object* object, int* row) const {
  for (int r = 0; object && r < RowCount(); ++r) {
    AnimTrack* track = RowTrack(r);
    int at = -1;
    // findObject also reports the object's place in the track, which is not needed here. When
    // several tracks hold the object, the topmost row wins.
    if (track && track->findObject(object, &at)) {
      if (row) *row = r;
      return editor->Lane(r);
    }
  }
  if (row) *row = -1;
  return nullptr;
}

TorvaTrackControl* TorvaTrackManager::GetCameraTrack() const {
  // Only row 0 is examined, so a camera track in a lower row is not found.
  AnimTrack* first = RowCount() > 0 ? RowTrack(0) : nullptr;
  return first && first->trackType == AnimTrack::kCameraTrack ? editor->Lane(0) : nullptr;
}

qrArrayClass<AnimTrack*> TorvaTrackManager::GetAnimTrackList() const {
  qrArrayClass<AnimTrack*> out;
  // Members that are not an AnimTrack are left out, so a position in this list need not equal the
  // track's scene index.
  for (int t = 0; t < GetNumTracks(); ++t)
    if (AnimTrack* track = TrackAt(t)) out.add(track);
  return out;
}

AnimTrack* TorvaTrackManager::GetAnimTrack(int i) const { return TrackAt(i); }

AnimTrack* TorvaTrackManager::GetAnimTrackOf(Object* object, int* index) const {
  for (int t = 0; object && t < GetNumTracks(); ++t) {
    AnimTrack* track = TrackAt(t);
    int at = -1;
    if (track && track->findObject(object, &at)) {
      if (index) *index = t;
      return track;
    }
  }
  if (index) *index = -1;
  return nullptr;
}

qrArrayClass<SceneMember*> TorvaTrackManager::GetAnimTrackListAsSceneMembers() const {
  if (!editor) return TracksOf(Scene());
  qrArrayClass<SceneMember*> out;
  for (int row = 0; row < RowCount(); ++row)
    if (AnimTrack* track = RowTrack(row)) out.add(track);
  return out;
}

TorvaTrackSegmentControl* TorvaTrackManager::GetOnlyObjectSegment() const {
  TorvaTrackControl* lane = GetTrackControl(0);
  AnimTrack* track = LaneTrack(lane);
  // A missing link or row has already given a null track, so the link is not used before that
  // test. Only row 0 counts: it must be an object track with exactly one bar, and further rows are
  // not looked at.
  if (!track || track->trackType != AnimTrack::kObjectTrack || editor->GetNumSegments(lane) != 1) return nullptr;
  return editor->GetSegmentControl(lane, 0);
}

bool TorvaTrackManager::ObjectTrackHasSegments(Object* object) const {
  for (int t = 0; object && t < GetNumTracks(); ++t) {
    AnimTrack* track = TrackAt(t);
    int at = -1;
    // A track that holds the object but has no segments does not end the search, since a later
    // track may hold it too.
    if (track && track->findObject(object, &at) && track->getSegmentCount() > 0) return true;
  }
  return false;
}

bool TorvaTrackManager::HasTextObjects(AnimTrack* track) const {
  if (!track) return false;
  qrArrayClass<Object*> objects = track->getObjectList();
  for (int i = 0; i < objects.count; ++i)
    if (auto* x = dynamic_cast<ObjectX*>(objects.data[i]); x && x->textCharacter()) return true;
  return false;
}

void TorvaTrackManager::DeleteAllTracks(bool deleteTracks) {
  // Without an animation window nothing happens, even when deleteTracks is set.
  if (editor) editor->DeleteAllRows(deleteTracks);
}

// ---- segment queries of a lane ----

TorvaTrackSegmentControl* TorvaTrackManager::GetSegmentControl(TorvaTrackControl* lane, int i) const {
  if (!editor || !lane || i < 0 || i >= editor->GetNumSegments(lane)) return nullptr;
  return editor->GetSegmentControl(lane, i);
}

int TorvaTrackManager::GetSegmentIndex(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar) const {
  for (int i = 0; editor && lane && i < editor->GetNumSegments(lane); ++i)
    if (editor->GetSegmentControl(lane, i) == bar) return i;
  return -1;
}

int TorvaTrackManager::GetFirstSelectedSegmentIndex(TorvaTrackControl* lane) const {
  for (int i = 0; editor && lane && i < editor->GetNumSegments(lane); ++i)
    if (editor->GetSelected(editor->GetSegmentControl(lane, i))) return i;
  return -1;
}

int TorvaTrackManager::GetLastSelectedSegmentIndex(TorvaTrackControl* lane) const {
  // Searches backwards from the last bar; a missing link or lane starts at -1, which skips the
  // loop and gives -1.
  for (int i = editor && lane ? editor->GetNumSegments(lane) - 1 : -1; i >= 0; --i)
    if (editor->GetSelected(editor->GetSegmentControl(lane, i))) return i;
  return -1;
}

int TorvaTrackManager::GetNumSelectedSegments(TorvaTrackControl* lane) const {
  int n = 0;
  for (int i = 0; editor && lane && i < editor->GetNumSegments(lane); ++i)
    if (editor->GetSelected(editor->GetSegmentControl(lane, i))) ++n;
  return n;
}

int TorvaTrackManager::ChangeSegmentStart(TorvaTrackControl* lane, int i, int frame) {
  return editor && lane ? editor->ChangeSegmentStart(lane, i, frame) : -1;
}

int TorvaTrackManager::ChangeSegmentEnd(TorvaTrackControl* lane, int i, int frame) {
  return editor && lane ? editor->ChangeSegmentEnd(lane, i, frame) : -1;
}

bool TorvaTrackManager::IsTrackAvailable(TorvaTrackControl* lane, int first, int last, int gapStart, int gapEnd,
                                         bool countSelected) const {
  if (!editor || !lane) return true;
  // A range inside the given gap is free without looking at the bars. A negative edge leaves that
  // side open, but at least one edge must be given: with gapStart 10 and gapEnd -1, frames 12 to
  // 40 pass here, while 5 to 40 go on to the scan.
  if ((gapStart < 0 || first >= gapStart) && (gapEnd < 0 || last <= gapEnd) && (gapStart >= 0 || gapEnd >= 0))
    return true;
  for (int i = 0; i < editor->GetNumSegments(lane); ++i) {
    TorvaTrackSegmentControl* bar = editor->GetSegmentControl(lane, i);
    // Selected bars are passed over unless countSelected is set, so a selection does not block its
    // own move.
    if (!countSelected && editor->GetSelected(bar)) continue;
    AnimTrackSegment* segment = editor->BarSegment(bar);
    if (!segment) continue;
    int from = segment->getFrameStart(), to = segment->getFrameEnd();
    // The segment's stored frames are the starting values; a bar being dragged is tested at its
    // drag frames instead.
    editor->IsDragging(bar, &from, &to);
    // Both ends are inclusive. Against a bar at 10 to 20, a range of 20 to 30 collides because
    // they share frame 20, while 21 to 30 does not.
    if (first <= to && last >= from) return false;
  }
  return true;
}

// ---- selection over all rows ----

TorvaTrackControl* TorvaTrackManager::FirstLaneWithSelectedBar(bool primary, int* row, int* segment) const {
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    for (int i = 0; i < editor->GetNumSegments(lane); ++i) {
      TorvaTrackSegmentControl* bar = editor->GetSegmentControl(lane, i);
      // A primary bar counts only if it is selected too. Rows are searched from the top and bars
      // by index, so the first match in that order is the answer.
      if (editor->GetSelected(bar) && (!primary || editor->GetPrimarySelection(bar))) {
        if (row) *row = r;
        if (segment) *segment = i;
        return lane;
      }
    }
  }
  if (row) *row = -1;
  if (segment) *segment = -1;
  return nullptr;
}

TorvaTrackControl* TorvaTrackManager::GetFirstTrackWithSelectedSegment(int* row, int* segment) const {
  return FirstLaneWithSelectedBar(false, row, segment);
}

TorvaTrackSegmentControl* TorvaTrackManager::GetFirstSelectedSegment(int* row, int* segment) const {
  // The bar's index is needed below even when the caller passes no segment pointer, so it is
  // collected in a local first.
  int i = -1;
  TorvaTrackControl* lane = GetFirstTrackWithSelectedSegment(row, &i);
  if (segment) *segment = i;
  return lane ? editor->GetSegmentControl(lane, i) : nullptr;
}

TorvaTrackControl* TorvaTrackManager::GetFirstTrackWithPrimarySelectedSegment(int* row, int* segment) const {
  return FirstLaneWithSelectedBar(true, row, segment);
}

TorvaTrackSegmentControl* TorvaTrackManager::GetPrimarySelection() const {
  int i = -1;
  TorvaTrackControl* lane = GetFirstTrackWithPrimarySelectedSegment(nullptr, &i);
  return lane ? editor->GetSegmentControl(lane, i) : nullptr;
}

void TorvaTrackManager::GetSegmentExtents(int* first, int* last) const {
  // Without a link the caller's values stay untouched, whereas a track area with no segments
  // writes -1 to both.
  if (!editor) return;
  int lo = -1, hi = -1;
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    for (int i = 0; i < editor->GetNumSegments(lane); ++i) {
      AnimTrackSegment* segment = editor->BarSegment(editor->GetSegmentControl(lane, i));
      if (!segment) continue;
      // A negative lo or hi means that nothing has been recorded yet. Bars at 5 to 20 and 0 to 12
      // give 5 and 20 after the first, then 0 and 20.
      if (lo < 0 || segment->getFrameStart() < lo) lo = segment->getFrameStart();
      if (hi < 0 || segment->getFrameEnd() > hi) hi = segment->getFrameEnd();
    }
  }
  if (first) *first = lo;
  if (last) *last = hi;
}

int TorvaTrackManager::GetFirstSelectedTrackIndex(bool single) const {
  // With single set, the only row is the answer whether or not it is selected.
  if (single && RowCount() == 1) return 0;
  for (int r = 0; r < RowCount(); ++r)
    if (editor->GetSelected(editor->Lane(r))) return r;
  return -1;
}

int TorvaTrackManager::GetLastSelectedTrackIndex(bool single) const {
  if (single && RowCount() == 1) return 0;
  for (int r = RowCount() - 1; r >= 0; --r)
    if (editor->GetSelected(editor->Lane(r))) return r;
  return -1;
}

TorvaTrackControl* TorvaTrackManager::GetFirstSelectedTrack(int* row) const {
  for (int r = 0; r < RowCount(); ++r)
    if (editor->GetSelected(editor->NameCell(r))) {
      if (row) *row = r;
      return editor->Lane(r);
    }
  if (row) *row = -1;
  return nullptr;
}

namespace {

using ListFn = void (AnimTrackSegment::*)(qrArrayClass<CString>&);

int listOfFirstSelected(const TorvaTrackManager& tracks, TorvaAnimEditorLink* editor, TorvaTrackControl* lane,
                        qrArrayClass<CString>& out, ListFn fn) {
  // Emptied before the test below, so the caller never keeps old names. The answer is -1 only
  // without a link or lane; a lane with no selected bar gives 0 and an empty list.
  out.count = 0;
  if (!editor || !lane) return -1;
  const int i = tracks.GetFirstSelectedSegmentIndex(lane);
  if (AnimTrackSegment* segment = i < 0 ? nullptr : editor->BarSegment(editor->GetSegmentControl(lane, i)))
    (segment->*fn)(out);
  return 0;
}

}  // namespace

int TorvaTrackManager::GetGroupList(TorvaTrackControl* lane, qrArrayClass<CString>& out) const {
  return listOfFirstSelected(*this, editor, lane, out, &AnimTrackSegment::getGroupList);
}

int TorvaTrackManager::GetStructureList(TorvaTrackControl* lane, qrArrayClass<CString>& out) const {
  return listOfFirstSelected(*this, editor, lane, out, &AnimTrackSegment::getStructureList);
}

TorvaTrackControl* TorvaTrackManager::RowOfTrack(AnimTrack* track, int* row) const {
  // Compares the track of each row with the one wanted. Without an animation window there are no
  // rows, so even a track that is in the scene gives null and -1.
  for (int r = 0; track && r < RowCount(); ++r)
    if (RowTrack(r) == track) {
      if (row) *row = r;
      return editor->Lane(r);
    }
  if (row) *row = -1;
  return nullptr;
}
