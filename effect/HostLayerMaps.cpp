#include "effect/HostLayerMaps.h"

#include <cmath>
#include <cstdio>

#include "app/TorvaAppAE.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/Failure.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectParams.h"
#include "effect/HostLayerImage.h"
#include "materials/ImageCache.h"
#include "materials/ImageSAT.h"
#include "scene/SceneX.h"

namespace {

constexpr int kLayerMaps = 10;
constexpr int kMapsWithOffsets = 5;

// One parameter checked out of the host for a scope, checked in at its end.
class CheckedOutParam {
 public:
  CheckedOutParam(PF_InData* in_, PF_ParamIndex index) : in(in_) {
    err = in->inter && in->inter->checkout_param
              ? in->inter->checkout_param(in->effect_ref, index, in->current_time, in->time_step, in->time_scale, &def)
              : PF_Err_INVALID_CALLBACK;
  }
  ~CheckedOutParam() {
    if (err == PF_Err_NONE && in->inter && in->inter->checkin_param) in->inter->checkin_param(in->effect_ref, &def);
  }
  CheckedOutParam(const CheckedOutParam&) = delete;
  CheckedOutParam& operator=(const CheckedOutParam&) = delete;

  PF_InData* in;
  PF_ParamDef def{};
  PF_Err err = PF_Err_NONE;
};

// An offset slider's percentage as a fraction; below 12.10 the slider is
// 16.16 fixed point.
double offsetFraction(const PF_InData* in, const PF_ParamDef& def) {
  const double percent = HostVersionAtLeast(in, 12, 10) ? def.u.fs_d.value : double(def.u.fd.value) / 65536.0;
  return std::isfinite(percent) ? percent * 0.01 : 0.0;
}

// A layer with a size and pixels; whether its rows fit is the extraction's check.
bool hasPixels(const PF_ParamDef& def) { return def.u.ld.ld.data && def.u.ld.ld.width > 0 && def.u.ld.ld.height > 0; }

SceneX* currentScene() {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  return app && app->GetSceneManager() ? app->GetSceneManager()->GetScene() : nullptr;
}

void mapName(int map, char (&name)[32]) { std::snprintf(name, sizeof name, "%s%d", "|ExtMap", map); }

}  // namespace

PF_Err AddLayerMapsToCache(PF_InData* in, PF_ParamDef* params[], bool registerOnly, bool withBackground) {
  (void)withBackground;  // the editor background comes with the editing window
  SceneX* scene = currentScene();
  if (!scene) return PF_Err_NONE;
  if (registerOnly && in->appl_id == kHostFXTC) {
    // The parameter array tells which maps name a layer; nothing is checked out.
    for (int map = 1; map <= kLayerMaps; ++map) {
      const PF_ParamDef* def = params ? params[LayerMapParam(map)] : nullptr;
      if (def && def->u.ld.ld.width > 0 && def->u.ld.ld.height > 0) scene->createExternalMapImageMap(map);
    }
    return PF_Err_NONE;
  }
  PF_Err last = PF_Err_NONE;
  for (int map = 1; map <= kLayerMaps; ++map) {
    const PF_ParamIndex index = LayerMapParam(map);
    const bool used = !registerOnly && scene->usesExternalMapIndex(map);
    // A frame whose material shows a layer is never rendered without it.
    auto failed = [&](PF_Err err) {
      if (used) throw Failure::hostError(err, "a layer map");
      last = err;
    };
    double offsets[2] = {0.0, 0.0};
    bool offsetsRead = true;
    for (int k = 0; map <= kMapsWithOffsets && k < 2; ++k) {
      CheckedOutParam offset(in, index + 1 + k);
      if (offset.err != PF_Err_NONE) {
        failed(offset.err);
        offsetsRead = false;
        break;
      }
      offsets[k] = offsetFraction(in, offset.def);
    }
    if (!offsetsRead) {
      if (registerOnly) break;
      continue;
    }
    CheckedOutParam layer(in, index);
    if (layer.err != PF_Err_NONE) {
      failed(layer.err);
      // A registration ends at the first refusal; a frame goes on to the
      // maps it still can show.
      if (registerOnly) break;
      continue;
    }
    if (!hasPixels(layer.def)) continue;
    scene->createExternalMapImageMap(map);
    if (!used) continue;
    char name[32];
    mapName(map, name);
    std::unique_ptr<ImageSAT> table =
        ExtractImageFromLayer(layer.def.u.ld.ld, name, offsets[0], offsets[1], in->quality != 0);
    if (!table) throw Failure::hostError(PF_Err_BAD_CALLBACK_PARAM, "a layer map's pixels");
    // The cache owns the image until the frame's end clears it.
    icacheAddExternalImage(table.release(), 0.0, false, true);
  }
  return last;
}
