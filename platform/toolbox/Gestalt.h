#pragma once
// Gestalt: what the system offers, by selector. Only the menu layout is
// answered: bit 1 of 'menu' tells whether the application menu carries the
// About, Preferences and Quit items (the Aqua layout). This screen's menu
// bar has no system items, so the layout is the classic one unless a
// test asks for the other.
#include "platform/memory/MacTypes.h"

constexpr OSType gestaltMenuMgrAttr = FourCC("menu");
constexpr long gestaltMenuMgrAquaLayoutBit = 1;
constexpr OSErr gestaltUndefSelectorErr = -5551;

OSErr Gestalt(OSType selector, long* response);

namespace platform {
// Answers the Aqua layout (true) or the classic one from now on.
void SetAquaMenuLayout(bool aqua);
}  // namespace platform
