// qrScaleFields: the X, Y and Z value fields that the scale and rotation
// controls stack beside their drawing, with the focus order, the typed-entry
// reading and the release rule those controls share.
#pragma once

#include <memory>

#include "ui/toolkit/qrEditField.h"

class qrControl;
class qrEvent;

class qrScaleFields {
 public:
  static constexpr int kWidth = 30, kHeight = 16, kStep = 20;

  // Three fields of kWidth x kHeight at (left, top), kStep pixels apart,
  // children of owner carrying its command identifier.
  void Create(qrControl* owner, long commandId, long left, long top);
  bool Present() const { return m_Field[0] != nullptr; }
  qrEditField* Field(int i) const { return m_Field[i].get(); }

  // Each present field shows its value cut toward zero.
  void Show(const double values[3]);
  // Each present field's leading number, read as single precision; a field
  // without one leaves its value alone.
  void Read(double values[3]);
  // The tab order X, Y, Z (forward) or Z, Y, X: true when a field took the
  // focus, false when it moves on past the last one.
  bool Step(bool forward);
  // Hands a move over one of the fields to that field; true when one took it.
  bool PassMove(qrControl* owner, qrEvent& event);

  // A field's value cut toward zero; its leading number, read as single
  // precision (a text without one leaves the value alone).
  static void ShowNumber(qrEditField* field, double value);
  static void ReadNumber(qrEditField* field, double& value);
  // Whether the event's point lies in the field (left and top inclusive).
  static bool PtIn(qrControl* owner, qrEvent& event, qrEditField* field);
  // The message 0 a value control sends after the base release: a drag
  // released outside, or Shift held while drags report live.
  static bool ReleaseReports(qrControl* owner, qrEvent& event, bool moved);
  // Drags report each change when the live setting differs from Shift.
  static bool DragsReportLive();

 private:
  std::unique_ptr<qrEditField> m_Field[3];
};
