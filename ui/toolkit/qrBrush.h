// qrBrush: a colour for fills and for the frames drawn in a given colour.
#pragma once

#include "ui/toolkit/qrDrawingItem.h"

class qrBrush : public qrDrawingItem {
 public:
  // Black when no colour is given.
  explicit qrBrush(const qrColor* colour = nullptr) {
    m_Kind = eBrush;
    SetColorFrom(colour);
  }
  qrBrush(int r, int g, int b) {
    m_Kind = eBrush;
    m_Red = static_cast<unsigned short>(r);
    m_Green = static_cast<unsigned short>(g);
    m_Blue = static_cast<unsigned short>(b);
  }
};
