/*
 * Keeps one layout function pointer for the whole program; RecalcBlock passes a block to it with
 * drawing off, or returns false if either is null.
 */
#include "app/objects/TorvaTextLayout.h"

#include "scene/TextAttr.h"
#include "scene/TextBlock.h"

namespace TorvaTextLayout {
namespace {
RecalcTextFn installed = nullptr;
}

void Install(RecalcTextFn fn) { installed = fn; }

bool IsInstalled() { return installed != nullptr; }

bool RecalcBlock(TextBlock* block) {
  if (!installed || !block) return false;
  TextAttr scratch;
  installed(block, block->lineList(), block->GetMaxWidth(), scratch, false, 0, 0, 0);
  return true;
}

}  // namespace TorvaTextLayout
