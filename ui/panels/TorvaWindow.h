// TorvaWindow: the base of the system's top-level windows that own a list
// of captions and a list of colour fills (the Set-Up window derives from
// it). The window is made at once, hidden, with no parent (a document
// window has a grow box); the subclasses show the controls of a
// manipulation mode.
#pragma once

#include "ui/panels/TorvaOwnedDecor.h"
#include "ui/toolkit/qrWindow.h"

class TorvaWindow : public qrWindow {
 public:
  TorvaWindow(qrRect& rect, const char* title, bool modal, bool documentWindow = false);
  // The captions from the last to the first, then the fills, then the window.
  ~TorvaWindow() override = default;

  void GetWinTypeName(char* buf) override;

  virtual void RefreshWindow();
  virtual void ActivateObjectControls(bool activate, bool swapTabs) = 0;
  virtual void ActivateLightControls(bool activate, bool swapTabs) = 0;
  virtual void ActivateCameraControls(bool activate, bool swapTabs) = 0;

  qrCaption* CreateCaption(qrRect& rect, qrWindow* parent, const char* text, qrCaption::eFontSpecs font, int alignment,
                           qrColor* colour, bool opaque) {
    return decor.CreateCaption(rect, parent, text, font, alignment, colour, opaque);
  }
  qrFill* CreateFill(qrRect& rect, qrWindow* parent, qrColor& colour, bool frameOnly = false) {
    return decor.CreateFill(rect, parent, colour, frameOnly);
  }
  const TorvaOwnedDecor& Decor() const { return decor; }

 private:
  TorvaOwnedDecor decor;
};
