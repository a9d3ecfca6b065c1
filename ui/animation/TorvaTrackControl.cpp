/*
 * Shows one animation track as a lane of bars and turns clicks, keys and typed frame numbers into
 * edits. The lane owns its bars, while the segments belong to the track; SyncBars matches the two
 * by segment pointer and must run before code that uses one index for both. RecalcSegmentSizes
 * stores the visible frame range, and the geometry functions, painting and CloneTrack work from
 * that stored range. Selecting tracks, stepping between segments and moving edges go through the
 * track manager, which is reached through the parent windows and may be absent.
 */
#include "ui/animation/TorvaTrackControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/animation/qrTimeline.h"
#include "core/ScopeGuard.h"
#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrDevice.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"

namespace {

// A new bar's rectangle is a placeholder of this height and one pixel wide. CalcSegmentRect later
// takes the real height from the lane's client area.
constexpr int kLaneHeight = 18;

// Window commands the keys send.
constexpr long kPlay = 10080;
constexpr long kPlayWorkArea = 10085;
constexpr long kRenderFrame = 11105;
constexpr long kRenderOK = 11106;

}  // namespace

TorvaTrackControl::TorvaTrackControl(qrRect& rect, qrWindow* parent, long id, AnimTrack* track,
                                     TorvaTrackEditControl* nameCell)
    : qrControl(rect, parent, "Track", id), m_Track(track), m_NameCell(nameCell) {}

// The bars were created with new by this lane, so they are deleted here. The track and the name
// cell were handed in and are not deleted directly.
TorvaTrackControl::~TorvaTrackControl() { DeleteAllSegments(); }

// The name cell holds the answer, not the track's own selected flag: a lane without a name cell
// reports false even after SetSelected(true).
bool TorvaTrackControl::GetSelected() const { return m_NameCell && m_NameCell->GetSelected(); }

// Name cell and track flag are set together so that they agree. Deselecting also clears the bars,
// since a selected bar must not outlive its lane's selection; selecting leaves the bars as they
// are.
void TorvaTrackControl::SetSelected(bool on) {
  if (m_NameCell) m_NameCell->SetSelected(on);
  if (m_Track) m_Track->selected = on;
  if (on) return;
  for (int i = 0; i < m_Bars.count; ++i) {
    m_Bars.data[i]->SetSelected(false);
    m_Bars.data[i]->SetPrimarySelection(false);
  }
}

// Returns null for an index out of range, so callers such as DeleteSegment and ChangeSegmentStart
// can pass a typed or searched index, -1 included, and test the result.
TorvaTrackSegmentControl* TorvaTrackControl::GetSegmentControl(int i) const {
  return i >= 0 && i < m_Bars.count ? m_Bars.data[i] : nullptr;
}

// Adds a bar only; the segment is not put into the track. It has to be there already or be added
// before the next SyncBars, which deletes a bar whose segment the track does not list.
TorvaTrackSegmentControl* TorvaTrackControl::InsertSegment(AnimTrackSegment* segment, int index) {
  qrRect rect(0, 0, 1, kLaneHeight);
  auto* bar = new TorvaTrackSegmentControl(rect, this, "Segment", m_NextBarID++, segment, index,
                                           segment && segment->getType() == AnimTrack::kPose);
  // A negative index or one past the end means append. With three bars, both -1 and 7 become 3,
  // and the bar goes in after bar 2.
  if (index < 0 || index > m_Bars.count) index = m_Bars.count;
  m_Bars.insert(bar, index - 1);  // after the bar before
  // The bars behind the new one have moved up by one, and the new bar was built with the index
  // before it was corrected, so all are numbered afresh.
  for (int i = 0; i < m_Bars.count; ++i) m_Bars.data[i]->SetIndex(i);
  return bar;
}

void TorvaTrackControl::DeleteAllSegments(bool withSegments) {
  for (int i = 0; i < m_Bars.count; ++i) delete m_Bars.data[i];
  m_Bars.count = 0;
  if (!withSegments || !m_Track) return;
  // Runs from the last segment down, because deleting segment s would shift the numbers of those
  // after it.
  for (int s = m_Track->getSegmentCount() - 1; s >= 0; --s) m_Track->deleteSegment(s);
}

// Brings the bars into the track's segment order while reusing those that still have a segment, so
// they keep their selection and other state. With bars for A, B, C and a track holding C, A, D,
// the bars for C and A are kept in that order, D gets a new one and B's is deleted.
void TorvaTrackControl::SyncBars() {
  if (!m_Track) return;
  qrArrayClass<TorvaTrackSegmentControl*> kept;
  for (int s = 0; s < m_Track->getSegmentCount(); ++s) {
    AnimTrackSegment* segment = m_Track->getSegment(s);
    TorvaTrackSegmentControl* found = nullptr;
    for (int i = 0; !found && i < m_Bars.count; ++i)
      if (m_Bars.data[i] && m_Bars.data[i]->GetSegment() == segment) {
        found = m_Bars.data[i];
        // Clearing the slot marks the bar as taken. What is left in the old array at the end has
        // no segment any more, and deleting the null slots does nothing.
        m_Bars.data[i] = nullptr;
      }
    if (!found) {
      // The size is a placeholder: a new bar is one pixel wide until RecalcSegmentSizes has run.
      qrRect rect(0, 0, 1, kLaneHeight);
      found = new TorvaTrackSegmentControl(rect, this, "Segment", m_NextBarID++, segment, s,
                                           segment->getType() == AnimTrack::kPose);
    }
    found->SetIndex(s);
    kept.add(found);
  }
  for (int i = 0; i < m_Bars.count; ++i) delete m_Bars.data[i];
  m_Bars = kept;
}

void TorvaTrackControl::ValidateSegments() {
  SyncBars();
  // r counts the transitions since the last pose; a second one in a row
  // takes the ones before it down with it.
  int r = 0;
  for (int i = 0; i < m_Bars.count; ++i) {
    TorvaTrackSegmentControl* bar = m_Bars.data[i];
    if (bar->IsPose()) {
      bar->SetInvalid(false);
      r = 0;
      continue;
    }
    // A transition is valid only as the single one between two poses, so the first and last bars
    // fail unless they are poses. For pose, T, T, pose, the first T passes with r at 0; the second
    // fails with r at 1, and the loop below then marks the first invalid too.
    const bool alone = i > 0 && i < m_Bars.count - 1 && r == 0;
    bar->SetInvalid(!alone);
    if (!alone)
      for (int k = i - r; k < i; ++k) m_Bars.data[k]->SetInvalid(true);
    ++r;
  }
}

// Call this after the bars, the lane's width or the visible range change. The range is stored
// because painting, CalcFrameVal(x), CalcFrameX and CloneTrack use it later without being given
// it.
void TorvaTrackControl::RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd) {
  m_VisibleStart = visibleStart;
  m_VisibleEnd = visibleEnd;
  for (int i = 0; i < m_Bars.count; ++i) {
    AnimTrackSegment* segment = m_Bars.data[i]->GetSegment();
    if (!segment) continue;
    qrRect bar;
    CalcSegmentRect(bar, segment->getFrameStart(), segment->getFrameEnd(), visibleStart, visibleEnd, frameStart,
                    frameEnd);
    m_Bars.data[i]->SetWindowRect(bar);
  }
}

// The lane sits in the multi-track area, which sits in the animation window, hence two steps up.
// The result is null if either step is missing or the outer window is of another type.
TorvaAnimWindow* TorvaTrackControl::Window() const {
  qrWindow* area = GetParent();
  return area ? dynamic_cast<TorvaAnimWindow*>(area->GetParent()) : nullptr;
}

TorvaTrackManager* TorvaTrackControl::Manager() const {
  TorvaAnimWindow* window = Window();
  return window ? &window->GetTrackManager() : nullptr;
}

bool TorvaTrackControl::OnDoubleClick(qrEvent& event) {
  if (!m_Track) return true;
  // Only lock value 1 lets the lane be edited by mouse; OnMouseDown makes the same test. Any other
  // value gives a beep and leaves the frame and the poses alone.
  if (m_Track->lock != 1) {
    SysBeep(1);
    return true;
  }
  auto* area = dynamic_cast<TorvaMultiTrackControl*>(GetParent());
  auto* window = area ? dynamic_cast<TorvaAnimWindow*>(area->GetParent()) : nullptr;
  if (!window) return true;
  // Through the ruler, so that the pose lands where its scale shows the
  // click; a click this close to the current frame means that frame.
  qrTimeline* ruler = area->GetTimeline();
  const int x = static_cast<int>(event.m_Point.X());
  const int now = window->GetTrackManager().GetCurrFrame();
  // The ten pixels either way are turned into frames by the ruler, so the tolerance grows as the
  // view zooms out. At five pixels a frame, a click within about two frames of the current one
  // leaves it where it is.
  if (now < ruler->GetTrackFrameFromPos(x - 10) || now > ruler->GetTrackFrameFromPos(x + 10))
    window->SetFrame(ruler->GetTrackFrameFromPos(x), false);
  // Sent after the frame has been set, since the message carries no frame of its own.
  window->SendMessage(TorvaAnimWindow::kAddPose, 0, eEventPlatform);
  return true;
}

// Typed edges go through the same rules as dragged ones: the neighbours
// follow, no snapping.
int TorvaTrackControl::ChangeSegmentStart(int index, int frame) {
  TorvaTrackSegmentControl* bar = GetSegmentControl(index);
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  // The result is -1 only when the index names no bar with a segment. It is 0 for an unchanged
  // frame, and also when no manager is found and nothing moves, so 0 does not prove that the edge
  // moved.
  if (!segment) return -1;
  if (segment->getFrameStart() == frame) return 0;
  if (TorvaTrackManager* tracks = Manager())
    tracks->AdjustSegmentLeft(bar, segment->getFrameStart(), segment->getFrameEnd(), -1, -1, true, true, 0, frame, 0, 0,
                              nullptr);
  return 0;
}

int TorvaTrackControl::ChangeSegmentEnd(int index, int frame) {
  TorvaTrackSegmentControl* bar = GetSegmentControl(index);
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  if (!segment) return -1;
  // An unchanged value stops here, so committing the same number again does not run the neighbour
  // adjustment.
  if (segment->getFrameEnd() == frame) return 0;
  if (TorvaTrackManager* tracks = Manager())
    tracks->AdjustSegmentRight(bar, segment->getFrameStart(), segment->getFrameEnd(), -1, -1, true, true, 0, frame, 0,
                               0, nullptr);
  return 0;
}

// Works on the segments only; the track's own object list is left to the callers, AddToObjectList
// and SetObjectList.
int TorvaTrackControl::AddIfNotFound(Object* object, Object* neighbour, bool placeAfter) {
  if (!m_Track) return 0;
  for (int s = 0; s < m_Track->getSegmentCount(); ++s)
    m_Track->getSegment(s)->addIfNotFound(object, neighbour, placeAfter);
  return 0;
}

void TorvaTrackControl::AddToObjectList(qrArrayClass<Object*>& objects, Object* neighbour, bool placeAfter) {
  if (!m_Track) return;
  // Segments are filled before the track's list, and each object is given the same neighbour,
  // unlike SetObjectList, which can chain them.
  for (int i = 0; i < objects.count; ++i) AddIfNotFound(objects.data[i], neighbour, placeAfter);
  m_Track->addToObjectList(objects, neighbour, placeAfter);
}

void TorvaTrackControl::SetObjectList(qrArrayClass<Object*>& objects, bool replace) {
  if (!m_Track) return;
  // Taking the given objects out first makes the segments add them anew; otherwise AddIfNotFound
  // would meet entries that are already there.
  if (replace) DeleteObjects(objects);
  // Without replace, each object is placed after the one before it: for A, B, C, A has no
  // neighbour, B follows A and C follows B. With replace, none is given a neighbour.
  for (int k = 0; k < objects.count; ++k)
    AddIfNotFound(objects.data[k], replace || k == 0 ? nullptr : objects.data[k - 1], true);
  m_Track->setObjectList(objects);
}

void TorvaTrackControl::SetCameraList(qrArrayClass<Camera*>& cameras) {
  if (m_Track) m_Track->setCameraList(cameras);
}

// Removes the objects from the segments and from the track's list, which are separate stores. Each
// transition loses its launch order, even if none of the objects was in it.
void TorvaTrackControl::DeleteObjects(qrArrayClass<Object*>& objects) {
  if (!m_Track) return;
  for (int s = 0; s < m_Track->getSegmentCount(); ++s) {
    AnimTrackSegment* segment = m_Track->getSegment(s);
    segment->deleteObjects(objects);
    // A launch order naming a gone object would start the wrong ones.
    if (auto* transition = dynamic_cast<AnimTransition*>(segment)) transition->clearLaunchOrder();
  }
  qrArrayClass<Object*> listed = m_Track->getObjectList();
  // Goes backwards so that removing entry i does not move the entries still to be checked. Null
  // entries in the given array are skipped, and the break follows because entry i is gone.
  for (int i = listed.count - 1; i >= 0; --i)
    for (int k = 0; k < objects.count; ++k)
      if (objects.data[k] && objects.data[k] == listed.data[i]) {
        m_Track->removeObject(i);
        break;
      }
}

// True when each object on the track is itself in members or is a direct child of a group in
// members. A track that has no objects to begin with gives false: the removal is not what empties
// it.
bool TorvaTrackControl::IsEmptyAfterRemovingThese(qrArrayClass<SceneMember*>& members) const {
  if (!m_Track) return false;
  qrArrayClass<Object*> objects = m_Track->getObjectList();
  if (objects.count == 0) return false;
  auto listed = [&members](Object* object) {
    for (int i = 0; i < members.count; ++i) {
      if (members.data[i] == object) return true;
      if (auto* group = dynamic_cast<Group*>(members.data[i]))
        for (int c = 0; c < group->children(); ++c)
          if (group->child(c) == object) return true;
    }
    return false;
  };
  for (int i = 0; i < objects.count; ++i)
    if (!listed(objects.data[i])) return false;
  return true;
}

// Makes this track a copy of the source's while keeping the objects it already had, if there were
// any. The bars must go before the assignment and are rebuilt after it.
void TorvaTrackControl::CloneTrack(TorvaTrackControl* source, qrArrayClass<Object*>& oldObjects,
                                   qrArrayClass<Object*>& newObjects) {
  if (!m_Track || !source || !source->m_Track) return;
  // Has to be read before the assignment below, which overwrites the track. An empty list is not
  // put back, so the track then keeps what the copying gave it.
  qrArrayClass<Object*> copies = m_Track->getObjectList();
  // The bars point at segments the copy replaces.
  DeleteAllSegments();
  *m_Track = *source->m_Track;
  m_Track->cloneTrack(source->m_Track, oldObjects, newObjects);
  if (copies.count > 0) m_Track->setObjectList(copies);
  // Builds new bars through SyncBars. They are still one pixel wide, so the sizes are worked out
  // next from the visible range stored last.
  ValidateSegments();
  RecalcSegmentSizes(m_VisibleStart, m_VisibleEnd, 0, 0);
}

// ---- geometry ----

namespace {

// Pixels a frame: the lane's width over the visible frames, the ruler's
// scale, so that a bar sits under the frames the ruler shows.
double pixelsPerFrame(TorvaTrackControl& lane, int visibleStart, int visibleEnd) {
  qrRect rect;
  lane.GetClientRect(rect);
  // The last visible frame is itself shown, hence the + 1: frames 0 to 99 over 500 pixels give 5
  // pixels a frame. An empty or reversed range counts as one frame.
  const double span = visibleEnd > visibleStart ? visibleEnd - visibleStart + 1.0 : 1.0;
  const double scale = rect.Width() / span;
  // A lane without width yet would give 0, and CalcFrameVal divides by this result.
  return scale > 0 ? scale : 1.0;
}

}  // namespace

// The end frame belongs to the segment, so the right edge is where the next frame starts. At 5
// pixels a frame with 10 as the first visible frame, a segment from 12 to 14 runs from 10 to 25,
// three frames wide. Edges are not clipped to the lane and may be negative; OnPaint skips bars
// that lie wholly outside.
void TorvaTrackControl::CalcSegmentRect(qrRect& rect, int first, int last, int visibleStart, int visibleEnd, int, int) {
  qrRect client;
  GetClientRect(client);
  const double scale = pixelsPerFrame(*this, visibleStart, visibleEnd);
  const long left = static_cast<long>((static_cast<double>(first) - visibleStart) * scale);
  const long right = static_cast<long>((static_cast<double>(last) + 1 - visibleStart) * scale);
  // A bar never vanishes: the narrowest is one pixel.
  rect.SetLTRB(left, client.Top() + 2, right > left ? right : left + 1, client.Bottom() - 2);
}

int TorvaTrackControl::CalcFrameVal(int x, int visibleStart, int visibleEnd, int, int) {
  // Rounds down rather than toward zero, so that a position left of the lane gives an earlier
  // frame. At 5 pixels a frame, x = 12 is two frames after the first visible one and x = -1 is one
  // before it; plain truncation would turn -1 into the first visible frame.
  return static_cast<int>(std::floor(x / pixelsPerFrame(*this, visibleStart, visibleEnd))) + visibleStart;
}

int TorvaTrackControl::CalcFrameVal(int x) const {
  // The cast is there because the longer overload is not const. The range is the one from the last
  // RecalcSegmentSizes.
  return const_cast<TorvaTrackControl*>(this)->CalcFrameVal(x, m_VisibleStart, m_VisibleEnd, 0, 0);
}

int TorvaTrackControl::CalcFrameX(int frame) const {
  auto& self = const_cast<TorvaTrackControl&>(*this);
  // Gives the left edge of a frame, rounded to the nearest pixel, whereas bar edges are cut off:
  // 7.5 becomes 8 here and 7 in CalcSegmentRect.
  return static_cast<int>(std::lround((frame - m_VisibleStart) * pixelsPerFrame(self, m_VisibleStart, m_VisibleEnd)));
}

// ---- bars and segments ----

int TorvaTrackControl::GetSegmentIndex(TorvaTrackSegmentControl* bar) const {
  for (int i = 0; i < m_Bars.count; ++i)
    if (m_Bars.data[i] == bar) return i;
  return -1;
}

// Removes both the segment and its bar. An index without a bar is ignored. Focus and last-window
// references are moved off the bar before it is deleted, as they would otherwise point at freed
// memory.
void TorvaTrackControl::DeleteSegment(int i) {
  TorvaTrackSegmentControl* bar = GetSegmentControl(i);
  if (!bar) return;
  // The bar may hold the focus or be the window last under the mouse.
  SetFocusWindow(this);
  qrEvent::ClearLastQrWindow();
  AnimTrackSegment* segment = bar->GetSegment();
  // The segment is looked up by pointer, not by i, because bars and segments need not be in the
  // same order between two calls of SyncBars.
  for (int s = 0; m_Track && segment && s < m_Track->getSegmentCount(); ++s)
    if (m_Track->getSegment(s) == segment) {
      m_Track->deleteSegment(s);
      break;
    }
  delete bar;
  m_Bars.del(i, 1, false);
  // Closes the gap in the numbering left by the deleted bar.
  for (int k = 0; k < m_Bars.count; ++k) m_Bars.data[k]->SetIndex(k);
}

void TorvaTrackControl::DeleteSelection() {
  // Goes from the last bar to the first, since DeleteSegment takes its bar out of the array and
  // shifts those behind it.
  for (int i = m_Bars.count - 1; i >= 0; --i)
    if (m_Bars.data[i]->GetSelected()) DeleteSegment(i);
}

void TorvaTrackControl::DeleteSegmentsInRange(int first, int last) {
  for (int i = m_Bars.count - 1; i >= 0; --i) {
    AnimTrackSegment* segment = m_Bars.data[i]->GetSegment();
    if (!segment) continue;
    const int s = segment->getFrameStart(), e = segment->getFrameEnd();
    // Any overlap, ends included, deletes the whole segment; nothing is trimmed. For the range 10
    // to 20, segments 5 to 12, 18 to 30 and 5 to 30 go, while 21 to 25 stays.
    if ((s >= first && s <= last) || (e >= first && e <= last) || (s <= first && e >= last)) DeleteSegment(i);
  }
}

bool TorvaTrackControl::IsTrackAvailable(int first, int last, int freeStart, int freeEnd, bool includeSelected) const {
  // The free range is a stretch the caller vouches for, and a request inside it skips the check
  // against the bars. A negative bound leaves that side open; with both negative there is no free
  // range and the bars decide.
  if (freeStart < 0 && freeEnd >= 0 && last <= freeEnd) return true;
  if (freeStart >= 0 && freeEnd < 0 && freeStart <= first) return true;
  if (freeStart >= 0 && freeEnd >= 0 && freeStart <= first && last <= freeEnd) return true;
  for (int i = m_Bars.count - 1; i >= 0; --i) {
    TorvaTrackSegmentControl* bar = m_Bars.data[i];
    AnimTrackSegment* segment = bar->GetSegment();
    if (!segment || (!includeSelected && bar->GetSelected())) continue;
    int s = segment->getFrameStart(), e = segment->getFrameEnd();
    // Starts from the segment's own frames and lets the bar replace them during a drag. OnPaint
    // places the original of a copy drag by the frames from this same call.
    bar->IsDragging(&s, &e);
    // Both ends count as occupied: against a segment from 10 to 20, a request for 20 to 25 fails
    // and one for 21 to 25 passes.
    if (s <= last && e >= first) return false;
  }
  return true;
}

// Returns -1 when there is no track, no segment, or the lock value is 2. A tie keeps the boundary
// found first. With segments 0 to 9 and 20 to 29, frame 14 gives 9 (5 away against 6) and frame 15
// gives 20.
int TorvaTrackControl::GetClosestSegmentBoundary(int frame) const {
  if (!m_Track || m_Track->lock == 2) return -1;
  int best = -1;
  for (int i = 0; i < m_Bars.count; ++i) {
    AnimTrackSegment* segment = m_Bars.data[i]->GetSegment();
    if (!segment) continue;
    const int s = segment->getFrameStart(), e = segment->getFrameEnd();
    // The first segment has nothing to be compared with, so its start is taken as it is, or its
    // end if the start is negative; -1 stands for nothing found yet.
    if (best == -1)
      best = s < 0 ? e : s;
    else if (std::abs(frame - s) < std::abs(frame - best))
      best = s;
    if (std::abs(frame - e) < std::abs(frame - best)) best = e;
  }
  return best;
}

// ---- selection ----

int TorvaTrackControl::GetFirstSelectedSegmentIndex() const {
  for (int i = 0; i < m_Bars.count; ++i)
    if (m_Bars.data[i]->GetSelected()) return i;
  return -1;
}

int TorvaTrackControl::GetLastSelectedSegmentIndex() const {
  for (int i = m_Bars.count - 1; i >= 0; --i)
    if (m_Bars.data[i]->GetSelected()) return i;
  return -1;
}

int TorvaTrackControl::GetFirstPrimarySelectedSegmentIndex() const {
  for (int i = 0; i < m_Bars.count; ++i)
    if (m_Bars.data[i]->GetSelected() && m_Bars.data[i]->GetPrimarySelection()) return i;
  return -1;
}

int TorvaTrackControl::GetNumSelectedSegments() const {
  int n = 0;
  for (int i = 0; i < m_Bars.count; ++i) n += m_Bars.data[i]->GetSelected() ? 1 : 0;
  return n;
}

// Keeps the selection one unbroken run when extending. A null bar with select off clears the
// selection, which is how OnMouseDown uses it; a null bar with select on changes nothing.
int TorvaTrackControl::SelectSegment(TorvaTrackSegmentControl* bar, bool select, bool extend) {
  if (!bar && select) return 0;
  // The run's ends are read before the loop below clears the flags they are found by.
  int first = GetFirstSelectedSegmentIndex(), last = GetLastSelectedSegmentIndex();
  if (!(extend && select))
    for (int i = 0; i < m_Bars.count; ++i) m_Bars.data[i]->SetSelected(false);
  if (!bar) return 0;
  if (!extend) {
    bar->SetSelected(select);
    return 0;
  }
  const int at = std::max(GetSegmentIndex(bar), 0);
  if (first < 0) first = last = at;
  int from = 0, to = -1;
  if (select) {
    // Stretches the run to reach the bar: with 2 to 3 selected, extending to 5 selects 2 to 5, bar
    // 4 included.
    from = std::min(first, at);
    to = std::max(last, at);
  } else if (first != last) {
    // Dropping the run's first bar keeps the rest; any other bar ends it.
    from = at == first ? first + 1 : first;
    to = at == first ? last : at - 1;
  }
  for (int i = from; i <= to && i < m_Bars.count; ++i) m_Bars.data[i]->SetSelected(true);
  return 0;
}

void TorvaTrackControl::SelectAllSegments() {
  TorvaTrackManager* tracks = Manager();
  // Goes through the manager instead of this lane's own SelectSegment, so without a manager
  // nothing is selected.
  for (int i = 0; tracks && i < m_Bars.count; ++i) tracks->SelectSegment(m_Bars.data[i], true, true, true);
}

// ---- order ----

void TorvaTrackControl::SortSegments() {
  if (!m_Track) return;
  // After this, bar i shows segment i. The sort swaps entries in both arrays together to keep that
  // pairing, and as list is a reference, the order changes in the track itself.
  SyncBars();
  qrArrayClass<AnimTrackSegment*>& list = m_Track->getSegmentList();
  const int n = std::min(m_Bars.count, list.count);
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      AnimTrackSegment *a = list.data[i], *b = list.data[j];
      const int si = a->getFrameStart(), ei = a->getFrameEnd(), sj = b->getFrameStart(), ej = b->getFrameEnd();
      if (sj < si || (si <= sj && sj < ei) || (sj == si && ej == ei)) {
        std::swap(list.data[i], list.data[j]);
        std::swap(m_Bars.data[i], m_Bars.data[j]);
      }
    }
  for (int i = 0; i < m_Bars.count; ++i) m_Bars.data[i]->SetIndex(i);
}

bool TorvaTrackControl::AreSelectedSegmentsFlippable() const {
  const int first = GetFirstSelectedSegmentIndex(), last = GetLastSelectedSegmentIndex();
  // Nothing selected counts as flippable, and FlipSelectedSegments then simply returns. A single
  // segment has nothing to change places with.
  if (first < 0) return true;
  if (first == last) return false;
  // Only the ends matter to the neighbours outside the run. Pose, transition, pose reads the same
  // reversed, but reversing pose, transition would put the transition where a pose was.
  return m_Bars.data[first]->IsPose() == m_Bars.data[last]->IsPose();
}

// Reverses everything from the first selected segment to the last, including unselected ones
// between them, and lays them end to end from the old start. Gaps inside the run are closed.
void TorvaTrackControl::FlipSelectedSegments() {
  if (!m_Track) return;
  SyncBars();
  const int first = GetFirstSelectedSegmentIndex(), last = GetLastSelectedSegmentIndex();
  qrArrayClass<AnimTrackSegment*>& list = m_Track->getSegmentList();
  if (first < 0 || last >= list.count) return;
  int start = list.data[first]->getFrameStart();
  // The bars keep their selection: it moves to the segment each bar shows.
  qrArrayClass<int> flags;
  for (int i = first; i <= last; ++i)
    flags.add((m_Bars.data[i]->GetSelected() ? 1 : 0) | (m_Bars.data[i]->GetPrimarySelection() ? 2 : 0));
  std::reverse(list.data + first, list.data + last + 1);
  for (int i = first; i <= last; ++i) {
    TorvaTrackSegmentControl* bar = m_Bars.data[i];
    // The bars stay in place and take over the reversed segments, so the SyncBars call inside
    // SortSegments finds the pairs already in order and does not move bars around.
    bar->SetSegment(list.data[i]);
    bar->SetSelected(flags.data[i - first] & 1);
    bar->SetPrimarySelection(flags.data[i - first] & 2);
    list.data[i]->setFrameStart(start);
    // If the first segment began at 10 and the reversed run has frame counts 8, 3 and 5, the new
    // starts are 10, 18 and 21.
    start += list.data[i]->getFrameCount();
  }
  SortSegments();
}

// ---- painting ----

namespace {

constexpr unsigned short kGrey2 = 0xDDDD, kGrey4 = 0xBBBB, kGrey8 = 0x7777;

// Draws two joined strokes through three points, which is one L-shaped half of a bevel.
void line(qrDevice& device, unsigned short grey, long x0, long y0, long x1, long y1, long x2, long y2) {
  device.SetForegroundColor(qrColor(grey, grey, grey, qrColor::eRGB));
  device.DeviceMoveTo(x0, y0);
  device.DeviceLineTo(x1, y1);
  device.DeviceLineTo(x2, y2);
}

// The bevel both backgrounds share: light along the bottom and right,
// dark along the left and top.
void bevel(qrDevice& device, const qrRect& c) {
  line(device, 0xFFFF, c.Left() + 2, c.Bottom() - 2, c.Right() - 2, c.Bottom() - 2, c.Right() - 2, c.Top() + 1);
  line(device, kGrey8, c.Left() + 1, c.Bottom() - 2, c.Left() + 1, c.Top() + 1, c.Right() - 2, c.Top() + 1);
}

}  // namespace

void TorvaTrackControl::DrawNormal(qrDevice& device) { DrawBackground(device, kGrey2, false); }

void TorvaTrackControl::DrawHilited(qrDevice& device) { DrawBackground(device, kGrey4, true); }

// A normal lane gets only a grey inner frame, so the parent's background drawn by OnPaint stays
// visible inside it. A selected lane is filled. The bevel goes on last, because the fill would
// cover it.
void TorvaTrackControl::DrawBackground(qrDevice& device, unsigned short level, bool filled) {
  qrRect c;
  GetClientRect(c);
  qrBrush black(0, 0, 0), grey(level, level, level);
  device.FrameRect(c, black);
  qrRect inner = c;
  inner.Inset(1, 1);
  if (filled)
    device.FillRect(inner, grey);
  else
    device.FrameRect(inner, grey);
  bevel(device, c);
}

void TorvaTrackControl::DrawRemoteLock(qrDevice& device) {
  qrRect c;
  GetClientRect(c);
  qrRect inner = c;
  inner.Inset(1, 1);
  {
    static const Pattern stripes = {{0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81}};
    RGBColor savedFore, savedBack;
    GetForeColor(&savedFore);
    GetBackColor(&savedBack);
    // The colours belong to the current QuickDraw port, so they are put back when this block ends,
    // before the text is drawn.
    const ScopeExit restore([&] {
      RGBForeColor(&savedFore);
      RGBBackColor(&savedBack);
    });
    const RGBColor pink{0xFFFF, 0xC8C8, 0xC8C8}, grey{kGrey2, kGrey2, kGrey2};
    // Pattern fills use the foreground colour for set bits and the background colour for clear
    // ones, so both must be set before the fill.
    RGBForeColor(&pink);
    RGBBackColor(&grey);
    Rect r;
    inner.GetPlatformRect(&r);
    ::FillRect(&r, &stripes);
  }
  qrFont font(qrFont::eSystemFont);
  font.SelectIntoDevice(&device);
  device.SetForegroundColor(qrColor(qrColor::eUIBlack));
  device.DeviceDrawTextTransparent("The camera track is disabled because the 'Use Comp Camera' feature is turned on.",
                                   c, 3);
}

// Paints in layers: parent background, lane, bars, then the ghosts of copied bars. With lock value
// 2 the lane shows the notice instead, without bars or selection.
bool TorvaTrackControl::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  const bool hostCamera = m_Track && m_Track->lock == 2;
  if (GetSelected() && !hostCamera)
    DrawHilited(device);
  else
    DrawNormal(device);
  if (hostCamera) {
    DrawRemoteLock(device);
    device.DrawToDevice(&device);
    return false;
  }
  qrRect client;
  GetClientRect(client);
  // Light tracks take the object colours.
  const int scheme = m_Track && m_Track->trackType == AnimTrack::kCameraTrack ? 1 : 0;
  auto paint = [&](TorvaTrackSegmentControl* bar, qrRect rect, bool ghost) {
    // Adjoining bars share an edge position, one ending at 15 where the next begins at 15. Taking
    // a pixel off keeps them apart. The rectangle is passed by value, so the caller's copy is
    // unchanged.
    rect.SetRight(rect.Right() - 1);
    rect.SetBottom(rect.Bottom() - 1);
    if (ghost)
      bar->DrawGhost(device, rect, scheme);
    else
      bar->DoPaint(device, rect, scheme);
  };
  for (int i = 0; i < m_Bars.count; ++i) {
    TorvaTrackSegmentControl* bar = m_Bars.data[i];
    AnimTrackSegment* segment = bar->GetSegment();
    if (!segment || segment->getFrameCount() == 0) continue;
    qrRect rect;
    int first = 0, last = 0;
    if (bar->IsCopyDragging() && bar->IsDragging(&first, &last)) {
      // The original stays where it was; its ghost follows the pointer.
      CalcSegmentRect(rect, first, last, m_VisibleStart, m_VisibleEnd, 0, 0);
      // The conflict mark is meant for the ghost, so it is off while the original is painted and
      // then set from the no-drop state for the second pass.
      const bool noDrop = bar->GetNoDrop();
      bar->SetConflict(false);
      paint(bar, rect, false);
      bar->SetConflict(noDrop);
      continue;
    }
    bar->GetWindowRect(rect);
    if (rect.Right() <= client.Left() || rect.Left() >= client.Right()) continue;
    paint(bar, rect, false);
  }
  // A separate pass, so that no bar later in the row is painted over a ghost.
  for (int i = 0; i < m_Bars.count; ++i) {
    TorvaTrackSegmentControl* bar = m_Bars.data[i];
    if (!bar->IsCopyDragging()) continue;
    qrRect rect;
    bar->GetWindowRect(rect);
    paint(bar, rect, true);
  }
  device.DrawToDevice(&device);
  // An open description editor lies over its bar: it draws again on top.
  for (int i = 0; i < m_Bars.count; ++i)
    if (m_Bars.data[i]->IsDescriptionEditShown()) m_Bars.data[i]->DescriptionEdit()->UpdateWindow();
  return false;
}

void TorvaTrackControl::OnIdle() {
  TorvaTrackSegmentControl* firstSelected = nullptr;
  for (int i = 0; i < m_Bars.count; ++i) {
    if (!m_Bars.data[i]->GetSelected()) continue;
    TorvaTrackSegmentControl::AnimateMarquee();
    if (!firstSelected) firstSelected = m_Bars.data[i];
  }
  // With no selected bar there is no marquee to move: the lane neither repaints nor asks for
  // another idle pass.
  if (!firstSelected) return;
  UpdateControl();
  // The frame marches on at its own pace, not at every idle pass.
  RequestIdleAt(TorvaTrackSegmentControl::m_LastAnimTime + TorvaTrackSegmentControl::m_TimeToAnimate + 1);
}

// ---- mouse and keys ----

void TorvaTrackControl::RecordUndo() {
  // Covers the manager's whole track list, not just this lane's track. HandleKey calls it before
  // the manager acts, so the earlier state is what gets recorded.
  if (TorvaTrackManager* tracks = Manager()) VeskUndoAddModify(tracks->GetAnimTrackListAsSceneMembers(), false);
}

// A click selects the lane: Shift extends the track selection and keeps the selected bars, and
// Command also selects the objects of the selected tracks. The manager's selection is changed
// before the panes, options window and lanes are refreshed, since they are to show the new state.
bool TorvaTrackControl::OnMouseDown(qrEvent& event) {
  if (!m_Track || m_Track->lock != 1) {
    SysBeep(1);
    return true;
  }
  TorvaTrackManager* tracks = Manager();
  TorvaAnimWindow* window = Window();
  SetFocusWindow(this);
  if (!event.m_ShiftDown) SelectSegment(nullptr, false, false);
  if (!tracks || !window) return true;
  tracks->SelectTrack(this, true, event.m_ShiftDown);
  if (event.m_CommandDown) tracks->SelectAllObjectsForSelectedTracks(nullptr);
  window->UpdatePanes(-1);
  if (TorvaApp* app = GetApp(); app && app->optionsWindow) app->optionsWindow->RefreshViewer();
  tracks->RedrawTracks(nullptr);
  SetFocusWindow(window);
  return true;
}

bool TorvaTrackControl::OnKeyDown(qrEvent& event) {
  // The key counts as coming from the lane, so HandleKey also redraws. The result is true even for
  // keys that HandleKey ignores.
  HandleKey(event, true);
  return true;
}

// With fromLane off, the selection and delete keys still act but the redraw is left out, so such a
// caller has to do it.
void TorvaTrackControl::HandleKey(qrEvent& event, bool fromLane) {
  TorvaTrackManager* tracks = Manager();
  TorvaAnimWindow* window = Window();
  if (!tracks || !window) return;
  const bool shift = event.m_ShiftDown;
  switch (event.m_Key) {
    case 28:
    case 30:
      RecordUndo();
      tracks->SelectPrevSegment(this, shift);
      if (fromLane) tracks->RedrawTracks(this);
      break;
    case 29:
    case 31:
      RecordUndo();
      tracks->SelectNextSegment(this, shift);
      if (fromLane) tracks->RedrawTracks(this);
      break;
    case ' ':
      // Play stops a playing range; anything else plays the work area.
      window->SendMessage(window->AmIPlaying() ? kPlay : kPlayWorkArea, 0, eEventPlatform);
      break;
    case 'R':
    case 'r':
      // R does nothing without Command. With it, Shift chooses between the two render commands
      // sent to the options window.
      if (!event.m_CommandDown) break;
      if (TorvaApp* app = GetApp(); app && app->optionsWindow)
        if (auto* setup = dynamic_cast<qrWindow*>(app->optionsWindow))
          setup->SendMessage(shift ? kRenderOK : kRenderFrame, 0, eEventPlatform);
      break;
    case 8:
    case 127:
      // The undo step comes before the deletion, and the bar sizes are worked out after it, once
      // the remaining segments are settled.
      RecordUndo();
      tracks->DeleteSelection();
      tracks->RecalcAllSegments(nullptr);
      if (fromLane) {
        // Sets the frame that is already current: the number stays the same, but the segments
        // under it may have just been deleted.
        window->SetFrame(tracks->GetCurrFrame(), false);
        tracks->RedrawTracks(this);
      }
      break;
    // Shift goes to the start of the work area, otherwise to the start of the full frame range.
    case 1: window->SetFrame(shift ? tracks->GetWorkFrameStart() : tracks->GetFrameStart(), false); break;
    default: break;
  }
}
