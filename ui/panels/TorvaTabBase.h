// TorvaTabBase: the base of every tab and panel of the Set-Up window and
// the toolbars: a tab-order window inside a parent that owns the captions
// and colour fills it makes for itself and deletes them with itself.
#pragma once

#include "ui/panels/TorvaOwnedDecor.h"
#include "ui/toolkit/qrTabbedWindow.h"

class TorvaTabBase : public qrTabbedWindow {
 public:
  TorvaTabBase(qrRect& rect, qrWindow* parent);
  ~TorvaTabBase() override = default;

  void GetWinTypeName(char* buf) override;

  // A text label and a filled rectangle the tab owns; a failed allocation
  // escapes as the allocation failure.
  virtual qrCaption* CreateCaption(qrRect& rect, qrWindow* parent, const char* text, qrCaption::eFontSpecs font,
                                   int alignment, qrColor* colour, bool opaque, int dx = 0, int dy = 0);
  virtual qrFill* CreateFill(qrRect& rect, qrWindow* parent, qrColor& colour);

  const TorvaOwnedDecor& Decor() const { return decor; }

 private:
  TorvaOwnedDecor decor;
};
