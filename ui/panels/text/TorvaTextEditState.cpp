/*
 * Makes the text blocks the text box needs beside an existing one, and the undo snapshots that own
 * such a copy. Both makers take a name from uniqueName and build the block in the neighbour's
 * scene; a snapshot copies the text only when given one, and deletes it with itself.
 */
#include "ui/panels/text/TorvaTextEditState.h"

#include <cstdio>

#include "scene/PresetProfiles.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

namespace {

void uniqueName(const TextBlock* near, const char* base, char* out) {
  auto* scene = dynamic_cast<SceneX*>(near->scene());
  if (scene) {
    VeskGetUniqueName(scene, base, out, nullptr);
    return;
  }
  // Without a SceneX there is no search for a free name: the base is used, cut to kNameSize.
  std::snprintf(out, SceneMember::kNameSize, "%s", base);
}

}  // namespace

TextBlock* TorvaTextEditCopyBlock(const TextBlock* source, const char* base) {
  char name[SceneMember::kNameSize];
  uniqueName(source, base, name);
  auto* copy = new TextBlock(source->scene(), name);
  *copy = *source;
  return copy;
}

TextBlock* TorvaTextEditNewBlock(const TextBlock* near, const char* base) {
  char name[SceneMember::kNameSize];
  uniqueName(near, base, name);
  return new TextBlock(near->scene(), name);
}

TorvaTextEditState::TorvaTextEditState(const TextBlock* source, const TextAttr* a, int caretPos, int size, int width)
    : caret(caretPos), selSize(size), maxWidth(width) {
  if (a) attr = *a;
  if (source) text = TorvaTextEditCopyBlock(source, "__Torva_State_Block");
}

TorvaTextEditState::~TorvaTextEditState() { delete text; }
