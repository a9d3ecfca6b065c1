#pragma once
// The pointer's shape: a theme cursor, or a 16 x 16 one-bit cursor with
// its mask and hot spot (the cursor resources' form). The window server
// keeps the current one; the SDL back end shows it.
#include <cstdint>

#include "platform/quickdraw/QDTypes.h"

struct Cursor {
  uint16_t data[16];  // row 0 first, high bit leftmost; 1 is black
  uint16_t mask[16];  // 1 where the cursor is opaque
  Point hotSpot;
};
typedef Cursor* CursPtr;

typedef uint32_t ThemeCursor;
enum : ThemeCursor {
  kThemeArrowCursor = 0,
  kThemeCopyArrowCursor = 1,
  kThemeAliasArrowCursor = 2,
  kThemeContextualMenuArrowCursor = 3,
  kThemeIBeamCursor = 4,
  kThemeCrossCursor = 5,
  kThemePlusCursor = 6,
  kThemeWatchCursor = 7,
  kThemeClosedHandCursor = 8,
  kThemeOpenHandCursor = 9,
  kThemePointingHandCursor = 10,
  kThemeSpinningCursor = 14,
  kThemeResizeLeftRightCursor = 17,
  kThemeNotAllowedCursor = 18,
};

// InitCursor shows the arrow and undoes every HideCursor.
void InitCursor();
void SetCursor(const Cursor* cursor);
OSStatus SetThemeCursor(ThemeCursor cursor);
void HideCursor();
void ShowCursor();
// Hides the cursor until the mouse next moves.
void ObscureCursor();
Cursor* GetQDGlobalsArrow(Cursor* arrow);

namespace platform {

struct CursorState {
  bool custom = false;
  ThemeCursor theme = kThemeArrowCursor;
  Cursor bits{};
  int hideLevel = 0;  // below 0: hidden
  bool obscured = false;
  bool visible() const { return hideLevel >= 0 && !obscured; }
};

}  // namespace platform
