/*
 * Tests a proposed name in two stages, asking through a replaceable dialog when one fails: first
 * that it is legal as a file name, then that neither the current scene nor the kind's swatch bin
 * has it. Answers are tested again, since the user may type anything. The caller's buffer is both
 * the dialog's field and the result, so the starting name is kept aside for restoring it.
 */
#include "app/api/VeskValidateName.h"

#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/api/VeskRenameDialog.h"
#include "app/api/VeskNames.h"
#include "core/BoundedText.h"
#include "core/AFileSpec.h"
#include "core/NameTag.h"
#include "scene/SceneX.h"

namespace {

VeskRenameDialogFn renameDialog = VeskRenameDialog;

constexpr int kNameSize = SceneMember::kNameSize;
constexpr int kPromptSize = 2 * kNameSize + 128;

void copyName(char* out, const char* name) { BoundedText(out, SceneMember::kMaxName + 1).append("%s", name); }

// Kinds 1 to 4 have a swatch bin; eNameScene and numbers outside the range give 0, which
// swatchExists takes as no bin to search.
int swatchKind(int kind) { return kind >= eNameMaterial && kind <= eNameLightingStyle ? kind : 0; }

bool swatchExists(int kind, const char* name) {
  TorvaApp* app = GetApp();
  return swatchKind(kind) && app && app->DoesSwatchExist(kind, name);
}

SceneX* currentScene() {
  TorvaApp* app = GetApp();
  return app ? app->GetScene() : nullptr;
}

bool clashes(const char* name, int kind) {
  if (swatchExists(kind, name)) return true;
  SceneX* scene = currentScene();
  return scene && VeskNameExists(scene, name, true);
}

// The unique variant of `legal` in the current scene, passing over the
// variants a swatch of the kind bears (else a quiet run would be offered
// the same taken name for ever).
void suggestion(const char* legal, int kind, char* out) {
  SceneX empty("names");
  SceneX* scene = currentScene();
  qrArrayClass<NameTag> taken;  // released before the scratch scene goes
  copyName(out, legal);
  do {
    char base[kNameSize];
    copyName(base, legal);
    VeskGetUniqueName(scene ? scene : &empty, base, out, &empty);
    // The tag enters the refused variant in the scratch scene's registry, which the next
    // VeskGetUniqueName call also consults. For a kind without a bin the loop ends after one pass.
    taken.add(NameTag(&empty.memberRegistry(), out));
  } while (swatchExists(kind, out));
}

// A cancelled rename leaves the name as it came.
bool givenUp(char* name, const char* start) {
  copyName(name, start);
  return false;
}

}  // namespace

void VeskSetRenameDialog(VeskRenameDialogFn dialog) { renameDialog = dialog; }

bool GetNewName(const char* prompt, char* name) {
  TorvaApp* app = GetApp();
  const eRenameAnswer answer =
      renameDialog && !(app && app->IsQuiet()) ? renameDialog(prompt, name) : eRenameAnswer::kNotShown;
  name[SceneMember::kMaxName] = 0;
  return answer != eRenameAnswer::kCancelled;
}

bool VeskValidateName(char* name, int kind) {
  char start[kNameSize], legal[kNameSize], prompt[kPromptSize];
  copyName(start, name);
  bool typedForClash = false;
  for (;;) {
    bool askedLegal = false;
    copyName(legal, name);
    AFileSpec::makeLegalFilename(legal);
    while (std::strcmp(legal, name) != 0) {
      std::snprintf(prompt, sizeof prompt,
                    "'%s' contains illegal characters.\r(\\ / : * ? \" < > |)\r\rPlease type a new name.\r\r"
                    "Suggestion: %s",
                    name, legal);
      copyName(name, legal);
      if (!GetNewName(prompt, name)) return givenUp(name, start);
      askedLegal = true;
      // `name` equals the starting name here, so refusing needs no restoring.
      if (std::strcmp(name, start) == 0) return false;
      copyName(legal, name);
      AFileSpec::makeLegalFilename(legal);
    }
    // A name typed at the clash stage and legal as typed has already passed clashes(). If the
    // legality stage had to ask again, the name may have changed since and goes through the clash
    // check once more.
    if (typedForClash && !askedLegal) return true;

    bool shown = false;
    while (clashes(name, kind)) {
      char suggested[kNameSize];
      suggestion(legal, kind, suggested);
      std::snprintf(prompt, sizeof prompt, "'%s' already exists.\r\rPlease type a new name.\r\rSuggestion: %s", name,
                    suggested);
      copyName(name, suggested);
      if (!GetNewName(prompt, name)) return givenUp(name, start);
      shown = true;
      if (std::strcmp(name, start) == 0) return false;
    }
    if (!shown) return true;
    typedForClash = true;
  }
}
