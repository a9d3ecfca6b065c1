// qrFill: a rectangle filled, or only framed, in one colour.
#pragma once

#include "ui/toolkit/qrWindow.h"

class qrColor;

class qrFill : public qrWindow {
 public:
  qrFill(qrRect& rect, qrWindow* parent, qrColor& colour, bool frameOnly = false);
  ~qrFill() override;

  void GetWinTypeName(char* buf) override;
  bool OnPaint(qrEvent& event) override;
  void Initialize() override;
  // Keeps a copy of the colour and redraws.
  virtual void SetColor(qrColor& colour);

 private:
  qrColor* m_Color = nullptr;
  bool m_FrameOnly = false;
};
