// TorvaOwnedDecor: the captions and colour fills a window or tab makes for
// itself and deletes with itself (the toolkit's child list owns nothing).
// The window base and the tab base share it.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrCaption.h"

class qrColor;
class qrFill;
class qrRect;
class qrWindow;

class TorvaOwnedDecor {
 public:
  static constexpr int kGrowStep = 10;

  TorvaOwnedDecor();
  // Captions from the last to the first, then the fills likewise.
  ~TorvaOwnedDecor();
  TorvaOwnedDecor(const TorvaOwnedDecor&) = delete;
  TorvaOwnedDecor& operator=(const TorvaOwnedDecor&) = delete;

  // A failed allocation escapes as the allocation failure.
  qrCaption* CreateCaption(qrRect& rect, qrWindow* parent, const char* text, qrCaption::eFontSpecs font, int alignment,
                           qrColor* colour, bool opaque, int dx = 0, int dy = 0);
  qrFill* CreateFill(qrRect& rect, qrWindow* parent, qrColor& colour, bool frameOnly = false);

  int CaptionCount() const { return captions.count; }
  int FillCount() const { return fills.count; }
  qrCaption* CaptionAt(int i) const { return i >= 0 && i < captions.count ? captions.data[i] : nullptr; }
  qrFill* FillAt(int i) const { return i >= 0 && i < fills.count ? fills.data[i] : nullptr; }

 private:
  qrArrayClass<qrCaption*> captions;
  qrArrayClass<qrFill*> fills;
};
