#pragma once
// QuickDraw's process-wide state: the current port and device, the main
// screen's device record and the glyph cache. The drawing calls act on the
// current port and do nothing while there is none.
#include <memory>

#include "platform/quickdraw/GrafPort.h"

struct GDevice {
  Rect gdRect;          // the screen's rectangle in global coordinates
  PixMapHandle gdPMap;  // null: screens are composed by the window server
};
typedef GDevice* GDHandle;

namespace platform {

class FontEngine;

class QDState {
 public:
  static QDState& get();
  static GrafPort* current() { return get().port; }

  // Forgets a port that is going away, so that it is never drawn into.
  void forget(GrafPort* p);
  FontEngine& fonts();

  GrafPort* port = nullptr;
  GDevice mainDevice{Rect{0, 0, 768, 1024}, nullptr};
  GDHandle device = &mainDevice;

 private:
  QDState();
  ~QDState();
  std::unique_ptr<FontEngine> fFonts;
};

}  // namespace platform

GDHandle GetMainDevice();
GDHandle GetGDevice();
void SetGDevice(GDHandle gd);
