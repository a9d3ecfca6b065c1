/*
 * Edits the window server's one CursorState in place, then calls changed() so that the server
 * learns of it. Hiding by level, obscuring and the shape are separate fields, so a new shape can
 * be set while the pointer is hidden. GetQDGlobalsArrow just fills the caller's record.
 */
#include "platform/toolbox/Cursors.h"

#include "platform/toolbox/WindowServer.h"

using platform::WindowServer;

namespace {

void changed() { WindowServer::get().cursorChanged(); }

}  // namespace

Cursor* GetQDGlobalsArrow(Cursor* arrow) {
  // The classic arrow, tip at 1, 1.
  static constexpr uint16_t kData[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                         0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
  static constexpr uint16_t kMask[16] = {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80,
                                         0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x0380};
  if (!arrow) return arrow;
  for (int i = 0; i < 16; ++i) {
    arrow->data[i] = kData[i];
    arrow->mask[i] = kMask[i];
  }
  arrow->hotSpot = Point{1, 1};
  return arrow;
}

void InitCursor() {
  auto& c = WindowServer::get().cursor();
  // A fresh state also drops a custom shape and the obscured flag.
  c = platform::CursorState{};
  changed();
}

void SetCursor(const Cursor* cursor) {
  if (!cursor) return;
  auto& c = WindowServer::get().cursor();
  c.custom = true;
  c.bits = *cursor;
  changed();
}

OSStatus SetThemeCursor(ThemeCursor cursor) {
  auto& c = WindowServer::get().cursor();
  c.custom = false;
  c.theme = cursor;
  changed();
  return noErr;
}

void HideCursor() {
  --WindowServer::get().cursor().hideLevel;
  changed();
}

void ShowCursor() {
  auto& c = WindowServer::get().cursor();
  // Stops at 0, so a surplus show cannot cancel a later hide; two hides (-2) need two shows.
  if (c.hideLevel < 0) ++c.hideLevel;
  changed();
}

void ObscureCursor() {
  WindowServer::get().cursor().obscured = true;
  changed();
}
