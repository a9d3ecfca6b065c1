// Making a user-typed member name legal (usable as a file name) and unique
// with the user's help, through the rename dialog.
#pragma once

// The rename dialog: shows the prompt with `name` (SceneMember::kNameSize
// bytes) filled in and leaves what the user typed there. There is no way to
// cancel: a refusal is the starting name typed back.
using VeskRenameDialogFn = bool (*)(const char* prompt, char* name);

// Installs the dialog (null: none); VeskRenameDialog is installed from the
// start. Without one, and always in quiet use, the name filled in is taken
// as typed.
void VeskSetRenameDialog(VeskRenameDialogFn dialog);
// Runs the rename dialog; answers true.
bool GetNewName(const char* prompt, char* name);

// Kinds whose swatch bins a new name must also be clear of.
enum eVeskNameKind { eNameScene = 0, eNameMaterial = 1, eNameObjectStyle = 2, eNameLight = 3, eNameLightingStyle = 4 };

// Makes `name` legal and unique in the current scene (and in the kind's
// swatch bin), asking the user; false when the user typed the starting
// name back.
bool VeskValidateName(char* name, int kind);
