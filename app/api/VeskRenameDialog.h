// The rename dialog: asks the user for a member name, showing why the name
// given will not do and a suggestion in its field. Cancel (also Escape,
// Command-period, and a quit on its way) gives up the name.
#pragma once

#include <cstdint>

#include "app/api/VeskValidateName.h"
#include "platform/toolbox/Dialogs.h"

constexpr int16_t kRenameDialogID = 3202;
enum eRenameDialogItem : int16_t { eRenameOK = 1, eRenameField = 2, eRenamePrompt = 3, eRenameCancel = 4 };

// The dialog laid out with the prompt and `name` (selected whole, so that
// typing replaces it) and shown in front, not yet run; null when the
// dialog resource is missing.
DialogRef BuildRenameDialog(const char* prompt, const char* name);

// Runs the dialog until OK or Cancel. OK leaves the field's text in `name`
// (SceneMember::kNameSize bytes); Cancel, and a dialog that cannot be built,
// leave `name` as it was. The default rename dialog of VeskValidateName.
eRenameAnswer VeskRenameDialog(const char* prompt, char* name);

// The dialog's event filter: OK is dimmed while the field is empty (and
// Return and Enter do nothing then), Return and Enter press OK otherwise,
// Escape and Command-period press Cancel, and typing that would make the
// name longer than 255 characters is swallowed.
bool renameModalFilter(DialogRef dialog, EventRecord* event, int16_t* item);
