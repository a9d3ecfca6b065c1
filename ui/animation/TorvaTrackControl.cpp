#include "ui/animation/TorvaTrackControl.h"

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"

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

void TorvaTrackControl::DeleteAllSegments() {
  for (int i = 0; i < m_Bars.count; ++i) delete m_Bars.data[i];
  m_Bars.count = 0;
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

int TorvaTrackControl::ChangeSegmentStart(int index, int frame) {
  TorvaTrackSegmentControl* bar = GetSegmentControl(index);
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  if (!segment) return -1;
  const int last = segment->getFrameEnd();
  if (frame > last) return 0;
  segment->setFrameStart(frame);
  segment->setFrameCount(last - frame + 1);
  segment->cacheDirty = true;
  return 0;
}

int TorvaTrackControl::ChangeSegmentEnd(int index, int frame) {
  TorvaTrackSegmentControl* bar = GetSegmentControl(index);
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  if (!segment) return -1;
  if (frame - 1 < segment->getFrameStart()) return 0;
  segment->setFrameCount(frame - segment->getFrameStart());
  segment->cacheDirty = true;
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
