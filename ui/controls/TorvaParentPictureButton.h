// TorvaParentPictureButton: a picture button that lets another window
// follow the mouse while it is pressed: its parent, or with toTopWindow its
// top-level window (the Set-Up window's resize grip sits in a pane but
// resizes the whole window). The other window sees each press, held move
// and release before the button does.
#pragma once

#include "ui/toolkit/qrPictureButton.h"

class TorvaParentPictureButton : public qrPictureButton {
 public:
  TorvaParentPictureButton(qrRect& rect, qrWindow* parent, long commandId, bool toTopWindow);
  ~TorvaParentPictureButton() override = default;

  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;

  bool SendsToTopWindow() const { return m_ToTopWindow; }

 private:
  qrWindow* target();

  bool m_ToTopWindow;
};
