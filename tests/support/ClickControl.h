// Clicks the middle of a control of a shown window on the headless screen,
// as the user would.
#pragma once

#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrWindow.h"

namespace halvoren_test {

inline void clickControl(platform::HeadlessScreen& screen, qrWindow* control) {
  qrRect r;
  control->GetWindowRectGlobal(&r);
  WindowRef top = control->FindTopParent()->GetPlatformWindow();
  screen.click(static_cast<int>(top->content.left + (r.left + r.right) / 2),
               static_cast<int>(top->content.top + (r.top + r.bottom) / 2));
}

}  // namespace halvoren_test
