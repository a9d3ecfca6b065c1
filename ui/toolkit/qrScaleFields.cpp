#include "ui/toolkit/qrScaleFields.h"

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
  for (int i = 0; i < 3; ++i) {
    if (!m_Field[i]) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(values[i]));
    m_Field[i]->SetText(text);
    m_Field[i]->UpdateControl();
  }
}

void qrScaleFields::Read(double values[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!m_Field[i]) continue;
    char text[qrEditField::kTextSize];
    m_Field[i]->GetText(text);
    float value = 0;
    if (std::sscanf(text, "%f", &value) == 1) values[i] = value;
  }
}

bool qrScaleFields::Step(bool forward) {
  if (!Present()) return false;
  int active = -1;
  for (int i = 0; i < 3; ++i)
    if (m_Field[i]->IsActive()) active = i;
  const int next = active < 0 ? (forward ? 0 : 2) : active + (forward ? 1 : -1);
  if (next < 0 || next > 2) return false;
  m_Field[next]->Activate(false);
  return true;
}

bool qrScaleFields::PassMove(qrControl* owner, qrEvent& event) {
  for (auto& field : m_Field) {
    if (!PtIn(owner, event, field.get())) continue;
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

bool qrScaleFields::DragsReportLive() { return qrEvent::m_RealtimeSliders != qrEvent::IsShiftDown(); }
