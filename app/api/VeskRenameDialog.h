// The rename dialog: asks the user for a member name, showing why the name
// given will not do and a suggestion in its field. It has no Cancel: a
// refusal is the starting name typed back.
#pragma once

#include <cstdint>

#include "platform/toolbox/Dialogs.h"

constexpr int16_t kRenameDialogID = 3202;
enum eRenameDialogItem : int16_t { eRenameOK = 1, eRenameField = 2, eRenamePrompt = 3 };

// The dialog laid out with the prompt and `name` (selected whole, so that
// typing replaces it) and shown in front, not yet run; null when the
// dialog resource is missing.
DialogRef BuildRenameDialog(const char* prompt, const char* name);

// Runs the dialog until OK, then leaves the field's text in `name`
// (SceneMember::kNameSize bytes). False, with `name` as it was, when the
// dialog cannot be built. The default rename dialog of VeskValidateName.
bool VeskRenameDialog(const char* prompt, char* name);

// The dialog's event filter: OK is dimmed while the field is empty (and
// Return and Enter do nothing then), Return and Enter press OK otherwise,
// Command-period does not close the dialog, and typing that would make the
// name longer than 255 characters is swallowed.
bool renameModalFilter(DialogRef dialog, EventRecord* event, int16_t* item);
