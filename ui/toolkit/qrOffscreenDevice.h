// qrOffscreenDevice: draws a window into an offscreen buffer of its size,
// to be copied to the screen in one step so that controls repainting on
// every mouse move do not flicker.
#pragma once

#include "platform/quickdraw/GWorld.h"
#include "ui/toolkit/qrDevice.h"

class qrOffscreenDevice : public qrDevice {
 public:
  // The buffer has the window's client size and is current while the
  // device lives. When it cannot be made, drawing goes nowhere.
  explicit qrOffscreenDevice(qrWindow* w);
  ~qrOffscreenDevice() override;
  CGrafPtr GetPlatformDevice() override { return m_World; }

  // Copies the buffer to the window: into its own port at its place when
  // target is null, else through a paint device of target's window (clipped
  // and placed like any paint of it).
  void DrawToDevice(qrDevice* target);

 private:
  GWorldPtr m_World = nullptr;
  PixMapHandle m_Pixels = nullptr;
  CGrafPtr m_OffscreenSavedPort = nullptr;
  GDHandle m_OffscreenSavedDevice = nullptr;
};
