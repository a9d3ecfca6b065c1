// Placeholder bodies: each answers a neutral value until its operations are built.
#include "app/TorvaObjectManager.h"

#include "core/Vector2.h"
#include "app/TorvaApp.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

// The list is filled only when the block belongs to the current scene; a null block or one of
// another scene gives an empty list, not an error.
qrArrayClass<Object*> TorvaObjectManager::GetObjectListForTextBlock(TextBlock* block) const {
  qrArrayClass<Object*> out;
  if (block && block->scene() == app.GetScene()) block->CollectAllObjects(out);
  return out;
}

int TorvaObjectManager::CreateTextBlockObjects(TextBlock*, ObjectXStyle*, bool, bool, int, bool) { return 0; }
int TorvaObjectManager::ReapplyTextBlockObjects(TextBlock*, bool) { return 0; }
int TorvaObjectManager::UpdateTextBlockObjects(bool) { return 0; }
int TorvaObjectManager::RecalcTextBlocks() { return 0; }
// The list is left as passed in, so entries already there remain and the 0 does not count them.
int TorvaObjectManager::CollectAllTextBlockObjects(TextBlock*, qrArrayClass<Object*>&) const { return 0; }
int TorvaObjectManager::GetObjectsOf(TextBlock*, qrArrayClass<Object*>&) const { return 0; }
// False goes with an unchanged selection.
bool TorvaObjectManager::SelectRelatedText() { return false; }
