#include "effect/EffectSequence.h"

#include <cstdio>
#include <cstring>

#include "app/TorvaAppAE.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "core/UserAlerts.h"
#include "effect/EffectGlobals.h"
#include "effect/HostLayerMaps.h"
#include "effect/EffectHandles.h"
#include "materials/ImageCache.h"
#include "materials/ImageMedia.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

bool AskRenderEngine(const PF_InData* in) {
  // Asked of every host that offers the suite: a host without interface
  // must never meet a dialog, whoever it is.
  HostSuite suite(in, kPFAppSuite, 2);
  const PF_AppSuite2* app = suite.as<PF_AppSuite2>();
  PF_Boolean engine = 0;
  if (app && app->PF_IsRenderEngine && app->PF_IsRenderEngine(&engine) == PF_Err_NONE) return engine != 0;
  return false;
}

bool SceneManagerQuiet() {
  TorvaApp* app = GetApp();
  return !app || !app->GetSceneManager() || app->GetSceneManager()->IsQuiet();
}

void PushCameraAndLights(TorvaAppAE* app) {
  if (TorvaCameraManager* cameras = app->GetCameraManager()) {
    cameras->PushState(app->GetSetupScene());
    cameras->PushState(app->GetPreRunScene());
  }
  if (app->lightManager) {
    app->lightManager->PushState(app->GetSetupScene(), true);
    app->lightManager->PushState(app->GetPreRunScene(), true);
  }
}

// The scene's standard cameras take the host frame's aspect (and, with
// renderSize, the render driver its size). Without a viewer, reading a
// scene gives them the aspect 1: a re-setup puts back what the set-up gave,
// so that the text it saves again is the text it read.
void FitCamerasToHostFrame(TorvaAppAE* app, const PF_InData* in, bool renderSize) {
  if (in->width <= 0 || in->height <= 0) return;
  const float ratio =
      in->pixel_aspect_ratio.den ? float(in->pixel_aspect_ratio.num) / float(in->pixel_aspect_ratio.den) : 1.0f;
  if (TorvaCameraManager* cameras = app->GetCameraManager())
    cameras->SetAspectRatio(int(float(in->width) * ratio + 0.5f), int(in->height));
  if (TorvaRenderer* renderer = app->GetRenderer(); renderer && renderSize)
    renderer->SetRenderSize(in->width, in->height);
}

// Deletes the instance made by a set-up that did not finish.
void AbandonInstance(PF_OutData* out, uint32_t key, TorvaAppAE* app) {
  ForgetLiveApp(key);
  if (TorvaAppAE::GetApp() == app) TorvaAppAE::SetApp(nullptr);
  delete app;
  effecthandles::Unlock(out->sequence_data);
  effecthandles::Dispose(out->sequence_data);
  out->sequence_data = nullptr;
}

}  // namespace

void ReportFlattenFailure() {
  if (SceneManagerQuiet())
    UserAlerts::report(UserAlertMessage{kFlattenAlert});
  else
    UserAlerts::show(kFlattenAlert);
}

PF_Err MainSequenceSetup(PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*, bool withDialog) {
  const bool renderEngine = AskRenderEngine(in);
  PF_Handle h = effecthandles::New(liverecord::kSize);
  if (!h) throw Failure::allocation("sequence record");
  out->sequence_data = h;
  char* record = effecthandles::Lock(h);
  if (!record) throw Failure::allocation("sequence record");

  auto* app = new TorvaAppAE();
  const uint32_t key = RegisterLiveApp(app);
  WriteLiveRecord(record, key);
  TorvaAppAE::SetApp(app);
  bool ready = false;
  try {
    ready = app->Init(!renderEngine);
  } catch (...) {
    AbandonInstance(out, key, app);
    throw;
  }
  if (!ready) {
    AbandonInstance(out, key, app);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }

  ImageMedia::m_AllowMovies = true;
  gFlatUnflatTimeSaver = nullptr;
  gHaveICheckedImages = false;
  TorvaSceneManager* scenes = app->GetSceneManager();
  if (scenes) scenes->SetHaveICheckedImages(false);
  Object::setDefaultHardShadingAngle(app->prefs.GetHardShadingAngle());

  if (withDialog) {
    // Without interface (a render engine, a quiet host) the instance starts
    // an empty scene: nothing modal may wait for a user.
    const bool quiet = app->IsQuiet() || (scenes && scenes->IsQuiet());
    const int started =
        quiet ? (scenes ? scenes->NewScene(nullptr, false, false, false) : -1) : app->StartupDialog(nullptr);
    if (started != 0) {
      AbandonInstance(out, key, app);
      return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    app->objectManager.ClearSelection();
    FitCamerasToHostFrame(app, in, true);
    PushCameraAndLights(app);
    AddDefaultImageToCache();
  }
  effecthandles::Unlock(h);
  return PF_Err_NONE;
}

PF_Err SequenceResetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                       AESequenceLocker* locker) {
  if (!locker || !in->sequence_data) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  icacheInit();
  if (gFlatUnflatTimeSaver) {
    // The flatten's own re-setup: the live record comes back unread.
    PF_Handle live = gFlatUnflatTimeSaver;
    gFlatUnflatTimeSaver = nullptr;
    locker->ResetSequenceData(live, true);
    out->sequence_data = in->sequence_data = live;
    return PF_Err_NONE;
  }
  out->sequence_data = nullptr;
  if (locker->valid) {
    out->sequence_data = in->sequence_data;
    return PF_Err_NONE;
  }
  if (locker->kind == eSequenceKind::kStaleLive) {
    // A record of another process or of an instance gone: this instance
    // keeps its data and stays without a scene; nothing else is refused.
    out->sequence_data = in->sequence_data;
    std::snprintf(out->return_msg, sizeof out->return_msg, "%s", kCorruptProjectMessage);
    return PF_Err_NONE;
  }
  if (locker->kind != eSequenceKind::kFlat) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  // The flat handle is outside input: a header, then a count equal to the
  // handle's size (0: no scene stored).
  PF_Handle flat = locker->handle;
  const uint64_t size = effecthandles::Size(flat);
  if (size < flatrecord::kHeader) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  uint32_t count = 0;
  std::memcpy(&count, locker->record + 4, 4);
  if (count != 0 && count != size) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  const PF_Err made = MainSequenceSetup(in, out, params, output, false);
  if (made != PF_Err_NONE) return made;
  TorvaAppAE* app = TorvaAppAE::GetApp();
  effecthandles::Unlock(flat);
  locker->record = nullptr;
  int loaded = 0;
  if (count != 0) {
    TorvaSceneManager* scenes = app->GetSceneManager();
    loaded = scenes
                 ? scenes->LoadSceneFromMemory(flat, false, int(flatrecord::kHeader), !scenes->GetHaveICheckedImages())
                 : -1;
  }
  locker->record = effecthandles::Lock(flat);
  if (loaded != 0) {
    // A text that does not load fails the instance instead of giving it a
    // default scene that the next save would write over the project.
    PF_Handle live = out->sequence_data;
    char* record = effecthandles::Lock(live);
    const uint32_t key = uint32_t(GetLiveField32(record, liverecord::kAppKey));
    AbandonInstance(out, key, app);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  locker->ResetSequenceData(out->sequence_data, true);
  app->objectManager.SelectGroupNum(0);
  FitCamerasToHostFrame(app, in, false);
  PushCameraAndLights(app);
  AddDefaultImageToCache();
  return PF_Err_NONE;
}

PF_Err SequenceFlatten(PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*, AESequenceLocker* locker) {
  if (!locker || !locker->valid) {
    ReportFlattenFailure();
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  TorvaAppAE* app = locker->app;
  const uint64_t start = in->appl_id == kHostKeyG ? flatrecord::kKeyGStartSize : flatrecord::kStartSize;
  PF_Handle flat = effecthandles::New(start);
  if (!flat) return PF_Err_OUT_OF_MEMORY;
  try {
    // The text keeps the scene's own camera and all its lights, never the
    // composition's: while the composition's stand in, the scene's own wait
    // in the "ECW" holding scene, saved when they were switched on (the
    // "SetupWin" copies date from the set-up, before any frame placed the
    // camera). The present ones are put aside in a scene of the flatten's
    // own, so that the "ECW" copies survive it.
    SceneX aside("## Flatten Pushed stuff ##");
    TorvaCameraManager* cameras = app->GetCameraManager();
    TorvaLightManager* lights = app->lightManager.get();
    if (cameras) cameras->PushState(&aside);
    if (lights) lights->PushState(&aside, true);
    ScopeExit putBack([&] {
      if (cameras) cameras->PopState(&aside);
      if (lights) lights->PopState(&aside, true);
    });
    if (cameras && app->useCompCamera) cameras->PopState(app->GetPreRunScene());
    if (lights && app->useCompLights) lights->PopState(app->GetPreRunScene(), true);
    int length = 0;
    TorvaSceneManager* scenes = app->GetSceneManager();
    const int saved =
        scenes ? scenes->SaveSceneToMemory(flat, int(flatrecord::kHeader), int(start), &length, false, true, true) : -1;
    if (saved != 0) {
      effecthandles::Dispose(flat);
      return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    if (in->appl_id == kHostKeyG && length > 0 && !effecthandles::Resize(&flat, uint64_t(length)))
      throw Failure::allocation("flattened scene");
    const uint64_t size = effecthandles::Size(flat);
    if (size < flatrecord::kHeader || size > UINT32_MAX) throw Failure::allocation("flattened scene");
    char* bytes = effecthandles::Lock(flat);
    if (!bytes) throw Failure::allocation("flattened scene");
    std::memcpy(bytes, "FLAT", 4);
    const uint32_t count = uint32_t(size);
    std::memcpy(bytes + 4, &count, 4);
    effecthandles::Unlock(flat);
  } catch (...) {
    // A failed flatten is an error: the host must not store the live record
    // as if it were the scene.
    effecthandles::Dispose(flat);
    ReportFlattenFailure();
    std::snprintf(out->return_msg, sizeof out->return_msg, "%s", "Failure during Sequence Flatten");
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  gFlatUnflatTimeSaver = in->sequence_data;
  // The live record stays, with its application object, for the re-setup.
  locker->valid = false;
  locker->ResetSequenceData(flat, false);
  out->sequence_data = flat;
  return PF_Err_NONE;
}

void SequenceSetdown(PF_InData* in, PF_OutData* out, AESequenceLocker* locker) {
  locker->ResetSequenceData(nullptr, true);
  out->sequence_data = nullptr;
  in->sequence_data = nullptr;
}
