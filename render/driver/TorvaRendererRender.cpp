// The software render of the driver's scene, by the scene's kind.
#include <utility>

#include "core/ScopeGuard.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "render/driver/RenderYielders.h"
#include "render/driver/TorvaRenderer.h"
#include "render/software/VeskSceneRender.h"
#include "scene/ObjectX.h"
#include "scene/VeskInterrupt.h"

TorvaRenderer::SoftwareRenders TorvaRenderer::defaultSoftwareRenders() {
  return {VeskSceneRender, VeskSceneRenderMtlSwatch, VeskSceneRenderLgtSwatch, VeskSceneRenderDirection,
          VeskSceneRenderObjectStyleObject};
}

TorvaRenderer::SoftwareRenders& TorvaRenderer::softwareRenders() {
  static SoftwareRenders renders = defaultSoftwareRenders();
  return renders;
}

Image* TorvaRenderer::RenderScene(bool freshTextures, bool draft, bool processEvents, bool installYield,
                                  bool withDepth) {
  // The yield functions receive the address of this variable; it outlives
  // their installation, which ends with this call.
  qrWindow* cancelButton = cancelButtonHook ? cancelButtonHook() : nullptr;
  // The standalone application lets only the halt keys interrupt a frame
  // and always spins; the plug-ins let Caps Lock interrupt a frame that
  // processes no events.
  const bool paced = standaloneApplication || draft || processEvents;
  const VeskYieldFunc frameYield = paced ? renYielderNoCaps : renYielderWithCaps;
  const bool spin = paced;
  // Whatever was installed before comes back on every way out: a caller
  // that polls through its own yield function keeps it.
  VeskYieldScope yield(installYield ? frameYield : VeskGetYieldFunction(),
                       installYield ? &cancelButton : VeskGetYieldData());

  FreeRenderedImage();
  // Objects build their final geometry for a render.
  ObjectX::draftMode = false;
  if (!scene) return nullptr;

  const SoftwareRenders& renders = softwareRenders();
  const std::function<Image*(SceneX*)>* swatch = nullptr;
  switch (sceneKind) {
    case kMaterialSwatchScene: swatch = &renders.materialSwatch; break;
    case kDirectionSwatchScene: swatch = &renders.directionSwatch; break;
    case kObjectStyleSwatchScene: swatch = &renders.objectStyleSwatch; break;
    case kLightSwatchScene: swatch = &renders.lightSwatch; break;
    default: break;
  }
  if (swatch) {
    if (installYield) VeskSetYieldFunction(renYielderNoCapsNoProcess, &cancelButton);
    lastImage.reset(*swatch ? (*swatch)(scene) : nullptr);
    return lastImage.get();
  }

  RenderParams& p = *renderParams;
  // Draft values and the depth flag hold for this render only.
  ValueSaver<uint8_t> samples(p.samplesPerSide);
  ValueSaver<int32_t> flags(p.flags);
  ValueSaver<bool> process(p.renderProcess);
  ValueSaver<bool> depth(p.withDepth, withDepth);
  if (draft) {
    p.samplesPerSide = 3;
    p.flags &= ~RenderParams::kShadows;
    p.renderProcess = false;
  }
  if (freshTextures) icacheInit();
  ScopeExit emptyCache([freshTextures] {
    if (freshTextures) icacheClear();
  });
  lastImage.reset(renders.frame ? renders.frame(scene, &p, spin, false) : nullptr);
  return lastImage.get();
}
