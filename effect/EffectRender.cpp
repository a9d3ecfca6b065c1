/*
 * Turns a host frame request into pixels in the host's output world. FrameRequest first moves the
 * current application object to the host's time through updateAt, then calls RenderScene once, or
 * once per shutter pass with the scene moved before each. RenderScene picks the draft, the
 * high-quality OpenGL or the software path and hands the result to a copy routine along with the
 * input layer. State is shared through the application object's preferences, track manager and
 * renderer, so an update has to come before the render that relies on it. Scope guards put back
 * the renderer and cache settings on every way out, including exceptions.
 */
#include "effect/EffectRender.h"

#include <cmath>
#include <memory>
#include <optional>

#include "app/TorvaAppAE.h"
#include "app/cameras/TorvaCameraManager.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectHostScene.h"
#include "effect/EffectMain.h"
#include "effect/EffectParams.h"
#include "effect/HostFrameTiming.h"
#include "effect/HostLayerMaps.h"
#include "effect/HostPixelCopy.h"
#include "materials/ImageCache.h"
#include "materials/ImageMedia.h"
#include "platform/quickdraw/GWorld.h"
#include "render/driver/TorvaRenderer.h"
#include "render/driver/VeskAccumBuffer.h"
#include "scene/ProfileM.h"
#include "scene/VeskInterrupt.h"
#include "ui/toolkit/qrPicture.h"

namespace {

TorvaAppAE& currentApp() {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  if (!app) throw Failure::memberMissing("the instance's application object");
  return *app;
}

TorvaRenderer& rendererOf(TorvaAppAE& app) {
  TorvaRenderer* renderer = app.GetRenderer();
  if (!renderer) throw Failure::memberMissing("the render driver");
  return *renderer;
}

// A null array or a null entry counts as an unticked box, so callers need no check of their own.
bool checkBox(PF_ParamDef* params[], PF_ParamIndex index) {
  return params && params[index] && params[index]->u.bd.value != 0;
}

// On 'FXTC' and 'PrMr' the host's low quality asks for the draft; elsewhere
// the "Use Draft Rendering" check box does.
bool IsDraft(const PF_InData* in, PF_ParamDef* params[]) {
  if (in->appl_id == kHostFXTC || in->appl_id == kHostPrMr) return in->quality == 0;
  return checkBox(params, kParamUseCompLights);
}

// The result points into the host's parameter array and is null when there is no input entry; the
// copy routines receive that null as it is.
PF_LayerDef* InputLayer(PF_ParamDef* params[]) {
  return params && params[kParamInput] ? &params[kParamInput]->u.ld.ld : nullptr;
}

// The render size: the input layer's, the input record's without one.
void RenderSize(const PF_InData* in, PF_ParamDef* params[], long& w, long& h) {
  const PF_LayerDef* input = InputLayer(params);
  // Both sides must be positive for the layer to count. A layer of 640 by 0 is passed over whole,
  // so width and height come from the same source.
  const bool layer = input && input->width > 0 && input->height > 0;
  w = layer ? input->width : in->width;
  h = layer ? input->height : in->height;
}

float PixelAspect(const PF_InData* in) {
  // A zero denominator gives square pixels instead of a division by zero; 10 over 11 gives about
  // 0.909.
  const float ratio =
      in->pixel_aspect_ratio.den ? float(in->pixel_aspect_ratio.num) / float(in->pixel_aspect_ratio.den) : 1.0f;
  // Only on kHostMOTN does the host's ratio go through the camera manager, which also gets the
  // frame size; elsewhere it is used as it stands.
  if (in->appl_id != kHostMOTN) return ratio;
  return float(TorvaCameraManager::GetDefaultPixelAspectFromSize(int(in->width), int(in->height), ratio));
}

// The software render as the copy reads it: the driver's pixels, no coverage plane.
class DriverFrame : public RenderedFrame {
 public:
  explicit DriverFrame(TorvaRenderer& r) : renderer(r) {}
  void pixel(long x, long y, uint8_t argb[4]) const override {
    unsigned char red = 0, green = 0, blue = 0, alpha = 0;
    renderer.GetPixel(x, y, red, green, blue, alpha);
    // GetPixel delivers red, green, blue, alpha, while the copy expects alpha first.
    argb[0] = alpha;
    argb[1] = red;
    argb[2] = green;
    argb[3] = blue;
  }
  uint8_t coverage(long, long) const override { return 0; }

 private:
  TorvaRenderer& renderer;
};

// The high-quality OpenGL render as the copy reads it: a picture of 32-bit
// pixels (alpha, red, green, blue), rows stored bottom first; no coverage.
class PictureFrame : public RenderedFrame {
 public:
  // The pixel pointer and row length are fetched once here, so the picture must already be locked
  // and must outlive this object, as it does in RenderScene.
  explicit PictureFrame(qrPicture& p) : picture(p), pixels(p.GetPtrToDIBBits(0, 0)), rowBytes(p.GetRowBytes()) {}
  void pixel(long x, long y, uint8_t argb[4]) const override {
    // Points outside the picture, or a picture without pixels, read as transparent black, so the
    // copy may ask beyond the edges.
    if (!pixels || x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight()) {
      argb[0] = argb[1] = argb[2] = argb[3] = 0;
      return;
    }
    // Four bytes a pixel: with rows of 400 bytes, x 3 and y 2 lie at byte 812.
    const unsigned char* p = pixels + y * rowBytes + x * 4;
    for (int k = 0; k < 4; ++k) argb[k] = p[k];
  }
  uint8_t coverage(long, long) const override { return 0; }

 private:
  qrPicture& picture;
  const unsigned char* pixels;
  long rowBytes;
};

// The frame through the high-quality OpenGL path, into a new picture of the
// render size; a window is drawn in only when the preferences show them.
std::unique_ptr<qrPicture> RenderHiQGLFrame(TorvaAppAE& app, TorvaRenderer& renderer, long w, long h) {
  auto picture = std::make_unique<qrPicture>(int(w), int(h), 32);
  if (!picture->HasBuffer()) throw Failure::allocation("the high-quality frame's picture");
  // Both values are taken before the setting is changed, because the guard below works from them.
  // If windows were allowed but hidden by the preference, the setting goes back to true; if they
  // were allowed and shown, it keeps what the render left; if they were not allowed, it stays
  // false.
  const bool hidden = app.prefs.HideGLRenderWindows;
  const bool mayShow = renderer.GetTryRenderWindow();
  renderer.SetTryRenderWindow(mayShow && !hidden);
  // A render that found no window to draw in remembers it.
  ScopeExit windowBack([&] { renderer.SetTryRenderWindow(mayShow && (hidden || renderer.GetTryRenderWindow())); });
  // Zero means success, and the lock is tried only after a successful render. The picture is
  // returned locked, so the caller has to unlock it.
  if (renderer.DoHiQGLRender(picture.get(), false, true, 1.0) != 0 || !picture->LockQrPixels())
    throw Failure::allocation("the high-quality OpenGL frame");
  return picture;
}

PF_Err RenderDraftScene(PF_InData*, PF_LayerDef* output, PF_ParamDef* params[], long w, long h) {
  TorvaAppAE& app = currentApp();
  TorvaRenderer& renderer = rendererOf(app);
  const bool composite = checkBox(params, kParamCompositeOnOriginal);
  // Passed to RenderGLScene by address, so the copy below uses whatever value stands after the
  // render.
  bool keepAlpha = composite || renderer.GetUseAlphaMask();
  try {
    renderer.SetGLTextures(app.prefs.ShowTexturesComp);
    // A QuickDraw Rect lists top, left, bottom, right, hence height before width.
    Rect rect{0, 0, short(h), short(w)};
    renderer.RenderGLScene(rect, 32, &keepAlpha, 0, false);
  } catch (...) {
    // A failure inside the render becomes an error code here, whereas a missing buffer or a failed
    // copy further down throws to the caller.
    return PF_Err_OUT_OF_MEMORY;
  }
  GWorldPtr world = renderer.GetOffscreenWorld();
  PixMapHandle map = world ? GetGWorldPixMap(world) : nullptr;
  if (!map || !LockPixels(map)) throw Failure::allocation("the draft render's buffer");
  ScopeExit unlock([&] { UnlockPixels(map); });
  DraftBuffer buffer;
  buffer.pixels = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(map));
  // Keeps the low 14 bits, as the top two of a PixMap's row length are flags: 0x8190 gives 0x190,
  // or 400 bytes.
  buffer.rowBytes = GetPixRowBytes(map) & 0x3FFF;
  buffer.width = w;
  buffer.height = h;
  if (!output || !CopyDraftToHost(buffer, InputLayer(params), *output, composite, keepAlpha))
    throw Failure::allocation("the draft render's copy");
  return PF_Err_NONE;
}

// A failed full-quality render: the interrupt's code, 517 for an interrupt
// without one, 4 for anything else.
PF_Err FailedRenderAnswer(bool cancelled) {
  const int code = VeskInterruptError();
  if (cancelled || code != 0) return code != 0 ? PF_Err(code) : PF_Interrupt_CANCEL;
  return PF_Err_OUT_OF_MEMORY;
}

}  // namespace

namespace {

void updateAt(PF_InData* in, PF_ParamDef* params[], PF_LayerDef* output, A_long time, bool explicitTime,
              bool withLayerMaps) {
  TorvaAppAE& app = currentApp();
  const HostFrameTiming timing = ComputeHostFrameTiming(*in, time);
  ProfileM::setTotalFrames(int(timing.count));
  ProfileM::setCurrentFrame(int(timing.frame));
  // Media time is in seconds: frame 48 at rate 24 gives 2.0, and a zero rate gives 0 rather than a
  // division by zero.
  ImageMedia::m_CurrentTime = timing.rate != 0 ? timing.frame / timing.rate : 0.0;
  app.trackManager.SetFrameRate(timing.rate);
  // Host frames count from the track's own start: with a start of 10, host frame 48 becomes track
  // frame 58.
  app.trackManager.SetFrame(double(app.trackManager.GetFrameStart()) + timing.frame);
  if (TorvaRenderer* renderer = app.GetRenderer()) {
    renderer->GetViewerParams().drawMode = 2;
    // RenderDraftScene reads this preference when it sets the renderer's textures, so the check
    // box has to be stored before the draft starts.
    app.prefs.ShowTexturesComp = checkBox(params, kParamShowTextures);
  }
  ApplyCompositionCameraAndLights(in, time, explicitTime);
  if (withLayerMaps) AddLayerMapsToCache(in, params, true, false);
  if (TorvaRenderer* renderer = app.GetRenderer(); renderer && output) {
    long w = 0, h = 0;
    RenderSize(in, params, w, h);
    renderer->SetRenderSize(double(w), double(h));
  }
}

}  // namespace

void UpdateTorvaWithParamsAtTime(PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output,
                                 bool withLayerMaps, A_long time) {
  updateAt(in, params, output, time, true, withLayerMaps);
}

void UpdateTorvaWithParams(PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output, bool withLayerMaps) {
  updateAt(in, params, output, in->current_time, false, withLayerMaps);
}

PF_Err HandleUpdateTorva(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                         PF_ParamIndex index) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  // Without an application object a parameter change is quietly accepted, unlike the render path,
  // where currentApp throws.
  if (!app) return PF_Err_NONE;
  switch (index) {
    case kParamShowTextures:
      if (TorvaRenderer* renderer = app->GetRenderer()) {
        renderer->GetViewerParams().drawMode = 2;
        app->prefs.ShowTexturesComp = checkBox(params, kParamShowTextures);
      }
      break;
    case kParamUseCompCamera:
      ReadCompositionSwitches(in, params, true, false);
      // The flag is tested after ReadCompositionSwitches has run, so the scene is updated at once
      // only if the composition camera is now in use.
      if (app->useCompCamera) UpdateTorvaWithParams(in, out, params, output, true);
      break;
    case kParamUseCompLights:
      // On other hosts this parameter is not the lights switch: IsDraft reads the same index as
      // the draft check box, so a change there must not touch the lights.
      if (in->appl_id != kHostFXTC) break;
      ReadCompositionSwitches(in, params, false, true);
      if (app->useCompLights) UpdateTorvaWithParams(in, out, params, output, true);
      break;
    default: break;
  }
  return PF_Err_NONE;
}

PF_Err RenderScene(PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
  TorvaAppAE& app = currentApp();
  TorvaRenderer& renderer = rendererOf(app);
  VeskYieldScope yield(yielder, in);
  long w = 0, h = 0;
  RenderSize(in, params, w, h);
  const float aspect = PixelAspect(in);
  renderer.SetRenderSize(double(w), double(h));
  renderer.SetViewerSize(int(w), int(h));
  renderer.SetRenderPixelAspectRatio(aspect);
  // A ratio wider than any frame: the camera's field of view spans the width.
  ValueSaver<double> aspectOverride(renderer.GetRenderParams().aspectOverride, 1000.0);
  // The software path's pixels are read through the renderer during the copy, so the image is
  // freed only when the function ends.
  ScopeExit freeImage([&] { renderer.FreeRenderedImage(); });

  const float remembered = renderer.GetViewerPixelAspectRatio();
  ScopeExit aspectBack([&] { renderer.SetRenderPixelAspectRatio(remembered); });
  if (IsDraft(in, params)) {
    renderer.SetRenderPixelAspectRatio(aspect);
    return RenderDraftScene(in, output, params, w, h);
  }

  const bool retain = app.prefs.RetainTexturesBetweenRenders;
  // Unless textures are retained, icacheInit runs before the render and again after it, whether or
  // not it succeeded. The layer maps are added after this call and after icacheExternalInit, so
  // keep that order.
  if (!retain) icacheInit();
  icacheExternalInit();
  // Every host-supplied image goes with the frame, however it ends.
  ScopeExit externalBack([&] { icacheExternalClear(); });
  const bool composite = checkBox(params, kParamCompositeOnOriginal);
  AddLayerMapsToCache(in, params, false, false);
  renderer.SetRenderPixelAspectRatio(aspect);
  renderer.SetRenderSize(double(w), double(h));

  // Clears the previous interrupt state, so that the code tested after the render, and returned by
  // FailedRenderAnswer, belongs to this frame.
  VeskSetInterrupted(false, 0);
  Image* image = nullptr;
  std::unique_ptr<qrPicture> picture;
  // Declared after the picture, so it runs first on the way out and unlocks the pixels before the
  // picture is destroyed.
  ScopeExit pictureGone([&] {
    if (picture) picture->UnlockQrPixels();
  });
  const bool hiQ = renderer.GetRenderMethod() == TorvaRenderer::kHiQGLMethod;
  bool cancelled = false;
  try {
    if (hiQ)
      picture = RenderHiQGLFrame(app, renderer, w, h);
    else
      image = renderer.RenderScene(false, false, false, false, composite);
  } catch (const Failure& failure) {
    // Only a cancellation is remembered; other exceptions just leave both results empty and are
    // answered as a failed render below.
    cancelled = failure.kind == eFailureKind::kCancelled;
    image = nullptr;
    picture.reset();
  } catch (...) {
    image = nullptr;
    picture.reset();
  }
  if (!retain) icacheInit();
  // A non-zero interrupt code rejects the frame even if an image came back, so an interrupted
  // render is not copied to the host.
  if ((!image && !picture) || VeskInterruptError() != 0) {
    renderer.FailedRender();
    return FailedRenderAnswer(cancelled);
  }
  HostCopyOptions options;
  options.composite = composite;
  options.keepAlpha = renderer.GetUseAlphaMask();
  const Color& background = renderer.GetBGColor();
  options.background[0] = background.r;
  options.background[1] = background.g;
  options.background[2] = background.b;
  // The image pointer only tells that the software render succeeded; its pixels come through
  // DriverFrame. A null output counts as a failed copy.
  const bool copied = picture ? output && CopyFrameToHost(PictureFrame(*picture), InputLayer(params), *output, options)
                              : output && CopyFrameToHost(DriverFrame(renderer), InputLayer(params), *output, options);
  if (!copied) return PF_Err_OUT_OF_MEMORY;
  return PF_Err_NONE;
}

PF_Err FrameRequest(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                    AESequenceLocker& locker) {
  // The composition switches are read once per live record, on its first frame; later changes
  // arrive through HandleUpdateTorva.
  if (!locker.record[liverecord::kFirstRender]) {
    locker.record[liverecord::kFirstRender] = 1;
    ReadCompositionSwitches(in, params, true, true);
  }
  UpdateTorvaWithParams(in, out, params, output, true);
  SetLiveField32(locker.record, liverecord::kLastRenderTime, in->current_time);

  // The host's angles are 16.16 fixed point: 11796480 gives 180.0.
  const double shutter = double(in->shutter_angle) / 65536.0;
  const double phase = double(in->shutter_phase) / 65536.0;
  // Drafts and a closed shutter take a single pass at the time already set above.
  if (IsDraft(in, params) || !(shutter > 0.0)) return RenderScene(in, out, params, output);
  if (!output || !LayerUsable(output)) throw Failure::allocation("the output world");

  TorvaAppAE& app = currentApp();
  const int passes = MotionBlurPassCount(app.trackManager.GetMotionBlurPasses());
  unsigned char* pixels = static_cast<unsigned char*>(output->data);
  // The two low bits of the row length are cleared: 7682 becomes 7680.
  VeskAccumBufferUsingARGB accum(int(output->width), int(output->rowbytes & ~3), int(output->height), pixels);
  accum.start();
  PF_Err answer = PF_Err_NONE;
  // Each pass renders over the same output pixels, so they must be added before the next pass
  // replaces them. The first failing pass ends the loop, is not added, and its code becomes the
  // answer.
  for (int pass = 0; pass < passes && answer == PF_Err_NONE; ++pass) {
    const A_long time = MotionBlurPassTime(in->current_time, in->time_step, pass, passes, shutter, phase);
    // Moves the scene away from the host's current time and nothing here moves it back; the next
    // request does so with its own update.
    UpdateTorvaWithParamsAtTime(in, out, params, output, true, time);
    answer = RenderScene(in, out, params, output);
    if (answer == PF_Err_NONE) accum.add(pixels);
  }
  accum.finish(false);
  return answer;
}
