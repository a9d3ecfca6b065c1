/*
 * Keeps three edit fields in step with an array of three doubles and handles their focus and
 * pointer routing. Create builds all three together, which lets Present judge by the first one.
 * Show and Read skip missing fields, so a control without fields can call them freely.
 */
#include "ui/toolkit/qrScaleFields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrEvent.h"

void qrScaleFields::Create(qrControl* owner, long commandId, long left, long top) {
  for (int i = 0; i < 3; ++i) {
    qrRect r(left, top + i * kStep, left + kWidth, top + i * kStep + kHeight);
    m_Field[i] = std::make_unique<qrEditField>(r, owner, commandId);
  }
}

void qrScaleFields::Show(const double values[3]) {
  for (int i = 0; i < 3; ++i)
    if (m_Field[i]) ShowNumber(m_Field[i].get(), values[i]);
}

void qrScaleFields::Read(double values[3]) {
  for (int i = 0; i < 3; ++i)
    if (m_Field[i]) ReadNumber(m_Field[i].get(), values[i]);
}

// Clamping comes before the cast, because converting an out-of-range or NaN double to int is
// undefined. -2.7 shows as -2, 1e12 as 2147483647 and NaN as 0.
void qrScaleFields::ShowNumber(qrEditField* field, double value) {
  // Beyond the range of int the cut has no meaning: the nearest end shows.
  const double shown = std::isnan(value) ? 0.0 : std::clamp(value, double(INT_MIN), double(INT_MAX));
  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(shown));
  field->SetText(text);
  field->UpdateControl();
}

void qrScaleFields::ReadNumber(qrEditField* field, double& value) {
  char text[qrEditField::kTextSize];
  field->GetText(text);
  float read = 0;
  // "12abc" yields 12; empty text or "abc" converts nothing and keeps the old value.
  if (std::sscanf(text, "%f", &read) == 1) value = read;
}

bool qrScaleFields::Step(bool forward) {
  if (!Present()) return false;
  int active = -1;
  for (int i = 0; i < 3; ++i)
    if (m_Field[i]->IsActive()) active = i;
  // Without an active field, forward starts at 0 and backward at 2. Forward from 2 gives 3, which
  // is refused and leaves the focus unchanged.
  const int next = active < 0 ? (forward ? 0 : 2) : active + (forward ? 1 : -1);
  if (next < 0 || next > 2) return false;
  m_Field[next]->Activate(false);
  return true;
}

bool qrScaleFields::PassMove(qrControl* owner, qrEvent& event) {
  for (auto& field : m_Field) {
    if (!PtIn(owner, event, field.get())) continue;
    // The point is translated in a copy, so the caller's event keeps the owner's coordinates.
    qrEvent moved(event);
    owner->TranslatePointToNewCoords(moved.m_Point, field.get());
    field->OnMouseMove(moved);
    return true;
  }
  return false;
}

bool qrScaleFields::PtIn(qrControl* owner, qrEvent& event, qrEditField* field) {
  if (!field) return false;
  qrPoint p = event.m_Point;
  owner->TranslatePointToNewCoords(p, field);
  qrRect client;
  field->GetClientRect(client);
  return p.x() >= client.Left() && p.x() < client.Right() && p.y() >= client.Top() && p.y() < client.Bottom();
}

bool qrScaleFields::ReleaseReports(qrControl* owner, qrEvent& event, bool moved) {
  const bool outside = !owner->PtInControl(event.m_Point);
  return (moved && outside) || (qrEvent::m_RealtimeSliders && qrEvent::IsShiftDown());
}

// Shift inverts the setting: live on with Shift is silent, live off with Shift reports.
bool qrScaleFields::DragsReportLive() { return qrEvent::m_RealtimeSliders != qrEvent::IsShiftDown(); }
