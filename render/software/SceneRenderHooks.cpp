/*
 * Keeps one process-wide set of hooks, replaced whole by each install.
 */
#include "render/software/SceneRenderHooks.h"

namespace {

SceneRenderHooks installed;

}  // namespace

void SetSceneRenderHooks(const SceneRenderHooks& hooks) { installed = hooks; }

const SceneRenderHooks& GetSceneRenderHooks() { return installed; }
