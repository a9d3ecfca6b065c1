// qrScrollbar: a scroll bar drawn and tracked by the toolkit. It keeps a
// minimum, maximum, position and page size and reports arrow, page and
// thumb actions to its parent, which decides what a step means (typically
// answering with IncrementPos or IncrementPage): the bar never moves its
// position for arrows and pages itself.
#pragma once

#include "ui/toolkit/qrControl.h"

class qrScrollbar : public qrControl {
 public:
  // Event types of the tracking messages (their value is 0, the thumb's the
  // new position).
  enum eScrollMessage : long {
    eScrollLineToMax = 13,
    eScrollLineToMin = 14,
    eScrollPageToMax = 15,
    eScrollPageToMin = 16,
    eScrollOther = 17,
  };
  // The parts of the bar.
  enum ePart : int {
    ePartNone = 0,
    ePartLineToMin = 20,
    ePartLineToMax = 21,
    ePartPageToMin = 22,
    ePartPageToMax = 23,
    ePartThumb = 129
  };
  static constexpr int kBarWidth = 16;
  // Held arrows and pages repeat after this many ticks, then at every kRepeatTicks.
  static constexpr uint32_t kFirstRepeatTicks = 20;
  static constexpr uint32_t kRepeatTicks = 5;

  qrScrollbar(qrRect& rect, qrWindow* parent, long commandID, bool vertical, long min = 0, long max = 0, long pos = 0);
  ~qrScrollbar() override = default;

  void SetWindowRect(qrRect& rect) override;
  bool OnCommand(qrEvent&) override { return false; }
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  void Initialize() override;

  virtual void SetMin(long v);
  virtual void SetMax(long v);
  virtual void SetPos(long v);
  virtual long GetMin() { return m_Min; }
  virtual long GetMax() { return m_Max; }
  virtual long GetPos() { return m_Pos; }
  virtual void SetPageSize(long size) { m_PageSize = size; }
  virtual void IncrementPage(long n) { SetPos(GetPos() + n * m_PageSize); }
  virtual void IncrementPos(long n) { SetPos(GetPos() + n); }
  virtual void SetMinMax(long min, long max);
  virtual void SetMinMaxPos(long min, long max, long pos);
  // Lays the bar along the control's window rectangle, overlapping its edge by one pixel.
  virtual void ResizeScrollbar();
  // Clamps the position (to the maximum, then the minimum: a minimum above
  // the maximum wins) and redraws.
  virtual void SetScrollbarValues();

  // The part of the bar at a point of the control.
  ePart PartAt(long x, long y);
  bool IsVertical() const { return m_Vertical; }

 private:
  // Along the bar: its length, the track's ends and the thumb's start.
  long Length();
  long ThumbStart();
  bool HasThumb() { return m_Max > m_Min && Length() > 3 * kBarWidth; }
  long Along(long x, long y) { return m_Vertical ? y : x; }
  void TrackRepeating(ePart part);
  void TrackThumb(long pressedAt);
  // The bar's rectangle in the control: kBarWidth across, the control's length.
  qrRect BarRect();
  qrRect PartRect(long from, long to);

  bool m_Vertical;
  long m_Min = 0, m_Max = 0, m_Pos = 0;
  long m_PageSize = 1;
  bool m_Tracking = false;
  // The thumb's start while it is dragged (-1 otherwise).
  long m_DraggedThumb = -1;
  qrRect m_BarRect;
};
