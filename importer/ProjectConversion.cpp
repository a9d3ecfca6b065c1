/*
 * Turns the loaded scene into host layers by playing it: the work area is stepped frame by frame,
 * and what the scene holds at each frame is written as keyframes through the host's suites.
 * CreateProject drives the run. It reads the scene's numbers into SceneValues, refuses them if
 * they would overflow, acquires Suites, and only then opens the undo group around makeComposition
 * and Conversion. Host calls answer with an A_Err and the first failure is handed back; a failed
 * disposal of a keyframed stream counts only when nothing else went wrong.
 */
#include "importer/ProjectConversion.h"

#include <cmath>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/api/VeskPivots.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "importer/ImporterGlobals.h"
#include "importer/ImporterSuites.h"
#include "platform/fonts/MacRoman.h"
#include "platform/hostapi/AEGP_ProjectSuites.h"
#include "platform/hostapi/AEGP_StreamSuites.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"

namespace {

constexpr const char* kCompName = "Imported Kinemastral Comp";
constexpr const char* kCameraLayerName = "KM Camera";
constexpr const char* kUndoName = "Importing Kinemastral data...";
constexpr double kPointsPerMillimetre = 2.834645669291339;  // 72 / 25.4
constexpr size_t kFolderNameLimit = 32;
// Beyond these a scene's numbers give no composition the host can hold.
constexpr double kMaxCompSide = 30000.0;
constexpr double kMaxSolidSide = 30000.0;
constexpr int kMaxWorkFrames = 1000000;
constexpr double kMaxFrame = 1e8;

// Adds a half and truncates, so 29.97 x 100 becomes 2997. The caller must keep x within int32_t,
// because the conversion is undefined beyond it.
int32_t nearest(double x) { return int32_t(x + 0.5); }

// The values read once from the scene (see the composition they make).
struct SceneValues {
  // Both ends belong to the work area, which therefore holds E - S + 1 frames.
  int S = 0, E = 0;
  float F = 30.0f;
  double AR = 1.0, W = 0, H = 0;
  int32_t rate100 = 0;  // nearest(F x 100): frame-rate numerator and keyframe time scale

  bool usable() const {
    const bool rateOk = std::isfinite(F) && F > 0 && F < 100000.0f && rate100 >= 1;
    // AR * 100 is bounded before nearest() makes an integer of it. The last test refuses a ratio
    // that would become 0/100: 0.004 gives nearest(0.4) = 0.
    const bool aspectOk = std::isfinite(AR) && AR > 0 && AR * 100 < 1e6 && nearest(AR * 100) >= 1;
    const bool sizeOk =
        std::isfinite(W) && std::isfinite(H) && W >= 1 && H >= 1 && W <= kMaxCompSide && H <= kMaxCompSide;
    // Frames far from 0 would overflow the frame loop and the times.
    const bool rangeOk = E >= S && double(E) - double(S) < kMaxWorkFrames && std::fabs(double(S)) < kMaxFrame &&
                         std::fabs(double(E)) < kMaxFrame;
    // Must come before the return below, which divides by F and subtracts S from E as integers.
    if (!(rateOk && aspectOk && sizeOk && rangeOk)) return false;
    // The times in hundredths must fit the host's 32-bit values.
    return std::fabs(double(E - S + 1) / F * 100) < 2e9 && std::fabs(double(S) / F * 100) < 2e9;
  }
  // The scene's origin goes to the middle of the picture, y is turned to run downwards and z is
  // reversed. With W 1920, H 1080 and AR 1, the point (100, 50, 10) lands on (1060, 490, -10).
  A_FloatPoint3 map(const Vector3& p) const { return {p.x / AR + W / 2, H / 2 - p.y, -p.z}; }
  // Times count from S, so the first work frame is at 0. At 25 frames a second rate100 is 2500,
  // and frame S + 5 gives 500/2500 = 0.2 s. usable() keeps f - S below a million, so the product
  // fits.
  A_Time keyTime(int f) const { return {int32_t((f - S) * 100), A_u_long(rate100)}; }
};

SceneValues readScene(TorvaApp& app) {
  SceneValues v;
  v.S = app.trackManager.GetWorkFrameStart();
  v.E = app.trackManager.GetWorkFrameEnd();
  v.F = float(app.trackManager.GetFrameRate());
  // Without a renderer W and H stay 0, which usable() refuses.
  if (TorvaRenderer* renderer = app.GetRenderer()) {
    v.AR = renderer->GetRenderPixelAspectRatio();
    renderer->GetRenderSize(v.W, v.H);
  }
  // The range is tested here as well as in usable(), since converting a NaN or a huge rate to an
  // integer would be undefined.
  v.rate100 = std::isfinite(v.F) && v.F > 0 && v.F < 100000.0f ? nearest(double(v.F) * 100) : 0;
  return v;
}

// The suites a conversion uses, acquired before anything is made so that a
// host without one of them keeps its project as it was.
struct Suites {
  // The member initialisers below run before this body, so all the suites are acquired first and
  // the one this answer has no use for is handed back at once.
  explicit Suites(int answer) {
    const bool objects = answer != 3, camera = answer != 2;
    if (!objects) layerSuite.release();
    if (!camera) cameraSuite.release();
  }
  ImporterSuite utilitySuite{kAEGPUtilitySuite, kAEGPUtilitySuiteVersion10};
  ImporterSuite projSuite{kAEGPProjSuite, kAEGPProjSuiteVersion2};
  ImporterSuite itemSuite{kAEGPItemSuite, kAEGPItemSuiteVersion3};
  ImporterSuite compSuite{kAEGPCompSuite, kAEGPCompSuiteVersion9};
  ImporterSuite layerSuite{kAEGPLayerSuite, kAEGPLayerSuiteVersion5};
  ImporterSuite streamSuite{kAEGPStreamSuite, kAEGPStreamSuiteVersion4};
  ImporterSuite keyframeSuite{kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion1};
  ImporterSuite cameraSuite{kAEGPCameraSuite, kAEGPCameraSuiteVersion2};

  // A suite that the answer does not need is not checked, so its absence cannot stop the import.
  A_Err missing(int answer) const {
    const bool objects = answer != 3, camera = answer != 2;
    for (const ImporterSuite* s : {&utilitySuite, &projSuite, &itemSuite, &compSuite, &streamSuite, &keyframeSuite})
      if (s->error() != A_Err_NONE) return s->error();
    if (objects && layerSuite.error() != A_Err_NONE) return layerSuite.error();
    if (camera && cameraSuite.error() != A_Err_NONE) return cameraSuite.error();
    return A_Err_NONE;
  }
  // These accessors dereference the table unchecked. Call them after missing() has answered 0, and
  // layer() or camera() only for an answer that uses that suite.
  const AEGP_UtilitySuite10& utility() const { return *utilitySuite.as<AEGP_UtilitySuite10>(); }
  const AEGP_ProjSuite2& proj() const { return *projSuite.as<AEGP_ProjSuite2>(); }
  const AEGP_ItemSuite3& item() const { return *itemSuite.as<AEGP_ItemSuite3>(); }
  const AEGP_CompSuite9& comp() const { return *compSuite.as<AEGP_CompSuite9>(); }
  const AEGP_LayerSuite5& layer() const { return *layerSuite.as<AEGP_LayerSuite5>(); }
  const AEGP_StreamSuite4& stream() const { return *streamSuite.as<AEGP_StreamSuite4>(); }
  const AEGP_KeyframeSuite1& keyframe() const { return *keyframeSuite.as<AEGP_KeyframeSuite1>(); }
  const AEGP_CameraSuite2& camera() const { return *cameraSuite.as<AEGP_CameraSuite2>(); }
};

// A layer stream of the host, disposed of when the scope ends unless it was
// disposed of before.
class LayerStream {
 public:
  LayerStream(const Suites& s, AEGP_LayerH layer, AEGP_LayerStream which) : suites(s) {
    got = HostCall(s.stream().AEGP_GetNewLayerStream, gPluginID, layer, which, &ref);
    // A null ref marks a stream that was not obtained: key() and set() then answer with the stored
    // error, and dispose() does nothing.
    if (got != A_Err_NONE) ref = nullptr;
  }
  ~LayerStream() { (void)dispose(); }
  LayerStream(const LayerStream&) = delete;
  LayerStream& operator=(const LayerStream&) = delete;

  A_Err error() const { return got; }
  A_Err dispose() {
    if (!ref) return A_Err_NONE;
    AEGP_StreamRefH held = ref;
    // Cleared before the call, so that the destructor does not dispose of the stream a second
    // time, even when this disposal fails.
    ref = nullptr;
    return HostCall(suites.stream().AEGP_DisposeStream, held);
  }
  // One keyframe: inserted at the time, its new value record filled and set,
  // the record disposed of. The first failing call's answer.
  A_Err key(const A_Time& time, const A_FloatPoint3& point) const {
    if (!ref) return got;
    AEGP_KeyframeIndex index = 0;
    A_Err err = HostCall(suites.keyframe().AEGP_InsertKeyframe, ref, AEGP_LTimeMode_LayerTime, &time, &index);
    if (err != A_Err_NONE) return err;
    AEGP_StreamValue2 value{};
    err = HostCall(suites.keyframe().AEGP_GetNewKeyframeValue, gPluginID, ref, index, &value);
    if (err != A_Err_NONE) return err;
    value.val.three_d = point;
    err = HostCall(suites.keyframe().AEGP_SetKeyframeValue, ref, index, &value);
    // The record came from the host above, so it is disposed of even when setting it failed; the
    // setting's error still takes precedence.
    const A_Err disposed = HostCall(suites.stream().AEGP_DisposeStreamValue, &value);
    return err != A_Err_NONE ? err : disposed;
  }
  // The stream's one value, not keyframed.
  A_Err set(double one) const {
    if (!ref) return got;
    AEGP_StreamValue2 value{};
    value.streamH = ref;
    value.val.one_d = one;
    return HostCall(suites.stream().AEGP_SetStreamValue, gPluginID, ref, &value);
  }

 private:
  // Held by reference: the Suites must outlive the stream, whose destructor still calls through
  // them.
  const Suites& suites;
  AEGP_StreamRefH ref = nullptr;
  A_Err got = A_Err_NONE;
};

// The solid's sides: the local bounds, else the measured ones when both are
// flat; a side still flat becomes 10.
void solidSize(Object& object, double& width, double& height) {
  // An empty box (an object without geometry) has no extent.
  auto extent = [](double lo, double hi) { return std::isfinite(hi - lo) && hi > lo ? hi - lo : 0.0; };
  Bounds3 b = object.localBounds(1);
  width = extent(b.minX, b.maxX);
  height = extent(b.minY, b.maxY);
  // The measured bounds are used only when both sides are flat. A local box of 0 x 50 keeps its
  // height and becomes 10 x 50.
  if (width == 0 && height == 0) {
    Vector3 centre;
    b = object.getMeasuredBounds(&centre, false);
    width = extent(b.minX, b.maxX);
    height = extent(b.minY, b.maxY);
  }
  if (width == 0) width = 10;
  if (height == 0) height = 10;
  width = std::fmin(width, kMaxSolidSide);
  height = std::fmin(height, kMaxSolidSide);
}

// A null name is taken as an empty one.
std::string hostText(const char* macRoman) { return platform::MacRoman::toUtf8(macRoman ? macRoman : ""); }

// Filled by position in CreateProject, so the order of the fields matters. It borrows everything
// but the composition handle and the last disposal's answer.
struct Conversion {
  const Suites& s;
  TorvaApp& app;
  const SceneValues& v;
  AEGP_CompH comp = nullptr;
  WaitCursor& busy;
  A_Err lastDisposal = A_Err_NONE;

  // Must run before a frame's values are read, because matrices, pivots and camera settings are
  // taken at the track manager's current frame. The cursor turns on every tenth frame.
  void moveTo(int f) {
    if (f % 10 == 0) busy.SpinCursor(1);
    app.trackManager.SetFrame(f);
  }

  // One object's layer and keyframes; the first failing call's answer.
  A_Err object(Object& obj) {
    double width = 0, height = 0;
    solidSize(obj, width, height);
    if (app.trackManager.GetVis(&obj) != 0) return A_Err_NONE;
    const AEGP_ColorVal blue{1, 0, 0, 1};
    AEGP_LayerH layer = nullptr;
    A_Err result = HostCall(s.comp().AEGP_CreateSolidInComp, hostText(obj.name()).c_str(), int32_t(width),
                            int32_t(height), &blue, comp, nullptr, &layer);
    // Without a layer there is nothing to key. Failures after this point are kept, but the
    // remaining calls are still made.
    if (result != A_Err_NONE) return result;
    KeepFirst(result, HostCall(s.layer().AEGP_SetLayerFlag, layer, AEGP_LayerFlag_LAYER_IS_3D, A_Boolean(1)));
    LayerStream position(s, layer, AEGP_LayerStream_POSITION);
    LayerStream orientation(s, layer, AEGP_LayerStream_ORIENTATION);
    LayerStream scale(s, layer, AEGP_LayerStream_SCALE);
    for (int f = v.S; f <= v.E; ++f) {
      moveTo(f);
      const Vector3 pivot = VeskGetWorldPivot(&obj);
      Transform world(obj.worldMatrix(), Vector3(0, 0, 0), "trs", "xyz");
      const Vector3 r = world.rotation(), k = world.scale();
      const A_Time t = v.keyTime(f);
      KeepFirst(result, position.key(t, v.map(pivot)));
      // map() reverses y and z, which amounts to a half turn about x. Rotation about x therefore
      // keeps its sign, while those about y and z change theirs.
      KeepFirst(result, orientation.key(t, {r.x, -r.y, -r.z}));
      KeepFirst(result, scale.key(t, {k.x * 100, k.y * 100, k.z * 100}));
    }
    // Each disposal overwrites lastDisposal, and CreateProject looks at it after everything else
    // has succeeded.
    for (LayerStream* stream : {&position, &orientation, &scale}) lastDisposal = stream->dispose();
    return result;
  }

  A_Err objects() {
    A_Err result = A_Err_NONE;
    SceneX* scene = app.GetScene();
    // Walks from the last object to the first: with three objects i is 2, 1, 0. Entries that are
    // not an Object are skipped, and a failing object does not stop the others.
    for (int i = scene ? scene->objectCount() : 0; i-- > 0;)
      if (auto* obj = dynamic_cast<Object*>(scene->object(i))) KeepFirst(result, object(*obj));
    return result;
  }

  A_Err camera() {
    SceneX* scene = app.GetScene();
    // Only the first camera is converted. A scene without one is a success that adds no layer.
    auto* cam = scene && scene->cameraCount() > 0 ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr;
    if (!cam) return A_Err_NONE;
    const double film = cam->getAperture() * kPointsPerMillimetre;
    const double lens = cam->getLens() * kPointsPerMillimetre;
    AEGP_LayerH layer = nullptr;
    A_Err result =
        HostCall(s.comp().AEGP_CreateCameraInComp, kCameraLayerName, A_FloatPoint{v.W / 2, v.H / 2}, comp, &layer);
    if (result != A_Err_NONE) return result;
    result = HostCall(s.camera().AEGP_SetCameraFilmSize, layer, AEGP_FilmSizeUnits_VERTICAL, &film);
    // The points factor cancels out in lens / film. With AR 1, W 1920, a lens of 50 and an
    // aperture of 25, the zoom is 3840. An aperture of 0 gives 0 instead of a division by zero.
    if (result == A_Err_NONE) result = setOne(layer, AEGP_LayerStream_ZOOM, film != 0 ? v.AR * lens * v.W / film : 0);
    if (result == A_Err_NONE) result = setOne(layer, AEGP_LayerStream_APERTURE, v.AR * v.W * film);
    LayerStream position(s, layer, AEGP_LayerStream_POSITION);
    LayerStream anchor(s, layer, AEGP_LayerStream_ANCHORPOINT);
    LayerStream orientation(s, layer, AEGP_LayerStream_ORIENTATION);
    for (int f = v.S; f <= v.E; ++f) {
      moveTo(f);
      const A_Time t = v.keyTime(f);
      KeepFirst(result, position.key(t, v.map(cam->localTransform().translation())));
      KeepFirst(result, anchor.key(t, v.map(cam->getTarget())));
      KeepFirst(result, orientation.key(t, {0, 0, -cam->getRoll()}));
    }
    for (LayerStream* stream : {&position, &anchor, &orientation}) lastDisposal = stream->dispose();
    return result;
  }

  // A stream's one value; a failing disposal counts as the answer.
  A_Err setOne(AEGP_LayerH layer, AEGP_LayerStream which, double value) {
    LayerStream stream(s, layer, which);
    A_Err result = stream.error();
    KeepFirst(result, stream.set(value));
    // Disposed of here because the destructor would drop the answer.
    KeepFirst(result, stream.dispose());
    return result;
  }
};

// The folder and composition; nothing else is made when this fails.
A_Err makeComposition(const Suites& s, const SceneValues& v, const char* path, AEGP_CompH* comp) {
  AEGP_ProjectH project = nullptr;
  AEGP_ItemH root = nullptr, folder = nullptr;
  A_Err err = HostCall(s.proj().AEGP_GetProjectByIndex, 0, &project);
  if (err == A_Err_NONE) err = HostCall(s.proj().AEGP_GetProjectRootFolder, project, &root);
  if (err == A_Err_NONE) err = HostCall(s.item().AEGP_CreateNewFolder, ImportFolderName(path).c_str(), root, &folder);
  if (err != A_Err_NONE) return err;
  const A_Ratio aspect{nearest(v.AR * 100), 100};
  // Counts both end frames, in hundredths of a second: S 0, E 99 at 25 frames a second gives
  // 400/100, or 4 s.
  const A_Time duration{int32_t(double(v.E - v.S + 1) / v.F * 100), 100};
  const A_Ratio rate{v.rate100, 100};
  err = HostCall(s.comp().AEGP_CreateComp, folder, kCompName, int32_t(v.W), int32_t(v.H), &aspect, &duration, &rate,
                 comp);
  if (err != A_Err_NONE) return err;
  // Keyframes count from S, so the scene's own offset is carried by the display start: S 10 at 25
  // frames a second gives 40/100.
  const A_Time start{nearest(double(v.S) / v.F * 100), 100};
  return HostCall(s.comp().AEGP_SetCompDisplayStartTime, *comp, &start);
}

}  // namespace

std::string ImportFolderName(const char* path) {
  const char* slash = path ? std::strrchr(path, '/') : nullptr;
  // A path without "/" is used whole; a null path, or one ending in "/", gives an empty name.
  std::string name = slash ? slash + 1 : (path ? path : "");
  if (name.size() > kFolderNameLimit) {
    // name[cut] is the first byte dropped. If a two-byte character fills bytes 31 and 32, byte 32
    // is a continuation, so the cut moves to 31 and the whole character goes.
    size_t cut = kFolderNameLimit;
    // Back up over continuation bytes to the start of the character cut.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

A_Err CreateProject(const char* path, int answer) {
  TorvaApp* app = GetApp();
  if (!app) return A_Err_GENERIC;
  // Read and checked before the host is called, so an unusable scene leaves the project untouched.
  const SceneValues v = readScene(*app);
  if (!v.usable()) return A_Err_GENERIC;
  Suites s(answer);
  if (const A_Err missing = s.missing(answer)) return missing;

  WaitCursor busy(true);
  A_Err result = HostCall(s.utility().AEGP_StartUndoGroup, kUndoName);
  // Declared outside the block below, whose end closes the undo group and fills this in before the
  // return reads it.
  A_Err endUndo = A_Err_NONE;
  {
    // Ended on every path, also when starting it failed.
    ScopeExit endGroup([&] { endUndo = HostCall(s.utility().AEGP_EndUndoGroup); });
    busy.SpinCursor(1);
    AEGP_CompH comp = nullptr;
    if (result == A_Err_NONE) result = makeComposition(s, v, path, &comp);
    if (result == A_Err_NONE) {
      Conversion conversion{s, *app, v, comp, busy};
      // An answer other than 2 or 3 does both steps. The camera is left out when the objects
      // reported a failure.
      if (answer != 3) result = conversion.objects();
      if (answer != 2 && result == A_Err_NONE) result = conversion.camera();
      if (result == A_Err_NONE) result = conversion.lastDisposal;
    }
  }
  return result != A_Err_NONE ? result : endUndo;
}
