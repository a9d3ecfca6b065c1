#include "effect/EffectEditor.h"

#include <cmath>

#include "app/TorvaAppAE.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "animation/AnimTrack.h"
#include "core/Failure.h"
#include "effect/AESequenceLocker.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectHostScene.h"
#include "effect/EffectParams.h"
#include "effect/HostFrameTiming.h"
#include "effect/HostLayerMaps.h"
#include "materials/ImageCache.h"
#include "materials/ImageMedia.h"
#include "platform/gl/AGL.h"
#include "platform/resources/MenuBarResources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventLoopTimers.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrEvent.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ProfileM.h"

namespace {

constexpr MenuCommand kPreferencesCommand = MenuCommand(PF_FourCC("pref"));
constexpr MenuCommand kQuitCommand = MenuCommand(PF_FourCC("quit"));

// The OpenGL context current before the run, current again after it.
class CurrentContextKeeper {
 public:
  CurrentContextKeeper() : context(aglGetCurrentContext()) {}
  ~CurrentContextKeeper() { aglSetCurrentContext(context); }
  CurrentContextKeeper(const CurrentContextKeeper&) = delete;
  CurrentContextKeeper& operator=(const CurrentContextKeeper&) = delete;

 private:
  AGLContext context;
};

// The Set-Up window of the run, deleted at its end.
class OptionsWindowKeeper {
 public:
  explicit OptionsWindowKeeper(TorvaAppAE& app_) : app(app_) { app.InitOptionsWindow(); }
  ~OptionsWindowKeeper() { app.DeleteOptionsWindow(); }
  OptionsWindowKeeper(const OptionsWindowKeeper&) = delete;
  OptionsWindowKeeper& operator=(const OptionsWindowKeeper&) = delete;

 private:
  TorvaAppAE& app;
};

// The plug-in's menu bar in place of the host's, with the host's
// preferences and quit commands disabled; the host's back at the end.
class MenuBarSwap {
 public:
  MenuBarSwap() : host(GetMenuBar()) {
    if (MenuBarHandle ours = GetNewMBar(kEditorMenuBar)) {
      SetMenuBar(ours);
      DisposeMenuBar(ours);
    }
    DisableMenuCommand(nullptr, kPreferencesCommand);
    DisableMenuCommand(nullptr, kQuitCommand);
  }
  ~MenuBarSwap() {
    SetMenuBar(host);
    DisposeMenuBar(host);
    EnableMenuCommand(nullptr, kPreferencesCommand);
    EnableMenuCommand(nullptr, kQuitCommand);
  }
  MenuBarSwap(const MenuBarSwap&) = delete;
  MenuBarSwap& operator=(const MenuBarSwap&) = delete;

 private:
  MenuBarHandle host;
};

// The screen's request to quit while the editor runs (its window closed,
// the host told to terminate) ends the run as Cancel does: nobody is
// there to answer it any more, and the host is going. A dialog open over
// the editor ends first, as its own Cancel would, then the editor's loop.
class QuitRequestCancelsRun {
 public:
  QuitRequestCancelsRun() {
    platform::WindowServer::get().setQuitHandler([] { cancelSoon(); });
  }
  // The plug-in answers the screen's quit requests only while it edits.
  ~QuitRequestCancelsRun() {
    stop();
    platform::WindowServer::get().setQuitPending(false);
    platform::WindowServer::get().setQuitHandler(nullptr);
  }
  QuitRequestCancelsRun(const QuitRequestCancelsRun&) = delete;
  QuitRequestCancelsRun& operator=(const QuitRequestCancelsRun&) = delete;

 private:
  // Heard inside the event wait: the loops end from a timer, one a tick,
  // innermost first.
  static void cancelSoon() {
    // Dialogs and alerts over the editor end as Cancel at once.
    platform::WindowServer::get().setQuitPending(true);
    if (!timer)
      InstallEventLoopTimer(GetMainEventLoop(), 0, 1.0 / 60, NewEventLoopTimerUPP(endInnermostLoop), nullptr, &timer);
  }
  static void endInnermostLoop(EventLoopTimerRef, void*) {
    // The run's own loop has no dialog in front: ended, it is the last.
    const bool dialogInFront = GetDialogFromWindow(FrontNonFloatingWindow()) != nullptr;
    qrEvent::PostQuitMessage();
    RequestIdleAt(TickCount());
    if (!dialogInFront) stop();
  }
  static void stop() {
    if (timer) RemoveEventLoopTimer(timer);
    timer = nullptr;
  }

  static inline EventLoopTimerRef timer = nullptr;
};

// The host camera's samples and the background reload live for the run only.
// The samples are cleared as the run starts; both go on every path out.
class HostSamplesKeeper {
 public:
  explicit HostSamplesKeeper(TorvaTrackManager& tracks_) : tracks(tracks_) { tracks.ClearRemoteCamera(); }
  ~HostSamplesKeeper() {
    tracks.ClearRemoteCamera();
    tracks.SetReplaceBgImage(nullptr, nullptr);
  }
  HostSamplesKeeper(const HostSamplesKeeper&) = delete;
  HostSamplesKeeper& operator=(const HostSamplesKeeper&) = delete;

 private:
  TorvaTrackManager& tracks;
};

// The layer maps registered for the run stay through its bin loads.
class LayerMapsKeeper {
 public:
  LayerMapsKeeper() { KeepLayerMaps(true); }
  ~LayerMapsKeeper() { KeepLayerMaps(false); }
  LayerMapsKeeper(const LayerMapsKeeper&) = delete;
  LayerMapsKeeper& operator=(const LayerMapsKeeper&) = delete;
};

// A layer time as frames at the rate; 0 for a time without a scale. The
// scale divides last: 5700/2500 s is 56.999... frames at 25 as seconds
// first, and the count would lose its last frame.
double frames(const A_Time& t, double rate) { return t.scale ? double(t.value) * rate / double(t.scale) : 0.0; }

// On 'FXTC' the editor shows the frames of the effect's layer.
double layerFrameCount(PF_InData* in, double rate) {
  HostSuite face(in, kAEGPPFInterfaceSuite, 1);
  HostSuite layers(in, kAEGPLayerSuite, 5);
  const auto* pf = face.as<AEGP_PFInterfaceSuite1>();
  const auto* layer = layers.as<AEGP_LayerSuite5>();
  AEGP_LayerH effectLayer = nullptr;
  const A_Err err =
      pf && pf->AEGP_GetEffectLayer ? pf->AEGP_GetEffectLayer(in->effect_ref, &effectLayer) : PF_Err_INVALID_CALLBACK;
  if (err != 0) throw Failure::hostError(err, "the effect's layer");
  A_Time inPoint{0, 1}, duration{0, 1};
  if (layer && layer->AEGP_GetLayerInPoint)
    (void)layer->AEGP_GetLayerInPoint(effectLayer, AEGP_LTimeMode_LayerTime, &inPoint);
  if (layer && layer->AEGP_GetLayerDuration)
    (void)layer->AEGP_GetLayerDuration(effectLayer, AEGP_LTimeMode_LayerTime, &duration);
  return frames(duration, rate) + frames(inPoint, rate) + 0.5 + 0.5;
}

// The host's frame range and rate become the animation's.
void takeHostTiming(PF_InData* in, TorvaAppAE& app) {
  HostFrameTiming timing = ComputeHostFrameTiming(*in, in->current_time);
  // A host without a local time step gets a second of frames at 30.
  if (in->local_time_step == 0) timing.count = 30;
  if (in->appl_id == kHostFXTC) timing.count = layerFrameCount(in, timing.rate);
  ProfileM::setTotalFrames(int(timing.count));
  ProfileM::setCurrentFrame(int(timing.frame));
  ImageMedia::m_CurrentTime = timing.rate != 0 ? timing.frame / timing.rate : 0.0;

  TorvaTrackManager& tracks = app.trackManager;
  const int frameStart = tracks.GetFrameStart();
  tracks.SetFrameEnd(int(frameStart + timing.count));
  const int first = int(frameStart + timing.frame);
  const int visibleStart = tracks.GetVisibleFrameStart(), visibleEnd = tracks.GetVisibleFrameEnd();
  if (first < visibleStart || first > visibleEnd) {
    tracks.SetVisibleFrameStart(first);
    tracks.SetVisibleFrameEnd(first + visibleEnd - visibleStart);
  }
  tracks.SetFrameRate(timing.rate);
  tracks.SetFrame(frameStart + timing.frame);
}

double pixelAspect(const PF_InData* in) { return HostPixelAspect(in, double(in->width), double(in->height)); }

bool checked(PF_ParamDef* params[], PF_ParamIndex index) {
  return params && params[index] && params[index]->u.bd.value != 0;
}

// The composition camera sampled at every frame of the run into the track
// manager; the last query's answer.
PF_Err sampleHostCamera(PF_InData* in, TorvaAppAE& app) {
  TorvaTrackManager& tracks = app.trackManager;
  PF_Err last = PF_Err_NONE;
  const int w = int(in->width), h = int(in->height);
  const double p = pixelAspect(in);
  for (int f = 0; f < tracks.GetFrameEnd(); ++f) {
    Camera* camera = app.GetCameraManager() ? app.GetCameraManager()->GetSceneCamera() : nullptr;
    tracks.SetHasRemoteCamera(true);
    tracks.AddRemoteCameraSizes(w, h, p);
    if (gPluginID <= 0 || !HostVersionAtLeast(in, 12, 10)) continue;
    bool found = false;
    last = SampleCompositionCamera(in, A_long(int64_t(f) * in->time_step), w, h, p, camera, found);
    if (found) tracks.AddRemoteCamera(camera);
  }
  return last;
}

// The camera track follows the composition camera (2) or is free (1).
void lockCameraTrack(TorvaTrackManager& tracks, bool hostCamera) {
  const int state = hostCamera ? 2 : 1;
  const qrArrayClass<AnimTrack*> all = tracks.GetAnimTrackList();
  for (int t = 0; t < all.count; ++t) {
    if (!all.data[t] || all.data[t]->trackType != AnimTrack::kCameraTrack) continue;
    all.data[t]->lock = state;
    break;
  }
  if (TorvaTrackControl* lane = tracks.GetCameraTrack()) tracks.SetLock(lane, state);
}

PF_Err runEditor(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_EventExtra* extra, TorvaAppAE& app) {
  TorvaSceneManager* manager = app.GetSceneManager();
  if (!manager) throw Failure::memberMissing("the instance's scene manager");
  QuitRequestCancelsRun quitCancels;
  CurrentContextKeeper context;
  OptionsWindowKeeper window(app);
  manager->InitScene(true);
  if (app.optionsWindow) app.optionsWindow->ViewerSceneInit();
  takeHostTiming(in, app);

  TorvaRenderer* renderer = manager->GetRenderer();
  PF_Err answer = PF_Err_NONE;
  {
    MenuBarSwap menus;
    bool drawModeWasZero = false;
    {
      // Made before the background's reload is installed, so that no path
      // out leaves the reload reading this call's input record.
      HostSamplesKeeper samples(app.trackManager);
      AddLayerMapsToCache(in, params, true, true);
      LayerMapsKeeper layerMaps;
      icacheInit();
      manager->SetHaveICheckedImages(gHaveICheckedImages);
      const bool hostCamera = checked(params, kParamUseCompCamera);
      if (hostCamera) answer = sampleHostCamera(in, app);
      drawModeWasZero = renderer && renderer->GetViewerParams().drawMode == 0;
      lockCameraTrack(app.trackManager, hostCamera);
      if (TorvaOptionsWindow* setup = app.optionsWindow) setup->SetFrame(setup->GetFrame());
      app.DoMainWindow();
    }
    if (renderer && drawModeWasZero != (renderer->GetViewerParams().drawMode == 0))
      renderer->GetViewerParams().drawMode = drawModeWasZero ? 0 : 2;
    EnableMenuItem(GetMenuHandle(TorvaAppAE::kEditMenu), 0);
    gHaveICheckedImages = true;
    manager->SetHaveICheckedImages(true);
    if (TorvaCameraManager* cameras = app.GetCameraManager())
      cameras->SetAspectRatio(int(float(pixelAspect(in)) * float(in->width) + 0.5f), int(in->height));
    icacheExternalClear();
    if (gAppState)
      SetLiveField32(gAppState, liverecord::kLastRenderTime,
                     GetLiveField32(gAppState, liverecord::kLastRenderTime) + 1);
    if (params && params[kParamCompositeOnOriginal])
      params[kParamCompositeOnOriginal]->change_flags = PF_ChangeFlag_CHANGED_VALUE;
    if (params && params[kParamClickToEdit]) params[kParamClickToEdit]->u.arb_d.value += 4;
    out->out_flags |= PF_OutFlag_REFRESH_UI | PF_OutFlag_FORCE_RERENDER;
    if (extra) extra->evt_out_flags = PF_EO_HANDLED_EVENT;
  }
  return answer;
}

}  // namespace

PF_Err DoOptionsDialog(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  if (!app) throw Failure::memberMissing("the instance's application object");
  try {
    return runEditor(in, out, params, extra, *app);
  } catch (const Failure& f) {
    // The host's own code is the answer the entry point gives.
    if (f.kind == eFailureKind::kHostError) gAEErr = f.number;
    throw;
  }
}
