// qrButton: the rounded push button, drawn in the interface's greys or in a
// face colour of its own. It reports message 0 when a press is released on it.
#pragma once

#include "ui/toolkit/qrControl.h"

class qrColor;

class qrButton : public qrControl {
 public:
  // With a face colour the button keeps a copy and a pressed colour of
  // three quarters of each component.
  qrButton(qrRect& rect, qrWindow* parent, const char* title, long commandId, bool largeFont = false,
           qrColor* faceColour = nullptr);
  ~qrButton() override;

  bool OnPaint(qrEvent& event) override;
  // The title becomes the window name; the button redraws.
  virtual void SetName(const char* title);

  const qrColor* FaceColor() const { return m_FaceColor; }
  const qrColor* PressedFaceColor() const { return m_PressedFaceColor; }

 private:
  bool m_LargeFont;
  qrColor* m_FaceColor = nullptr;
  qrColor* m_PressedFaceColor = nullptr;
};
