#include "render/software/VeskSceneRender.h"

#include "materials/Image.h"
#include "render/software/RenderParams.h"

// Placeholder until the frame render lands: a transparent frame of the size.
Image* VeskSceneRender(SceneX*, RenderParams* params, bool, bool) {
  return new Image(static_cast<int>(params->width), static_cast<int>(params->height), 4, params->bitsPerChannel,
                   nullptr, 0, params->withDepth);
}

Image* VeskSceneRenderLgtSwatch(SceneX*) { return nullptr; }
Image* VeskSceneRenderDirection(SceneX*) { return nullptr; }
Image* VeskSceneRenderObjectStyleObject(SceneX*) { return nullptr; }
Image* VeskSceneRenderMtlSwatch(SceneX*) { return nullptr; }
