// qrPaintDevice: the device every OnPaint draws through.
//
// It puts the window's top-left corner at 0, 0 and, during a paint pass,
// clips to what of the pass is still unpainted within the window and its
// parent. When it goes it takes the window's area out of the pass, so that
// windows painted later (the parent, later siblings) cannot paint over it.
// Outside a paint pass only the origin changes.
#pragma once

#include "ui/toolkit/qrDevice.h"

class qrPaintDevice : public qrDevice {
 public:
  explicit qrPaintDevice(qrWindow* w);
  ~qrPaintDevice() override;
  void Initialize() override {}
};
