// Making a user-typed member name legal (usable as a file name) and unique
// with the user's help, through the rename dialog.
#pragma once

// How the rename dialog ended.
enum class eRenameAnswer {
  kTyped,      // OK: `name` holds what the user left in the field
  kCancelled,  // the user gave the name up
  kNotShown,   // the dialog could not be shown; `name` is as it was
};

// The rename dialog: shows the prompt with `name` (SceneMember::kNameSize
// bytes) filled in and leaves what the user typed there.
using VeskRenameDialogFn = eRenameAnswer (*)(const char* prompt, char* name);

// Installs the dialog (null: none); VeskRenameDialog is installed from the
// start. Without one, and always in quiet use, the name filled in is taken
// as typed.
void VeskSetRenameDialog(VeskRenameDialogFn dialog);
// Runs the rename dialog; false when the user cancelled it.
bool GetNewName(const char* prompt, char* name);

// Kinds whose swatch bins a new name must also be clear of.
enum eVeskNameKind { eNameScene = 0, eNameMaterial = 1, eNameObjectStyle = 2, eNameLight = 3, eNameLightingStyle = 4 };

// Makes `name` legal and unique in the current scene (and in the kind's
// swatch bin), asking the user; false, with `name` as it came, when the
// user typed the starting name back or cancelled.
bool VeskValidateName(char* name, int kind);
