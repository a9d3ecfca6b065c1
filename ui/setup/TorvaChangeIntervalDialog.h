// The small dialog of the layer-cycling panel that asks for a change
// interval the "Change every" menu does not offer: a number of frames typed
// into one field, taken with OK or Return and dropped with Cancel,
// Command-period or Escape.
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolbox/Dialogs.h"

constexpr int16_t kChangeIntervalDialogID = 3102;
enum eChangeIntervalItem : int16_t { eIntervalOK = 1, eIntervalCancel = 2, eIntervalField = 4 };
// The field takes no more characters than this.
constexpr size_t kIntervalFieldLimit = 25;

// The dialog with the interval in its field, selected whole, shown in front
// and not yet run; null when the dialog resource is missing.
DialogRef BuildChangeIntervalDialog(int interval);

// The dialog's event filter: OK is dimmed while the field is empty, Return
// and Enter press OK, Command-period presses Cancel while Cancel can be
// seen, and a field holding kIntervalFieldLimit characters swallows every
// other key.
bool setValueModalFilter(DialogRef dialog, EventRecord* event, int16_t* itemHit);

// The leading decimal integer of a text (blanks, an optional sign, digits);
// 0 when there is none.
int LeadingInteger(const std::string& text);

// Runs the dialog until OK or Cancel; with OK, value receives the field's
// leading integer. False on Cancel or when the dialog cannot be built.
bool RunChangeIntervalDialog(int interval, int* value);
