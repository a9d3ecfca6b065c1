#include "ui/animation/TorvaTrackControl.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/tracks/TorvaTrackManager.h"
#include "platform/toolbox/Dialogs.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr int kLaneHeight = 18;

}  // namespace

TorvaTrackControl::TorvaTrackControl(qrRect& rect, qrWindow* parent, long id, AnimTrack* track,
                                     TorvaTrackEditControl* nameCell)
    : qrControl(rect, parent, "Track", id), m_Track(track), m_NameCell(nameCell) {}

TorvaTrackControl::~TorvaTrackControl() { DeleteAllSegments(); }

bool TorvaTrackControl::GetSelected() const { return m_NameCell && m_NameCell->GetSelected(); }

void TorvaTrackControl::SetSelected(bool on) {
  if (m_NameCell) m_NameCell->SetSelected(on);
  if (m_Track) m_Track->selected = on;
  if (on) return;
  for (int i = 0; i < m_Bars.count; ++i) {
    m_Bars.data[i]->SetSelected(false);
    m_Bars.data[i]->SetPrimarySelection(false);
  }
}

TorvaTrackSegmentControl* TorvaTrackControl::GetSegmentControl(int i) const {
  return i >= 0 && i < m_Bars.count ? m_Bars.data[i] : nullptr;
}

TorvaTrackSegmentControl* TorvaTrackControl::InsertSegment(AnimTrackSegment* segment, int index) {
  qrRect rect(0, 0, 1, kLaneHeight);
  auto* bar = new TorvaTrackSegmentControl(rect, this, "Segment", m_NextBarID++, segment, index,
                                           segment && segment->getType() == AnimTrack::kPose);
  if (index < 0 || index > m_Bars.count) index = m_Bars.count;
  m_Bars.insert(bar, index - 1);  // after the bar before
  for (int i = 0; i < m_Bars.count; ++i) m_Bars.data[i]->SetIndex(i);
  return bar;
}

void TorvaTrackControl::DeleteAllSegments(bool withSegments) {
  for (int i = 0; i < m_Bars.count; ++i) delete m_Bars.data[i];
  m_Bars.count = 0;
  if (!withSegments || !m_Track) return;
  for (int s = m_Track->getSegmentCount() - 1; s >= 0; --s) m_Track->deleteSegment(s);
}

void TorvaTrackControl::ValidateSegments() {
  if (!m_Track) return;
  qrArrayClass<TorvaTrackSegmentControl*> kept;
  for (int s = 0; s < m_Track->getSegmentCount(); ++s) {
    AnimTrackSegment* segment = m_Track->getSegment(s);
    TorvaTrackSegmentControl* found = nullptr;
    for (int i = 0; !found && i < m_Bars.count; ++i)
      if (m_Bars.data[i] && m_Bars.data[i]->GetSegment() == segment) {
        found = m_Bars.data[i];
        m_Bars.data[i] = nullptr;
      }
    if (!found) {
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

void TorvaTrackControl::RecalcSegmentSizes(int visibleStart, int visibleEnd, int, int) {
  m_VisibleStart = visibleStart;
  m_VisibleEnd = visibleEnd;
  qrRect lane;
  GetClientRect(lane);
  const double span = visibleEnd > visibleStart ? visibleEnd - visibleStart + 1 : 1;
  const double scale = lane.Width() / span;
  for (int i = 0; i < m_Bars.count; ++i) {
    AnimTrackSegment* segment = m_Bars.data[i]->GetSegment();
    if (!segment) continue;
    const long left = static_cast<long>((segment->getFrameStart() - visibleStart) * scale);
    const long right = static_cast<long>((segment->getFrameEnd() + 1 - visibleStart) * scale);
    qrRect bar(left, 0, right > left ? right : left + 1, kLaneHeight);
    m_Bars.data[i]->SetWindowRect(bar);
  }
}

TorvaTrackManager* TorvaTrackControl::Manager() const {
  qrWindow* area = GetParent();
  auto* window = area ? dynamic_cast<TorvaAnimWindow*>(area->GetParent()) : nullptr;
  return window ? &window->GetTrackManager() : nullptr;
}

bool TorvaTrackControl::OnDoubleClick(qrEvent& event) {
  if (!m_Track) return true;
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
  if (now < ruler->GetTrackFrameFromPos(x - 10) || now > ruler->GetTrackFrameFromPos(x + 10))
    window->SetFrame(ruler->GetTrackFrameFromPos(x), false);
  window->SendMessage(TorvaAnimWindow::kAddPose, 0, eEventPlatform);
  return true;
}

// Typed edges go through the same rules as dragged ones: the neighbours
// follow, no snapping.
int TorvaTrackControl::ChangeSegmentStart(int index, int frame) {
  TorvaTrackSegmentControl* bar = GetSegmentControl(index);
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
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
  if (segment->getFrameEnd() == frame) return 0;
  if (TorvaTrackManager* tracks = Manager())
    tracks->AdjustSegmentRight(bar, segment->getFrameStart(), segment->getFrameEnd(), -1, -1, true, true, 0, frame, 0,
                               0, nullptr);
  return 0;
}

void TorvaTrackControl::SetObjectList(qrArrayClass<Object*>& objects) {
  if (m_Track) m_Track->setObjectList(objects);
}

void TorvaTrackControl::SetCameraList(qrArrayClass<Camera*>& cameras) {
  if (m_Track) m_Track->setCameraList(cameras);
}

void TorvaTrackControl::DeleteObjects(qrArrayClass<Object*>& objects) {
  if (!m_Track) return;
  bool any = false;
  for (int i = 0; i < objects.count; ++i) {
    int at = -1;
    if (objects.data[i] && m_Track->findObject(objects.data[i], &at)) {
      m_Track->removeObject(at);
      any = true;
    }
  }
  if (!any) return;
  for (int s = 0; s < m_Track->getSegmentCount(); ++s) m_Track->getSegment(s)->deleteObjects(objects);
}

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

void TorvaTrackControl::CloneTrack(TorvaTrackControl* source, qrArrayClass<Object*>& oldObjects,
                                   qrArrayClass<Object*>& newObjects) {
  if (!m_Track || !source || !source->m_Track) return;
  qrArrayClass<Object*> copies = m_Track->getObjectList();
  *m_Track = *source->m_Track;
  m_Track->cloneTrack(source->m_Track, oldObjects, newObjects);
  if (copies.count > 0) m_Track->setObjectList(copies);
  ValidateSegments();
}

namespace {

double pixelsPerFrame(TorvaTrackControl& lane, int visibleStart, int visibleEnd) {
  qrRect rect;
  lane.GetClientRect(rect);
  const double span = visibleEnd > visibleStart ? visibleEnd - visibleStart + 1 : 1;
  const double scale = rect.Width() / span;
  return scale > 0 ? scale : 1.0;
}

}  // namespace

int TorvaTrackControl::CalcFrameVal(int x) const {
  auto& self = const_cast<TorvaTrackControl&>(*this);
  const double scale = pixelsPerFrame(self, m_VisibleStart, m_VisibleEnd);
  return static_cast<int>(std::floor(x / scale)) + m_VisibleStart;
}

int TorvaTrackControl::CalcFrameX(int frame) const {
  auto& self = const_cast<TorvaTrackControl&>(*this);
  return static_cast<int>(std::lround((frame - m_VisibleStart) * pixelsPerFrame(self, m_VisibleStart, m_VisibleEnd)));
}

int TorvaTrackControl::GetSegmentIndex(TorvaTrackSegmentControl* bar) const {
  for (int i = 0; i < m_Bars.count; ++i)
    if (m_Bars.data[i] == bar) return i;
  return -1;
}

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

void TorvaTrackControl::SelectSegment(TorvaTrackSegmentControl* bar, bool select, bool extend) {
  const int at = GetSegmentIndex(bar);
  if (at < 0) return;
  const int first = GetFirstSelectedSegmentIndex(), last = GetLastSelectedSegmentIndex();
  if (!extend || first < 0) {
    bar->SetSelected(select);
    return;
  }
  // The selected range grows to the bar, or shrinks to end before it.
  const int from = select ? std::min(first, at) : at;
  const int to = select ? std::max(last, at) : last;
  for (int i = from; i <= to; ++i) m_Bars.data[i]->SetSelected(select);
}

void TorvaTrackControl::SortSegments() {
  if (!m_Track) return;
  qrArrayClass<AnimTrackSegment*>& list = m_Track->getSegmentList();
  std::stable_sort(list.data, list.data + list.count,
                   [](AnimTrackSegment* a, AnimTrackSegment* b) { return a->getFrameStart() < b->getFrameStart(); });
  ValidateSegments();
}

void TorvaTrackControl::DeleteSelection() {
  for (int i = m_Bars.count - 1; i >= 0; --i) {
    TorvaTrackSegmentControl* bar = m_Bars.data[i];
    if (!bar->GetSelected()) continue;
    AnimTrackSegment* segment = bar->GetSegment();
    delete bar;
    m_Bars.del(i, 1, false);
    for (int s = 0; m_Track && s < m_Track->getSegmentCount(); ++s)
      if (m_Track->getSegment(s) == segment) {
        m_Track->deleteSegment(s);
        break;
      }
  }
  for (int i = 0; i < m_Bars.count; ++i) m_Bars.data[i]->SetIndex(i);
}

bool TorvaTrackControl::AreSelectedSegmentsFlippable() const {
  const int first = GetFirstSelectedSegmentIndex(), last = GetLastSelectedSegmentIndex();
  if (first < 0) return true;
  return m_Bars.data[first]->IsPose() == m_Bars.data[last]->IsPose();
}

void TorvaTrackControl::FlipSelectedSegments() {
  const int first = GetFirstSelectedSegmentIndex(), last = GetLastSelectedSegmentIndex();
  if (first < 0 || first == last) return;
  // Each segment is mirrored within the frames the selection spans.
  const int from = m_Bars.data[first]->GetSegment()->getFrameStart();
  const int to = m_Bars.data[last]->GetSegment()->getFrameEnd();
  for (int i = first; i <= last; ++i) {
    AnimTrackSegment* segment = m_Bars.data[i]->GetSegment();
    segment->setFrameStart(from + to - segment->getFrameEnd());
  }
  SortSegments();
}
