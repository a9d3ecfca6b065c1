/*
 * Holds the single QDState, built on first use, and its lazily made font engine.
 */
#include "platform/quickdraw/QDState.h"

#include "platform/quickdraw/FontEngine.h"

namespace platform {

// Defined here because deleting fFonts needs the complete FontEngine type.
QDState::QDState() = default;
QDState::~QDState() = default;

QDState& QDState::get() {
  static QDState state;
  return state;
}

void QDState::forget(GrafPort* p) {
  // Another port that is current stays so.
  if (port == p) port = nullptr;
}

FontEngine& QDState::fonts() {
  if (!fFonts) fFonts = std::make_unique<FontEngine>();
  return *fFonts;
}

}  // namespace platform

GDHandle GetMainDevice() { return &platform::QDState::get().mainDevice; }
GDHandle GetGDevice() { return platform::QDState::get().device; }
// Null selects the main device.
void SetGDevice(GDHandle gd) { platform::QDState::get().device = gd ? gd : &platform::QDState::get().mainDevice; }
