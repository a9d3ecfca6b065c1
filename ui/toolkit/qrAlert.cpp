/*
 * Builds a modal alert from a dialog resource, runs it to a button press and then has the window
 * behind it redrawn. ShowAlert leads: BuildAlert lays the dialog out while it is hidden and shows
 * it, ModalDialog passes each event through myModalFilter until a button item is hit, and the
 * dialog is disposed of before the parent is invalidated. Drawing and measuring depend on
 * QuickDraw's current port, so PortScope brackets the places that switch it.
 */
#include "ui/toolkit/qrAlert.h"

#include <string>

#include "platform/fonts/MacRoman.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrServiceHooks.h"
#include "ui/toolkit/qrWindow.h"

namespace {

// Texts reach the alerts in Mac OS Roman, as every interface text.
std::string text(const char* s) { return s ? s : ""; }

// A key press has no visible effect of its own, so the button is lit for 15 ticks, a quarter of a
// second, as a click would light it.
void pressButton(DialogRef dialog, short item) {
  HiliteDialogItem(dialog, item, true);
  DrawDialog(dialog);
  Delay(15, nullptr);
  HiliteDialogItem(dialog, item, false);
}

// Restores the current port on every way out of the filter.
struct PortScope {
  GrafPtr saved;
  PortScope() { GetPort(&saved); }
  // The saved port's window may be gone by the time the scope closes, hence the validity check.
  ~PortScope() { SetPort(IsValidPort(saved) ? saved : nullptr); }
};

}  // namespace

void qrAlert::CenterDlg(DialogRef dialog) {
  WindowRef w = GetDialogWindow(dialog);
  if (!w) return;
  const Rect screen = GetMainDevice()->gdRect;
  const int width = w->width(), height = w->height();
  const int x = screen.left + ((screen.right - screen.left) - width) / 2;
  // A dialog 150 high on a screen of 768 has 618 spare, so its top lands 206 below the screen's
  // top.
  const int y = screen.top + ((screen.bottom - screen.top) - height) / 3;
  MoveWindow(w, int16_t(x), int16_t(y), false);
}

void qrAlert::SizeButton(DialogRef dialog, short item) {
  WindowRef w = GetDialogWindow(dialog);
  if (!w) return;
  const std::string title = GetDialogItemText(dialog, item);
  PortScope port;
  // TextWidth measures with the current port's font, so port, font, face and size are set before
  // it.
  SetPort(GetWindowPort(w));
  TextFont(0);
  TextFace(0);
  TextSize(12);
  const int width = TextWidth(title.data(), 0, int16_t(title.size()));
  Rect box;
  GetDialogItemBox(dialog, item, &box);
  const int current = box.right - box.left;
  if (current >= width + 14) return;
  // The test asks for 14 pixels beyond the title, the growth adds 14 more. A title of 60 in a
  // button of 58 needs 74, so it grows by 30, 15 on each side, to 88.
  const int grow = (width + 14) - current + 14;
  box.left = int16_t(box.left - grow / 2);
  box.right = int16_t(box.right + grow / 2);
  SetDialogItemBox(dialog, item, &box);
}

bool myModalFilter(DialogRef dialog, EventRecord* event, short* item) {
  PortScope port;
  SetPort(GetDialogPort(dialog));
  if (event->what == keyDown || event->what == autoKey) {
    const char c = char(event->message & charCodeMask);
    short press = 0;
    if (c == 13 || c == 3) press = 1;
    if (c == '.' && (event->modifiers & cmdKey) && IsDialogItemVisible(dialog, 2)) press = 2;
    if (press == 0) return false;
    pressButton(dialog, press);
    *item = press;
    return true;
  }
  if (event->what == updateEvt) {
    auto* w = reinterpret_cast<WindowRef>(event->message);
    // The Begin and End pair clears the update region even for another window; without it the same
    // update event would keep coming back.
    BeginUpdate(w);
    if (w == GetDialogWindow(dialog)) DrawDialog(dialog);
    EndUpdate(w);
    return false;
  }
  return StdFilterProc(dialog, event, item);
}

DialogRef qrAlert::BuildAlert(const char* message, const char* button1, const char* button2, const char* button3,
                              eAlertStyle style) {
  DialogRef dialog = GetNewDialog(kAlertDialogID, nullptr, kFirstWindowOfClass);
  if (!dialog) return nullptr;
  WindowRef w = GetDialogWindow(dialog);
  HideWindow(w);
  CenterDlg(dialog);
  const char* titles[3] = {button1, button2, button3};
  for (short i = 1; i <= 3; ++i) {
    if (titles[i - 1]) {
      SetDialogItemText(dialog, i, text(titles[i - 1]));
      // SizeButton reads the title back from the item, so the text must be set first.
      SizeButton(dialog, i);
    } else {
      HideDialogItem(dialog, i);
    }
  }
  // Items 5 to 7 match styles 1 to 3; eAlertPlain is 4, matches none and so hides all three.
  for (short icon = 5; icon <= 7; ++icon)
    if (icon - 4 != style) HideDialogItem(dialog, icon);
  ParamText(text(message));
  SetDialogDefaultItem(dialog, 1);
  SetDialogCancelItem(dialog, 2);
  ShowWindow(w);
  SelectWindow(w);
  DrawDialog(dialog);
  return dialog;
}

long qrAlert::ShowAlert(qrWindow* parent, const char* message, const char* button1, const char* button2,
                        const char* button3, eAlertStyle style, const char*) {
  GlobalGetReadyForModalDialog();
  DialogRef dialog = BuildAlert(message, button1, button2, button3, style);
  if (!dialog) return eAlertNotShown;
  SysBeep(1);
  short hit = 0;
  // Hits on other items, such as the icon or the text, keep the alert running.
  while (hit < 1 || hit > 3) {
    // Quitting, the alert ends as its last button, the one that commits to
    // least (Cancel where there is one).
    if (platform::modalLoopsCancelled()) {
      hit = button3 ? 3 : button2 ? 2 : 1;
      break;
    }
    ModalDialog(myModalFilter, &hit);
  }
  DisposeDialog(dialog);
  if (parent) {
    if (qrWindow* top = parent->FindTopParent()) {
      if (CGrafPtr port = top->GetPlatformPort()) {
        PortScope saved;
        SetPort(port);
        Rect all = {-32767, -32767, 32767, 32767};
        ClipRect(&all);
      }
      top->InvalidateWindowRect();
    }
  }
  return hit;
}

bool qrShowAlert(const char* message) {
  ParamText(text(message));
  // CautionAlert answers the item hit, or -1 on failure.
  return CautionAlert(qrAlert::kCautionAlertID, nullptr) > 0;
}
