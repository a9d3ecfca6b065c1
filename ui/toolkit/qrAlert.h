// qrAlert: a modal alert with a message, up to three titled buttons and an
// optional icon, laid out from dialog 805 of the deliverable's resources
// (items 1 to 3 buttons, item 1 the default; a static text showing ^0;
// items 5 to 7 the caution, note and stop icons). qrShowAlert shows the
// one-button caution alert 3114.
#pragma once

#include "platform/toolbox/Dialogs.h"

class qrWindow;

class qrAlert {
 public:
  // The icon shown: 1 item 5, 2 item 6, 3 item 7; any other value none.
  enum eAlertStyle : long { eAlertCaution = 1, eAlertNote = 2, eAlertStop = 3, eAlertPlain = 4 };
  // What ShowAlert answers: the button pressed, or eAlertNotShown when the
  // alert could not be built (never a button, so that a missing resource
  // cannot confirm anything).
  enum eAlertResult : long { eAlertNotShown = 0, eAlertButton1 = 1, eAlertButton2 = 2, eAlertButton3 = 3 };
  static constexpr int16_t kAlertDialogID = 805;
  static constexpr int16_t kCautionAlertID = 3114;

  static long ShowAlert(qrWindow* parent, const char* message, const char* button1, const char* button2,
                        const char* button3, eAlertStyle style, const char* unused = nullptr);
  // The alert laid out and shown but not yet run (steps before the beep);
  // null when the dialog resource is missing. ShowAlert runs and disposes
  // of it.
  static DialogRef BuildAlert(const char* message, const char* button1, const char* button2, const char* button3,
                              eAlertStyle style);
  // Places the dialog a third of the way down the main screen, centred
  // across, without activating it.
  static void CenterDlg(DialogRef dialog);
  // Widens a button to fit its title, keeping it centred where it was.
  static void SizeButton(DialogRef dialog, short item);
};

// The alerts' event filter: Return and Enter press item 1, Command-period
// item 2 when it is visible; update events are answered; anything else goes
// to the standard filter.
bool myModalFilter(DialogRef dialog, EventRecord* event, short* item);

// Runs the one-button caution alert; false when it could not be shown (its
// resource is missing).
bool qrShowAlert(const char* message);
