// qrPen: a pen width and colour for lines and frames.
#pragma once

#include "ui/toolkit/qrDrawingItem.h"

class qrPen : public qrDrawingItem {
 public:
  // Black when no colour is given.
  explicit qrPen(long width, const qrColor* colour = nullptr) {
    m_Kind = ePen;
    m_Size = static_cast<short>(width);
    SetColorFrom(colour);
  }
};
