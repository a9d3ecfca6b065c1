/*
 * Edits one value or a pair on a horizontal bar, optionally mirrored in edit fields. A press
 * chooses a drag state, and moves turn the pointer's x into a value through CalcValueFromPos;
 * CentreOf does the reverse to place the thumbs for painting and hit tests. Typed numbers come in
 * through OnCommand, which applies the hard limits instead of the bar's range. Both routes settle
 * the values first, then refresh the fields and the control, and only then report to the parent.
 * The bar starts after the label, whose width the first OnPaint works out.
 */
#include "ui/toolkit/qrSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "core/Failure.h"
#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrRegion.h"
#include "ui/toolkit/qrShapes.h"

namespace {

constexpr int kFieldWidth = 35, kFieldHeight = 16;

// Halves away from zero, as the fields and the caption show whole numbers.
double RoundHalfAway(double v) { return std::trunc(v < 0 ? v - 0.5 : v + 0.5); }

// Without decimals 2.5 gives "3" and -2.5 gives "-3"; printf alone would round such halves to the
// even neighbour, "2" and "-2". With decimals printf does the rounding, to at most nine places.
void FormatValue(char* out, int size, double value, long decimals) {
  if (decimals <= 0)
    std::snprintf(out, size, "%.0f", RoundHalfAway(value));
  else
    std::snprintf(out, size, "%.*f", static_cast<int>(std::min(decimals, 9L)), value);
}

// Text that does not start with a number, or no text, leaves the result at 0; anything after the
// number is ignored, so "12abc" reads as 12.
float ReadNumber(qrEditField& field) {
  char text[qrEditField::kTextSize];
  field.GetText(text);
  float v = 0;
  std::sscanf(text, "%f", &v);
  return v;
}

RGBColor UIColour(qrColor::eUIColor c) { return qrShapes::Rgb(qrColor(c)); }

// Exhausted memory throws an allocation Failure, the toolkit's convention.
template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... args) {
  T* made = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!made) throw Failure::allocation("slider part");
  return std::unique_ptr<T>(made);
}

std::unique_ptr<qrEditField> NewField(qrRect& r, qrWindow* parent, long id) { return Make<qrEditField>(r, parent, id); }

}  // namespace

qrSlider::qrSlider(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double minimum, double maximum,
                   double value, long decimals, eTextPos textPos, bool withFields, bool logScale, bool doubleSlider,
                   bool crossover, int value2, bool middleDragBar)
    : qrControl(rect, parent, caption, commandId) {
  // Has to come before the assignments below: most members have no initial value of their own, and
  // this call resets every setting.
  qrSlider::Initialize();
  // Initialize cleared the identifier the base took: the slider reports under it.
  m_ControlID = commandId;
  m_Min = minimum;
  m_Max = maximum;
  m_Value = value;
  m_Decimals = decimals;
  m_TextPos = textPos;
  m_LogScale = logScale;
  // The curve is computed from m_Min and m_Max, so the range must already be stored.
  if (logScale) BuildCurve();
  m_DoubleSlider = doubleSlider;
  m_Crossover = crossover;
  m_Value2 = value2;
  m_MiddleDragBar = middleDragBar;
  DoWindowCreate();
  // The fields come last because they take m_ControlID, and their texts need the values and the
  // decimals.
  if (withFields) {
    MakeFields(doubleSlider ? 2 : 1);
    UpdateEdit();
  }
}

// Defined here, where qrEditField is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
qrSlider::~qrSlider() = default;

void qrSlider::Initialize() {
  qrControl::Initialize();
  m_Field1.reset();
  m_Field2.reset();
  m_Min = m_Max = 0;
  m_HasHardMin = m_HasHardMax = false;
  m_HardMin = m_HardMax = 0;
  m_TextPos = eTextLeft;
  // -1 marks the label as not yet measured. OnPaint replaces it once and the width then stays
  // until Initialize runs again.
  m_LabelWidth = -1;
  m_Value = m_Value2 = 0;
  m_DragPos1 = m_DragPos2 = 0;
  m_LastMouse = m_PressPos = 0;
  m_Moved = false;
  m_GrabOffset1 = m_GrabOffset2 = 0;
  m_Decimals = 0;
  m_LogScale = false;
  m_Curve.reset();
  m_HasDetent = false;
  m_Detent = 0;
  m_DoubleSlider = false;
  m_Crossover = false;
  m_DoubleClamp = kNoClamp;
  m_MiddleDragBar = false;
  m_DragState = eDragNone;
}

// Drops the old fields with their texts and makes new ones under the slider's own identifier. The
// new fields start without the values, so callers follow with UpdateEdit. The rectangle used here
// is provisional; PlaceFields sets the real one.
void qrSlider::MakeFields(int count) {
  m_Field1.reset();
  m_Field2.reset();
  qrRect r(0, 0, kFieldWidth, kFieldHeight);
  m_Field1 = NewField(r, this, m_ControlID);
  if (count == 2) m_Field2 = NewField(r, this, m_ControlID);
  PlaceFields();
}

// Lays the fields out from the right edge. With a client right of 200, a single field spans 160 to
// 195; a pair spans 120 to 155 and 160 to 195.
void qrSlider::PlaceFields() {
  if (!m_Field1) return;
  qrRect client;
  GetClientRect(client);
  const long left = client.Right() - (m_Field2 ? 80 : 40);
  qrRect r(left, 0, left + kFieldWidth, kFieldHeight);
  m_Field1->SetWindowRect(r);
  if (m_Field2) {
    qrRect r2(left + 40, 0, left + 40 + kFieldWidth, kFieldHeight);
    m_Field2->SetWindowRect(r2);
  }
}

void qrSlider::SetWindowRect(qrRect& rect) {
  qrControl::SetWindowRect(rect);
  // Must follow the base call, because the fields hang on the right edge of the new client area.
  PlaceFields();
  UpdateEdit();
}

// The log scale. With a minimum in [0, 1) and a maximum above 1 the left half
// of the bar runs linearly from the minimum to 1 and the right half on a curve
// from 1 to the maximum, so the mapping is continuous and monotonic across the
// middle; otherwise one curve covers the whole bar. Each curve puts a tenth of
// its range at its middle input.
bool qrSlider::SplitLogScale() const { return m_Min >= 0 && m_Min < 1 && m_Max > 1; }

// For a range of 0 to 101 the split curve covers inputs 0.5 to 1 and passes through 1, 11 and 101.
// For 10 to 110 there is no split, and the curve passes through 10, 20 and 110.
void qrSlider::BuildCurve() {
  if (SplitLogScale())
    m_Curve = Make<Gamma>(0.5, 1.0, 1.0, 1.0 + (m_Max - 1.0) / 10, m_Max);
  else
    m_Curve = Make<Gamma>(0.0, 1.0, m_Min, m_Min + (m_Max - m_Min) / 10, m_Max);
}

// With a label width of 50, a bar 200 wide and a range of 0 to 100, the value 25 lies at 50 + 200
// * 25 / 100 = 100. On a split log scale from 0, the value 0.5 also lies at 100, a quarter of the
// way along. The linear branch does not hold its result to the bar; GetIndicatorCenter does that.
double qrSlider::CentreOf(double v) {
  const double L = m_LabelWidth, w = GetBarWidth();
  if (!m_LogScale || !m_Curve) return L + w * (v - m_Min) / (m_Max - m_Min);
  if (v < m_Min) return L;
  if (SplitLogScale() && v < 1) return L + w * 0.5 * (v - m_Min) / (1 - m_Min);
  return L + w * m_Curve->input(std::min(v, m_Max));
}

int qrSlider::GetIndicatorCenter(bool first) {
  double c = CentreOf(first ? m_Value : m_Value2);
  // An empty range, an empty bar or a typed "nan" has no place on the bar.
  if (std::isnan(c)) c = GetBarLeft();
  // A typed value may lie outside the range: 150 on a 0 to 100 bar spanning 50 to 250 computes to
  // 350 and is shown at 250. The hold comes before the cast because an empty range can give an
  // infinite centre, which does not convert to int.
  const double held = std::max<double>(std::min<double>(c, GetBarRight()), GetBarLeft());
  return static_cast<int>(held);
}

// The inverse of CentreOf: on a bar from 50 to 250 with a range of 0 to 100, position 100 gives 50
// * 100 / 200 = 25. The linear branch runs on past the ends, so a caller that needs a value within
// the range has to clamp it, as OnMouseMove does for a single thumb.
double qrSlider::CalcValueFromPos(int pos) {
  const double d = pos - GetBarLeft(), w = GetBarWidth();
  double v;
  if (w <= 0 || m_Max == m_Min) {
    v = m_Min;  // no bar to map: the drag rests at the minimum
  } else if (!m_LogScale || !m_Curve) {
    v = m_Min + d * (m_Max - m_Min) / w;
  } else if (d <= 0) {
    v = m_Min;
  } else {
    // t is the fraction of the bar. On a split scale from 0, t = 0.25 gives 2 * 0.25 * 1 = 0.5.
    const double t = std::min(d / w, 1.0);
    if (SplitLogScale() && t < 0.5)
      v = m_Min + 2 * t * (1 - m_Min);
    else
      v = m_Curve->output(t);
  }
  // The catch distance is in value units, not pixels, and is exclusive: with a detent at 50, 47.5
  // snaps to 50 but 47 stays.
  if (m_HasDetent && std::fabs(v - m_Detent) < 3.0) v = m_Detent;
  return v;
}

int qrSlider::GetBarLeft() {
  qrRect client;
  GetClientRect(client);
  return static_cast<int>(client.Left()) + m_LabelWidth;
}

// The thumb and its shadow reach up to 6 pixels right of the centre, so a thumb at the end of the
// bar still fits in this margin.
int qrSlider::GetBarRight() {
  qrRect client;
  GetClientRect(client);
  return static_cast<int>(client.Right()) - 10;
}

// The thumb's shadow is drawn 7 pixels below the bar, which this margin puts on the last row of
// the client area.
int qrSlider::GetBarBottom() {
  qrRect client;
  GetClientRect(client);
  return static_cast<int>(client.Bottom()) - 8;
}

// Only the other value moves. With fixed at 10 and a clamp of 20, 50 becomes 30 and -40 becomes
// -10. A clamp at or below kNoClamp turns the rule off.
void qrSlider::Clamp(double fixed, double& other, double clamp) {
  if (clamp <= kNoClamp) return;
  if (other - fixed > clamp) other = fixed + clamp;
  if (fixed - other > clamp) other = fixed - clamp;
}

// Stores the value as given: neither the range nor the hard limits are applied, and no change
// message is sent from here.
void qrSlider::SetValue(double value) {
  m_Value = value;
  UpdateControl();
  UpdateEdit();
}

void qrSlider::SetValue2(double value) {
  m_Value2 = value;
  // Without crossover the second value cannot go below the first: with the first at 40, setting 30
  // stores 40.
  if (m_DoubleSlider && !m_Crossover) m_Value2 = std::max(m_Value2, m_Value);
  UpdateControl();
  UpdateEdit();
}

// Only records the limit; the values stay as they are until PinNewValue next runs.
void qrSlider::SetHardMin(double low) {
  m_HardMin = low;
  m_HasHardMin = true;
}

void qrSlider::SetHardMax(double high) {
  m_HardMax = high;
  m_HasHardMax = true;
}

void qrSlider::SetHardLimits(double low, double high) {
  SetHardMin(low);
  SetHardMax(high);
}

// Switching on rebuilds the curve from the current range. Switching off can leave the old curve in
// place, since the mapping tests m_LogScale first.
void qrSlider::SetLogScale(bool on) {
  m_LogScale = on;
  if (on) BuildCurve();
}

void qrSlider::SetDetantValue(long detent) {
  m_HasDetent = true;
  m_Detent = detent;
}

void qrSlider::SetMin(double m) {
  m_Min = m;
  if (m_Value < m) m_Value = m;
  UpdateControl();
}

void qrSlider::SetMax(double m) {
  m_Max = m;
  if (m_Value > m) m_Value = m;
  UpdateControl();
}

void qrSlider::SetDecimals(long decimals) {
  m_Decimals = decimals;
  UpdateControl();
}

void qrSlider::SetMinMaxDecimals(double minimum, double maximum, long decimals) {
  m_Min = minimum;
  m_Max = maximum;
  m_Decimals = decimals;
  // The maximum is checked last, so it decides if the two limits are reversed.
  if (m_Value < m_Min) m_Value = m_Min;
  if (m_Value > m_Max) m_Value = m_Max;
  UpdateControl();
}

void qrSlider::SetDoubleClamp(double clamp) {
  m_DoubleClamp = clamp;
  // The first value stays and the second gives way: 10 and 50 with a clamp of 20 become 10 and 30.
  if (m_DoubleSlider) Clamp(m_Value, m_Value2, clamp);
  UpdateControl();
}

void qrSlider::SetDoubleSlider(bool on) {
  m_DoubleSlider = on;
  if (on && !m_Crossover) m_Value2 = std::max(m_Value2, m_Value);
  // The fields are remade only if the slider already has some, so one built without fields stays
  // without them in either mode.
  if (on && m_Field1 && !m_Field2) {
    MakeFields(2);
    UpdateEdit();
  } else if (!on && m_Field2) {
    MakeFields(1);
    UpdateEdit();
  }
  UpdateControl();
}

void qrSlider::FormatFieldValue(char* out, int size, double value, long decimals) {
  FormatValue(out, size, value, decimals);
  // Whole numbers must leave here: the stripping below would turn "100" into "1".
  if (decimals <= 0) return;
  // 1.50 shows as 1.5 and 2.00 as 2.
  size_t n = std::strlen(out);
  while (n > 0 && out[n - 1] == '0') out[--n] = 0;
  if (n > 0 && out[n - 1] == '.') out[--n] = 0;
}

void qrSlider::UpdateEdit() {
  char text[64];
  if (m_Field1) {
    FormatFieldValue(text, sizeof text, m_Value, m_Decimals);
    m_Field1->SetText(text);
  }
  if (m_Field2) {
    FormatFieldValue(text, sizeof text, m_Value2, m_Decimals);
    m_Field2->SetText(text);
  }
}

// Takes the field's origin off the point, so the test runs in the field's own coordinates, with
// the right and bottom edges outside. A missing field gives false, so after true the caller can
// use Field(first) without a null test.
bool qrSlider::PtInEdit(qrEvent& event, bool first) {
  qrEditField* field = Field(first);
  if (!field) return false;
  qrRect r;
  field->GetWindowRect(r);
  qrRect client;
  field->GetClientRect(client);
  const long x = event.m_Point.x() - r.Left(), y = event.m_Point.y() - r.Top();
  return x >= client.Left() && y >= client.Top() && x < client.Right() && y < client.Bottom();
}

void qrSlider::PinNewValue() {
  if (m_HasHardMin) {
    m_Value = std::max(m_Value, m_HardMin);
    m_Value2 = std::max(m_Value2, m_HardMin);
  }
  // Applied after the minimum, so the maximum wins if the two limits cross.
  if (m_HasHardMax) {
    m_Value = std::min(m_Value, m_HardMax);
    m_Value2 = std::min(m_Value2, m_HardMax);
  }
}

// Takes a commit or tab from a field, reads all fields again, settles the pair and passes the same
// code on to the parent.
bool qrSlider::OnCommand(qrEvent& event) {
  const long code = event.m_Message;
  if (code != eMsgCommit && code != eMsgTab) return false;
  if (!m_Field1) return false;
  const double typed = ReadNumber(*m_Field1);
  // Fields show rounded text, so an untouched first field may read back slightly off. A difference
  // above 1 is taken as an edit of the first value and decides below which value gives way.
  const bool large = std::fabs(typed - m_Value) > 1.0;
  m_Value = typed;
  if (m_Field2) m_Value2 = ReadNumber(*m_Field2);
  // From 20 and 30, typing 50 in the first field is a large change, so the first stops at 30.
  // Typing 10 in the second leaves the first unchanged, so the second is lifted back to 20.
  if (m_DoubleSlider && !m_Crossover && m_Value > m_Value2) {
    if (large)
      m_Value = m_Value2;
    else
      m_Value2 = m_Value;
  }
  if (m_DoubleSlider && m_DoubleClamp > kNoClamp) {
    // From 20 and 30 with a clamp of 15, typing 5 in the first field pulls the second to 20, while
    // typing 50 in the second pulls the first to 35.
    if (large)
      Clamp(m_Value, m_Value2, m_DoubleClamp);
    else
      Clamp(m_Value2, m_Value, m_DoubleClamp);
    UpdateEdit();
  }
  // Runs after the ordering and the clamp, so the hard limits have the last word. The fields are
  // then written again to show what was really stored, before the parent is told.
  PinNewValue();
  UpdateEdit();
  UpdateControl();
  SendControlMessage(code, eEventPlatform);
  return true;
}

void qrSlider::Activate(bool force) {
  if (IsDisabled() || !m_Field1) return;
  m_Field1->Activate(force);
}

// Steps from no field to the first, then to the second if there is one. False means the slider has
// no further field to offer.
bool qrSlider::ActivateNext() {
  if (!m_Field1) return false;
  const bool in1 = m_Field1->IsActive(), in2 = m_Field2 && m_Field2->IsActive();
  if (!in1 && !in2) {
    m_Field1->Activate(false);
    return true;
  }
  if (in1 && m_Field2) {
    m_Field2->Activate(false);
    return true;
  }
  return false;
}

// Entering from outside lands on the first field here too; from the second field it steps back to
// the first, and from the first it returns false.
bool qrSlider::ActivatePrev() {
  if (!m_Field1) return false;
  const bool in1 = m_Field1->IsActive(), in2 = m_Field2 && m_Field2->IsActive();
  if (!in1 && !in2) {
    m_Field1->Activate(false);
    return true;
  }
  if (in2) {
    m_Field1->Activate(false);
    return true;
  }
  return false;
}

void qrSlider::DisableControl() {
  if (m_Field1) m_Field1->DisableControl();
  if (m_Field2) m_Field2->DisableControl();
  // Set before the repaint, which draws a disabled slider with grey text and without thumbs.
  m_Disabled = true;
  UpdateControl();
}

void qrSlider::EnableControl() {
  if (m_Field1) m_Field1->EnableControl();
  if (m_Field2) m_Field2->EnableControl();
  m_Disabled = false;
  UpdateControl();
}

void qrSlider::UpdateControl() {
  // The slider's paint covers its whole rectangle, the fields' places too;
  // a field whose text did not change would not draw itself again.
  qrControl::UpdateControl();
  if (m_Field1) m_Field1->ForceWindowUpdate();
  if (m_Field2) m_Field2->ForceWindowUpdate();
}

// Acts as an exclusive or: with the setting off, holding Shift makes drags live. It is evaluated
// at each call, so pressing or releasing Shift during a drag changes the mode at once.
bool qrSlider::DragsReportLive() const { return qrEvent::m_RealtimeSliders != qrEvent::IsShiftDown(); }

bool qrSlider::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  // Sent before the press can change a value, so the parent can still read the old ones.
  SendControlMessage(eMsgBeginInteraction, eEventPlatform);
  const int x = static_cast<int>(event.m_Point.x());
  m_PressPos = m_LastMouse = x;
  // A press on the first thumb must move before it changes anything, and the offset keeps the
  // thumb from jumping: with the centre at 100 and a press at 103 the offset is -3, so a pointer
  // at 120 puts the thumb at 117. Elsewhere m_Moved starts out true, which lets a single slider
  // jump to the press at once.
  if (x > GetIndicatorLeft(true) && x < GetIndicatorRight(true)) {
    m_Moved = false;
    m_GrabOffset1 = GetIndicatorCenter(true) - x;
  } else {
    m_Moved = true;
    m_GrabOffset1 = 0;
  }
  qrControl::OnMouseDown(event);
  if (!m_DoubleSlider) {
    m_DragState = eDragFirst;
    OnMouseMove(event);
  } else {
    m_DragState = eDragNone;
    m_GrabOffset1 = 0;
    auto within = [x](int l, int r) { return x >= l && x <= r; };
    // With both thumbs at the minimum and no crossover, the first could not move right past the
    // second, so the second is taken wherever the press lands. Where thumbs overlap elsewhere, the
    // first is tested first and wins.
    if (m_Value == m_Value2 && m_Value == m_Min)
      m_DragState = eDragSecond;
    else if (within(GetIndicatorLeft(true), GetIndicatorRight(true)))
      m_DragState = eDragFirst;
    else if (within(GetIndicatorLeft(false), GetIndicatorRight(false)))
      m_DragState = eDragSecond;
    if (m_DragState != eDragNone) {
      m_GrabOffset1 = GetIndicatorCenter(m_DragState == eDragFirst) - x;
      OnMouseMove(event);
    } else if (m_MiddleDragBar) {
      // Centres at 100 and 141 give a middle of 120, grabbed from 117 to 124. Each thumb keeps its
      // own offset to the pointer, so both follow it.
      const int c1 = GetIndicatorCenter(true), c2 = GetIndicatorCenter(false), m = (c1 + c2) / 2;
      if (within(m - 3, m + 4)) {
        m_DragState = eDragMiddle;
        m_GrabOffset1 = c1 - x;
        m_GrabOffset2 = c2 - x;
        OnMouseMove(event);
      }
    }
  }
  // Repaints even when no value changed, so that the grabbed part shows its pressed shade.
  UpdateControl();
  return true;
}

bool qrSlider::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  for (bool first : {true, false}) {
    if (!(first || m_DoubleSlider) || !PtInEdit(event, first)) continue;
    qrEditField* field = Field(first);
    qrRect r;
    field->GetWindowRect(r);
    // A copy is moved into the field's coordinates, so the caller's event keeps its own point.
    qrEvent inField(event);
    inField.m_Point = qrPoint(event.m_Point.x() - r.Left(), event.m_Point.y() - r.Top());
    return field->OnMouseMove(inField);
  }
  InitCursor();
  const bool handled = qrControl::OnMouseMove(event);
  if (!IsButtonDown()) return handled;
  const int x = static_cast<int>(event.m_Point.x());
  // Once set, this stays set for the rest of the drag, so the pointer may return to where it was
  // pressed and still move the thumb.
  if (x != m_PressPos) m_Moved = true;
  if (!m_Moved) return handled;

  const double before1 = m_Value, before2 = m_Value2;
  const bool pair = m_DoubleSlider;
  if (m_DragState == eDragFirst || !pair) {
    m_DragPos1 = x + m_GrabOffset1;
    // The linear mapping gives values past the ends, such as 110 on a 0 to 100 range, which are
    // held here. The limits are ordered first because std::clamp needs its lower bound not to
    // exceed its upper one.
    m_Value = std::clamp(CalcValueFromPos(m_DragPos1), std::min(m_Min, m_Max), std::max(m_Min, m_Max));
    if (pair && !m_Crossover && m_Value > m_Value2) m_Value = m_Value2;
    if (pair) Clamp(m_Value, m_Value2, m_DoubleClamp);
  } else if (m_DragState == eDragSecond) {
    m_DragPos2 = x + m_GrabOffset1;
    m_Value2 = std::clamp(CalcValueFromPos(m_DragPos2), std::min(m_Min, m_Max), std::max(m_Min, m_Max));
    if (!m_Crossover && m_Value2 < m_Value) m_Value2 = m_Value;
    // The dragged thumb pulls the other along: from 20 and 30 with a clamp of 15, moving the
    // second to 45 brings the first to 30.
    Clamp(m_Value2, m_Value, m_DoubleClamp);
  } else if (m_DragState == eDragMiddle) {
    // The distance is taken before either value is overwritten. From 20 and 50 on a 0 to 100
    // range, a first value computed as -5 gives 0 and 30, and a second computed as 105 gives 70
    // and 100. After a crossover the distance is negative, and the branch below swaps the roles of
    // the ends.
    const double s = m_Value2 - m_Value;
    m_DragPos1 = x + m_GrabOffset1;
    m_DragPos2 = x + m_GrabOffset2;
    m_Value = CalcValueFromPos(m_DragPos1);
    m_Value2 = CalcValueFromPos(m_DragPos2);
    // The pair stops at either end with its distance kept.
    if (s >= 0) {
      if (m_Value <= m_Min) {
        m_Value = m_Min;
        m_Value2 = m_Min + s;
      } else if (m_Value2 >= m_Max) {
        m_Value2 = m_Max;
        m_Value = m_Max - s;
      }
    } else {
      if (m_Value >= m_Max) {
        m_Value = m_Max;
        m_Value2 = m_Max + s;
      } else if (m_Value2 <= m_Min) {
        m_Value2 = m_Min;
        m_Value = m_Min - s;
      }
    }
  }
  m_LastMouse = x;
  // No change means no repaint, no field update and no message, so small pointer moves that map to
  // the same value cost nothing more.
  if (m_Value == before1 && m_Value2 == before2) return handled;
  UpdateControl();
  UpdateEdit();
  if (DragsReportLive()) SendControlMessage(eMsgChanged, eEventPlatform);
  return handled;
}

bool qrSlider::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  m_DragState = eDragNone;
  m_SuppressClickMessage = true;
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  // A drag that was not reported live is reported once here. m_Moved decides, not a comparison of
  // values, so a drag that ends where it began is reported too.
  if (m_Moved && !DragsReportLive()) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrSlider::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  qrRect client;
  GetClientRect(client);
  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  device.SetBackgroundColor(qrColor(qrColor::eUIWindowBackground));
  const char* caption = GetWindowName() ? GetWindowName() : "";
  // Measured with the font already selected and before the bar is drawn, since GetBarLeft depends
  // on it. A caption 42 pixels wide to the left gives 52, an empty one 0; a caption above the bar
  // always gives 10.
  if (m_LabelWidth == -1) {
    if (m_TextPos == eTextAbove)
      m_LabelWidth = 10;
    else
      m_LabelWidth = caption[0] ? static_cast<int>(device.DeviceGetTextWidth(caption)) + 10 : 0;
  }
  {
    // Lives only to the end of this block, so the earlier foreground is back before the bar is
    // drawn.
    qrShapes::ForeColorScope text(IsDisabled() ? qrShapes::Grey(0x8888) : qrShapes::Grey(0));
    if (m_TextPos == eTextLeft) {
      qrRect r = client;
      device.DeviceDrawTextTransparent(caption, r, 2);
    } else {
      char line[300];
      char number[64];
      FormatValue(number, sizeof number, m_Value, m_Decimals);
      // With a field the number is already visible, so only the caption is drawn. Without one the
      // text reads like "Size: 1.50"; unlike the fields, it keeps its trailing zeros.
      if (m_Field1)
        std::snprintf(line, sizeof line, "%s", caption);
      else
        std::snprintf(line, sizeof line, "%s: %s", caption, number);
      qrRect r(client.Left() + m_LabelWidth, client.Top(), client.Right(), client.Bottom());
      device.DeviceDrawTextTransparent(line, r, 0);
      if (m_DoubleSlider && !m_Field1) {
        FormatValue(number, sizeof number, m_Value2, m_Decimals);
        qrRect r2(client.Right() - 30, client.Top(), client.Right(), client.Bottom());
        device.DeviceDrawTextTransparent(number, r2, 0);
      }
    }
  }
  DrawBaseline(device);
  if (!IsDisabled()) {
    // The first thumb is drawn last and so lies on top where the two overlap, which matches the
    // order of the hit tests in OnMouseDown.
    if (m_DoubleSlider) {
      if (m_MiddleDragBar) DrawMiddleDragBar(device);
      DrawIndicator(device, false);
    }
    DrawIndicator(device, true);
  }
  font.DeselectObjectFromDevice();
  device.DrawToDevice(&device);
  return false;
}

// Draws through qrShapes on the current port rather than through the parameter, so the caller's
// device has to be the current one.
void qrSlider::DrawBaseline(qrDevice&) {
  const long l = GetBarLeft(), r = GetBarRight(), b = GetBarBottom();
  qrShapes::Line(l, b, r, b, qrShapes::Grey(0));
  qrShapes::Line(l, b + 1, r + 1, b + 1, UIColour(qrColor::eUIPressedFace));
}

void qrSlider::DrawIndicator(qrDevice& device, bool first) {
  const long c = GetIndicatorCenter(first), b = GetBarBottom();
  // A triangle with its tip just under the bar; the last corner repeats the first to close it. For
  // c = 100 and b = 30 the corners are (100, 31), (95, 36) and (105, 36).
  const qrPoint corners[] = {qrPoint(c, b + 1), qrPoint(c - 5, b + 6), qrPoint(c + 5, b + 6), qrPoint(c, b + 1)};
  qrRegion thumb(corners, 4);
  unsigned short level;
  if (first)
    level = m_DragState == eDragFirst ? 0xC4C4 : 0xE4E4;
  else
    level = m_DragState == eDragSecond ? 0x6060 : 0x8080;
  qrBrush fill(level, level, level);
  qrBrush black(0, 0, 0);
  device.FillRegion(thumb, fill);
  device.FrameRegion(thumb, black);
  qrShapes::Line(c - 4, b + 7, c + 6, b + 7, UIColour(qrColor::eUIPressedFace));
}

// The outer frame is 4 by 8 pixels. The inner one is only 2 wide, so framing it with a one-pixel
// pen fills it completely. The last line runs just outside the right and bottom edges as a shadow.
void qrSlider::DrawMiddleDragBar(qrDevice&) {
  const long m = (GetIndicatorCenter(true) + GetIndicatorCenter(false)) / 2, b = GetBarBottom();
  qrShapes::FrameRoundRect(qrRect(m - 1, b - 3, m + 3, b + 5), 0, 0, qrShapes::Grey(0));
  const bool dragged = IsButtonDown() && m_DragState == eDragMiddle;
  qrShapes::FrameRoundRect(qrRect(m, b - 2, m + 2, b + 4), 0, 0, qrShapes::Grey(dragged ? 0x8000 : 0xCC00));
  const long edge[] = {m + 3, b - 2, m + 3, b + 5, m, b + 5};
  qrShapes::Polyline(edge, 3, qrShapes::Grey(0xA000));
}
