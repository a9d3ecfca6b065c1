// qrCaption: a static text label (no clicks, no command id) with a choice of
// font, alignment, an optional background fill and a text offset.
#pragma once

#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrWindow.h"

class qrCaption : public qrWindow {
 public:
  enum eFontSpecs : long { eSmallFont = 0, eLargeFont = 1 };
  // Layout flag bits; any value without them is left- and top-aligned.
  static constexpr int kCentreAcross = 2;
  static constexpr int kCentreDown = 4;

  qrCaption(qrRect& rect, qrWindow* parent, const char* text, eFontSpecs font = eSmallFont, int layoutFlags = 1,
            qrColor* fillColour = nullptr, bool opaque = false, int dx = 0, int dy = 0);
  ~qrCaption() override = default;

  void GetWinTypeName(char* buf) override;
  bool OnPaint(qrEvent& event) override;
  bool OnEraseWindow(qrEvent&) override { return false; }
  void Initialize() override;

  // 0 the small interface font, 1 the large one; other values change nothing.
  virtual void SetFont(eFontSpecs font);
  virtual void SetCaption(const char* text);
  // A null colour keeps the colour; the caption redraws either way.
  virtual void SetBackColor(qrColor* colour);

  long FontNumber() const { return m_FontNumber; }
  const qrColor& FillColor() const { return m_FillColor; }

 private:
  long m_FontNumber = 0;
  bool m_Opaque = false;
  int m_LayoutFlags = 1;
  qrColor m_FillColor;
  int m_DX = 0, m_DY = 0;
};
