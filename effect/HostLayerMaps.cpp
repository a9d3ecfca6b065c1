#include "effect/HostLayerMaps.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/TorvaAppAE.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectParams.h"
#include "effect/HostLayerImage.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageSAT.h"
#include "render/driver/TorvaRenderer.h"
#include "render/opengl/VeskViewers.h"
#include "scene/SceneX.h"

namespace {

constexpr int kLayerMaps = 10;
constexpr short kDefaultMapPicture = 20291;
constexpr const char* kBackgroundName = "|ExtMapBGMedia";
constexpr int kMapsWithOffsets = 5;

// One parameter checked out of the host for a scope, checked in at its end.
class CheckedOutParam {
 public:
  CheckedOutParam(PF_InData* in_, PF_ParamIndex index) : CheckedOutParam(in_, index, in_->current_time) {}
  CheckedOutParam(PF_InData* in_, PF_ParamIndex index, A_long time) : in(in_) {
    err = in->inter && in->inter->checkout_param
              ? in->inter->checkout_param(in->effect_ref, index, time, in->time_step, in->time_scale, &def)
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

PF_Err addLayerMaps(PF_InData* in, PF_ParamDef* params[], bool registerOnly);

// What the background reload needs of the editing run: one record for the
// process, as only one editor runs at a time.
struct BackgroundFrameRecord {
  PF_InData* in = nullptr;
  PF_ParamIndex index = kParamEditorBackground;
};
BackgroundFrameRecord gBackgroundFrame;

// The layer as the background image; null when it has no usable pixels.
std::unique_ptr<ImageSAT> backgroundImage(const PF_ParamDef& def, bool checkAlpha) {
  if (!hasPixels(def)) return nullptr;
  return ExtractImageFromLayer(def.u.ld.ld, kBackgroundName, 0.0, 0.0, checkAlpha);
}

// Whether the editor's background is a host layer (not a file chosen in the
// editor): only then does a frame change reload it.
bool backgroundFromHostLayer() {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  ImageMap* media = manager ? manager->GetBGMedia() : nullptr;
  const AFileSpec* file = media ? media->getFSpec() : nullptr;
  return file && file->name[0] == '|';
}

void loadBackground(PF_InData* in) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  if (!manager) return;
  app->trackManager.SetReplaceBgImage(nullptr, nullptr);
  CheckedOutParam layer(in, kParamEditorBackground);
  if (layer.err != PF_Err_NONE) return;
  TorvaRenderer* renderer = manager->GetRenderer();
  if (!hasPixels(layer.def)) {
    // A background that came from a host layer goes; one chosen in the
    // editor from a file stays.
    if (backgroundFromHostLayer()) {
      if (renderer) renderer->SetCompositeBackgroundMedia(false);
      manager->SetBGMedia(static_cast<AFileSpec*>(nullptr), nullptr);
    }
    return;
  }
  gBackgroundFrame = BackgroundFrameRecord{in, kParamEditorBackground};
  app->trackManager.SetReplaceBgImage(&LoadCacheFrame, &gBackgroundFrame);
  app->trackManager.SetHostLayerBackgroundHook(&backgroundFromHostLayer);
  std::unique_ptr<ImageSAT> table = backgroundImage(layer.def, in->quality != 0);
  if (!table) return;
  icacheExternalDelete(kBackgroundName);
  icacheAddExternalImage(table.release(), 0.0, false, true);
  if (!manager->GetBGMedia() && renderer) renderer->SetCompositeBackgroundMedia(true);
  AFileSpec file(kBackgroundName, 0, 0);
  manager->SetBGMedia(&file, nullptr);
}

}  // namespace

void LoadCacheFrame(void* data, int frame) {
  auto* record = static_cast<BackgroundFrameRecord*>(data);
  PF_InData* in = record ? record->in : nullptr;
  if (!in) return;
  CheckedOutParam layer(in, record->index, A_long(int64_t(in->time_step) * frame));
  if (layer.err != PF_Err_NONE) return;
  icacheExternalDelete(kBackgroundName);
  std::unique_ptr<ImageSAT> table = backgroundImage(layer.def, true);
  if (!table) return;
  const double framesPerSecond = in->local_time_step ? double(in->time_scale) / in->local_time_step : 0.0;
  icacheAddExternalImage(table.release(), framesPerSecond > 0 ? frame / framesPerSecond : 0.0, true, true);
}

void AddDefaultImageToCache() {
  if (SceneX* scene = currentScene()) scene->createExternalMapImageMap(0);
  // The default image outlives the call and every instance: its blocks come
  // from the system rather than from the handles of this call's host.
  ValueSaver<PF_InData*> outsideTheHost(in_data, nullptr);
  ImageSAT* table = nullptr;
  if (VeskGetImageMapFromResource(kDefaultMapPicture, "|ExtMap0", &table) == 0 && table) icacheSetDefault(table);
}

void KeepLayerMaps(bool on) {
  SceneX* scene = currentScene();
  if (!scene) return;
  constexpr char kPrefix[] = "|ExtMap";
  for (int i = 0; i < scene->imageMapCount(); ++i)
    if (SceneMember* map = scene->imageMap(i); map && std::strncmp(map->name(), kPrefix, sizeof kPrefix - 1) == 0)
      map->locked = on;
}

PF_Err AddLayerMapsToCache(PF_InData* in, PF_ParamDef* params[], bool registerOnly, bool withBackground) {
  const PF_Err last = addLayerMaps(in, params, registerOnly);
  if (withBackground) loadBackground(in);
  return last;
}

namespace {

PF_Err addLayerMaps(PF_InData* in, PF_ParamDef* params[], bool registerOnly) {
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

}  // namespace
