// The editor opened from the host: the host's timing and camera in the
// run, what the host is told afterwards, what comes back on every path out
// (menu bar, OpenGL context, Set-Up window), Cancel, the editor background
// and the calls the host makes while the editor runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "animation/AnimTrack.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/AFileSpec.h"
#include "effect/AESequenceLocker.h"
#include "effect/EffectParams.h"
#include "hosts/effecthost/HostComposition.h"
#include "hosts/effecthost/HostProject.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "scene/Camera.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/effect/EditorTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrEditField.h"

namespace {

using effecttest::EditorTest;
using effecttest::TestContext;

class EditingFromHost : public EditorTest {
 protected:
  // The instance's camera track (null when its scene has none).
  static AnimTrack* cameraTrack() {
    const qrArrayClass<AnimTrack*> all = app()->trackManager.GetAnimTrackList();
    for (int t = 0; t < all.count; ++t)
      if (all.data[t] && all.data[t]->trackType == AnimTrack::kCameraTrack) return all.data[t];
    return nullptr;
  }
  int32_t lastRenderTime(EffectHost::Instance& subject) {
    const std::vector<char> bytes = host.heap.bytes(subject.sequence);
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + liverecord::kLastRenderTime, sizeof value);
    return value;
  }
  // The animation's frame rate and frame count while the editor runs,
  // answered with OK.
  struct RunTiming {
    double rate = 0;
    int frames = 0;
  };
  RunTiming timingWhileEditing(EffectHost::Instance& subject) {
    RunTiming seen;
    EXPECT_EQ(answer([&] { return host.doDialog(subject); }, true,
                     [&] {
                       seen.rate = app()->trackManager.GetFrameRate();
                       seen.frames = app()->trackManager.GetFrameEnd() - app()->trackManager.GetFrameStart();
                     }),
              PF_Err_NONE)
        << host.out.return_msg;
    return seen;
  }
  // The instance's flattened text once a run left it unchanged (Cancel at
  // once). A run, even a cancelled one, gives the scene the host's frame
  // range and keeps the editor's window places; what a test compares with
  // must hold those too, whatever runs the process made before.
  std::string textAfterARun(EffectHost::Instance& subject) {
    EXPECT_EQ(answer([&] { return host.doDialog(subject); }, false), PF_Err_NONE) << host.out.return_msg;
    return text(flattened(subject));
  }
  // A camera layer in the composition, the active one.
  void compositionCamera(double zoom) {
    CompLayer camera;
    camera.type = AEGP_ObjectType_CAMERA;
    camera.zoom = zoom;
    camera.world.mat[3][0] = 160;
    camera.world.mat[3][1] = 120;
    camera.world.mat[3][2] = -zoom;
    host.compLayers.push_back(camera);
    host.compCamera = int(host.compLayers.size()) - 1;
  }
};

struct TimingCase {
  const char* name;
  A_long applId;
  A_long totalTime, localTimeStep;
  A_u_long timeScale;
  A_Time layerDuration;
  double rate;
  int frames;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

const TimingCase kTimingCases[] = {
    // The layer's in point 0 and duration 2 s at 30 frames a second: 2 x 30 + 0 + 0.5 + 0.5.
    {"FXTC: the effect layer's frames", PF_FourCC("FXTC"), 30, 1, 30, {60, 30}, 30.0, 61},
    {"PrMr: a field rate halved", PF_FourCC("PrMr"), 6000, 100, 5994, {0, 1}, 29.97, 30},
    {"PrMr: a frame rate kept", PF_FourCC("PrMr"), 50, 1, 25, {0, 1}, 25.0, 50},
    {"another host: the composition's frames", PF_FourCC("ABCD"), 48, 2, 48, {0, 1}, 24.0, 24},
    {"no local time step: 30 frames at 30", PF_FourCC("ABCD"), 48, 0, 48, {0, 1}, 30.0, 30},
};

// The host's timing of a case, the layer starting at 0.
void hostTiming(EffectHost& host, const TimingCase& c) {
  host.applId = c.applId;
  host.totalTime = c.totalTime;
  host.localTimeStep = c.localTimeStep;
  host.timeScale = c.timeScale;
  host.layerInPoint = A_Time{0, 30};
  host.layerDuration = c.layerDuration;
}

TEST_F(EditingFromHost, TheHostsFramesAndRateAreTheAnimationsWhileItRuns) {
  EffectHost::Instance& subject = instance();
  for (const TimingCase& c : kTimingCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    hostTiming(host, c);
    const RunTiming seen = timingWhileEditing(subject);
    EXPECT_EQ(waits > 0, true);
    EXPECT_NEAR(seen.rate, c.rate, 1e-5);
    EXPECT_EQ(seen.frames, c.frames);
  }
}

// The animation window shows with the Set-Up window from the start of the
// run, behind it, its ruler and its Duration field already on the host's
// frames (the window was laid out on the scene's own before the host's
// timing came in).
TEST_F(EditingFromHost, TheAnimationWindowShowsTheHostsFramesAsTheRunOpens) {
  EffectHost::Instance& subject = instance();
  for (const TimingCase& c : kTimingCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    hostTiming(host, c);
    bool shown = false, setUpInFront = false;
    int rulerFrames = -1, fieldFrames = -1;
    EXPECT_EQ(answer([&] { return host.doDialog(subject); }, true,
                     [&] {
                       TorvaAnimWindow* anim = window() ? window()->AnimWindow() : nullptr;
                       if (!anim) return;
                       shown = !anim->IsHidden() && IsWindowVisible(anim->GetPlatformWindow());
                       setUpInFront = FrontWindow() == window()->GetPlatformWindow();
                       qrTimeline* ruler = anim->GetTrackArea()->GetTimeline();
                       rulerFrames = ruler->GetFrameEnd() - ruler->GetFrameStart();
                       const TorvaTrackManager& tracks = app()->trackManager;
                       const std::string text = anim->DurationField()->Text();
                       fieldFrames = tracks.GetDisplayAsFrames() ? std::atoi(text.c_str())
                                                                 : tracks.TimecodeToFrames(text.c_str());
                     }),
              PF_Err_NONE)
        << host.out.return_msg;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(setUpInFront);
    EXPECT_EQ(rulerFrames, c.frames);
    EXPECT_EQ(fieldFrames, c.frames);
  }
}

// The host program opens a scene as a composition of its animated frames;
// the effect's layer spans it, so the editor offers every frame the host
// renders (a layer of N frames gives N + 1, as in the table above). At 25
// frames a second the layer's length is no whole number of seconds.
TEST_F(EditingFromHost, TheHostProgramsEffectLayerSpansItsComposition) {
  HostComposition composition;
  composition.framesPerSecond = 25;
  composition.frames = 57;
  UseHostComposition(host, composition);
  const RunTiming seen = timingWhileEditing(instance());
  EXPECT_NEAR(seen.rate, 25.0, 1e-5);
  EXPECT_EQ(seen.frames, 58);
}

TEST_F(EditingFromHost, TheCameraTrackFollowsTheCompositionCameraOnlyWhenItIsUsed) {
  EffectHost::Instance& subject = instance();
  compositionCamera(400);
  ASSERT_EQ(app()->trackManager.AddTrack("Camera", {}, AnimTrack::kCameraTrack, true, false, true, false), 0);
  ASSERT_NE(cameraTrack(), nullptr);
  for (const bool used : {true, false, true}) {
    SCOPED_TRACE(used ? "Use Comp Camera on" : "off");
    host.setCheckBox(subject, kParamUseCompCamera, used);
    int lock = -1;
    ASSERT_EQ(answer([&] { return host.doDialog(subject); }, true, [&] { lock = cameraTrack()->lock; }), PF_Err_NONE)
        << host.out.return_msg;
    EXPECT_EQ(lock, used ? 2 : 1);
  }
}

TEST_F(EditingFromHost, TheCompositionCameraIsSampledAtEveryFrame) {
  EffectHost::Instance& subject = instance();
  host.totalTime = 8;  // with a time step of 2: four frames
  host.timeStep = 2;
  host.localTimeStep = 2;
  host.timeScale = 60;
  host.layerDuration = A_Time{4, 30};  // 4/30 s at 30 frames a second: 4 + 1
  compositionCamera(400);
  host.setCheckBox(subject, kParamUseCompCamera, true);
  host.compTimeQueries.clear();
  int samples = 0;
  bool hostDriven = false;
  double fieldOfView = 0;
  ASSERT_EQ(answer([&] { return host.doDialog(subject); }, true,
                   [&] {
                     TorvaTrackManager& tracks = app()->trackManager;
                     samples = tracks.RemoteCameraSamples();
                     hostDriven = tracks.HasRemoteCamera();
                     Camera* camera = app()->GetCameraManager()->GetSceneCamera();
                     tracks.SetFrame(tracks.GetFrameStart() + 2);
                     fieldOfView = camera ? camera->getFieldOfView() : 0;
                   }),
            PF_Err_NONE)
      << host.out.return_msg;
  EXPECT_EQ(samples, 5);
  EXPECT_TRUE(hostDriven);
  // One composition time a frame, frame f at f x time_step.
  const std::vector<A_long> times = {0, 2, 4, 6, 8};
  EXPECT_EQ(host.compTimeQueries, times);
  // The width alone sets the field of view: 2 atan(160 / 400).
  EXPECT_NEAR(fieldOfView, 2 * std::atan2(160.0, 400.0) * 57.2957786667, 1e-6);
  // The samples live for the run only.
  EXPECT_EQ(app()->trackManager.RemoteCameraSamples(), 0);
  EXPECT_FALSE(app()->trackManager.HasRemoteCamera());
}

TEST_F(EditingFromHost, WithoutTheCompositionCameraNothingIsSampled) {
  EffectHost::Instance& subject = instance();
  compositionCamera(400);
  host.compTimeQueries.clear();
  int samples = -1;
  ASSERT_EQ(answer([&] { return host.doDialog(subject); }, true,
                   [&] { samples = app()->trackManager.RemoteCameraSamples(); }),
            PF_Err_NONE);
  EXPECT_EQ(samples, 0);
  EXPECT_TRUE(host.compTimeQueries.empty());
}

TEST_F(EditingFromHost, OKTellsTheHostToRedrawAndRenderAndPutsEverythingBack) {
  EffectHost::Instance& subject = instance();
  TestContext context;
  ASSERT_NE(context.context, nullptr);
  ASSERT_TRUE(aglSetCurrentContext(context.context));
  const std::vector<int16_t> hostBar = barMenus();
  ASSERT_EQ(hostBar, std::vector<int16_t>{kHostMenu});
  const int32_t renderTime = lastRenderTime(subject);
  const A_long controlValue = subject.values[kParamClickToEdit].u.arb_d.value;
  std::vector<int16_t> runBar;
  bool commandsDuringRun = true;
  ASSERT_EQ(answer([&] { return host.click(subject, 10, 10); }, true,
                   [&] {
                     runBar = barMenus();
                     commandsDuringRun = hostCommandsEnabled();
                   }),
            PF_Err_NONE)
      << host.out.return_msg;
  // The plug-in's own bar while it ran, the host's preferences and quit off.
  EXPECT_EQ(runBar, (std::vector<int16_t>{1000, 1005, 1002, 1003, 1006}));
  EXPECT_FALSE(commandsDuringRun);
  // What the host is told.
  EXPECT_EQ(host.out.out_flags & 0x420000, 0x420000);
  EXPECT_EQ(host.event.evt_out_flags, PF_EO_HANDLED_EVENT);
  EXPECT_EQ(subject.values[kParamCompositeOnOriginal].change_flags, PF_ChangeFlag_CHANGED_VALUE);
  EXPECT_EQ(subject.values[kParamClickToEdit].u.arb_d.value, controlValue + 4);
  EXPECT_EQ(lastRenderTime(subject), renderTime + 1);
  // Everything back as the host had it.
  EXPECT_EQ(barMenus(), hostBar);
  EXPECT_TRUE(hostCommandsEnabled());
  EXPECT_EQ(aglGetCurrentContext(), context.context);
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(icacheFindExternal("|ExtMapBGMedia"), nullptr);
}

TEST_F(EditingFromHost, CancelGivesTheSceneBackAndOKKeepsTheEdit) {
  EffectHost::Instance& subject = instance();
  const std::string before = textAfterARun(subject);
  auto addBox = [] { new ObjectP(app()->GetSceneManager()->GetScene(), "Edited Box"); };
  ASSERT_EQ(answer([&] { return host.doDialog(subject); }, false, addBox), PF_Err_NONE) << host.out.return_msg;
  // Even after Cancel the host renders again.
  EXPECT_EQ(host.out.out_flags & 0x420000, 0x420000);
  EXPECT_EQ(text(flattened(subject)), before);
  ASSERT_EQ(answer([&] { return host.doDialog(subject); }, true, addBox), PF_Err_NONE) << host.out.return_msg;
  EXPECT_NE(text(flattened(subject)).find("Edited Box"), std::string::npos);
}

// The screen's request to quit while the editor runs (the host's window
// closed, the host told to terminate) ends the run as Cancel does: nobody
// is there to answer it any more.
TEST_F(EditingFromHost, AQuitRequestFromTheScreenEndsTheRunAsCancelDoes) {
  EffectHost::Instance& subject = instance();
  const std::string before = textAfterARun(subject);
  halvoren_test::WhileWaiting user(screen, [&] {
    new ObjectP(app()->GetSceneManager()->GetScene(), "Edited Box");
    screen.quitRequest();
  });
  ASSERT_EQ(host.doDialog(subject), PF_Err_NONE) << host.out.return_msg;
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(text(flattened(subject)), before);
}

// An alert open over the editor when the quit request comes ends as its
// Cancel would (nobody is there to answer it), and the run then ends as
// Cancel does.
TEST_F(EditingFromHost, AQuitRequestUnderAnAlertEndsTheAlertAndThenTheRun) {
  struct AlertCase {
    const char* what;
    std::function<long()> show;
    long cancel;
  };
  const AlertCase cases[] = {
      {"the caution alert", [] { return long(qrShowAlert("The texture cannot be found.")); }, 1},
      {"a three-button alert",
       [] { return qrAlert::ShowAlert(nullptr, "Replace it?", "Replace", "Rename", "Ignore", qrAlert::eAlertPlain); },
       qrAlert::eAlertButton3},
  };
  EffectHost::Instance& subject = instance();
  const std::string before = textAfterARun(subject);
  for (const AlertCase& c : cases) {
    SCOPED_TRACE(c.what);
    long answered = 0;
    halvoren_test::WhileWaiting user(screen, [&] {
      new ObjectP(app()->GetSceneManager()->GetScene(), "Edited Box");
      screen.quitRequest();
      answered = c.show();
    });
    ASSERT_EQ(host.doDialog(subject), PF_Err_NONE) << host.out.return_msg;
    EXPECT_EQ(answered, c.cancel);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(text(flattened(subject)), before);
  }
}

struct ThrowCase {
  const char* name;
  A_long applId;
  const char* failing;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

const ThrowCase kThrowCases[] = {
    {"the effect layer of FXTC", PF_FourCC("FXTC"), "AEGP_GetEffectLayer"},
    {"the composition camera's matrix", PF_FourCC("ABCD"), "AEGP_GetLayerToWorldXform"},
};

TEST_F(EditingFromHost, AFailingHostQueryAnswersTheHostsErrorAndPutsEverythingBack) {
  EffectHost::Instance& subject = instance();
  compositionCamera(400);
  host.setCheckBox(subject, kParamUseCompCamera, true);
  TestContext context;
  ASSERT_TRUE(aglSetCurrentContext(context.context));
  for (const ThrowCase& c : kThrowCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    host.applId = c.applId;
    host.failing = {c.failing};
    EXPECT_EQ(answer([&] { return host.doDialog(subject); }, true), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_STREQ(host.out.return_msg, "After Effects Plugin error occurred during operation.");
    EXPECT_NE(host.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
    EXPECT_EQ(waits, 0) << "the run never started";
    EXPECT_EQ(barMenus(), std::vector<int16_t>{kHostMenu});
    EXPECT_TRUE(hostCommandsEnabled());
    EXPECT_EQ(aglGetCurrentContext(), context.context);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(app()->trackManager.HasRemoteCamera());
  }
  // The instance edits again afterwards.
  host.failing.clear();
  EXPECT_EQ(answer([&] { return host.doDialog(subject); }, true), PF_Err_NONE) << host.out.return_msg;
  EXPECT_GT(waits, 0);
}

// The background layer's colour at a host time: one shade a frame.
uint32_t backgroundAt(A_long time) { return 0xFF000000u | uint32_t(0x10 + 0x20 * time) << 16; }

// The red of a cached image's bottom-left pixel; -1 without an image.
int firstRed(ImageMedia* media) {
  if (!media || !media->table()) return -1;
  uint8_t bytes[4] = {0, 0, 0, 255};
  media->table()->evaluateSAT(0, 0, 0, 0, bytes);
  return bytes[0];
}
int cachedBackgroundRed() { return firstRed(icacheFindExternal("|ExtMapBGMedia")); }

TEST_F(EditingFromHost, TheEditorBackgroundIsTheHostLayerAtEachFrame) {
  EffectHost::Instance& subject = instance();
  HostLayer background;
  background.make(16, 8, 0, backgroundAt(0));
  host.setLayerParam(subject, kParamEditorBackground, background);
  host.onCheckout = [](PF_ParamIndex index, A_long time, PF_ParamDef& value) {
    if (index != kParamEditorBackground || !value.u.ld.ld.data) return;
    auto* pixels = static_cast<uint8_t*>(value.u.ld.ld.data);
    for (long i = 0; i < long(value.u.ld.ld.height) * value.u.ld.ld.rowbytes / 4; ++i)
      pixels[i * 4 + 1] = uint8_t(backgroundAt(time) >> 16);
  };
  std::string mediaName;
  int atStart = -1, atFrame3 = -1;
  ASSERT_EQ(answer([&] { return host.doDialog(subject); }, true,
                   [&] {
                     ImageMap* media = app()->GetSceneManager()->GetBGMedia();
                     mediaName = media && media->getFSpec() ? media->getFSpec()->name : "";
                     atStart = cachedBackgroundRed();
                     TorvaTrackManager& tracks = app()->trackManager;
                     tracks.SetFrame(tracks.GetFrameStart() + 3);
                     atFrame3 = cachedBackgroundRed();
                   }),
            PF_Err_NONE)
      << host.out.return_msg;
  EXPECT_EQ(mediaName, "|ExtMapBGMedia");
  EXPECT_EQ(atStart, 0x10);
  EXPECT_EQ(atFrame3, 0x70);
  // After the run the host layer is not read at frame changes any more.
  host.checkoutTimes.clear();
  app()->trackManager.SetFrame(5);
  EXPECT_TRUE(host.checkoutTimes.empty());
  EXPECT_EQ(icacheFindExternal("|ExtMapBGMedia"), nullptr);
}

TEST_F(EditingFromHost, NestedHostCallsDuringTheRunAreRefused) {
  EffectHost::Instance& subject = instance();
  HostLayer output;
  output.make(32, 24, 0, 0x11223344);
  PF_Err renderAnswer = -1, flattenAnswer = -1;
  PF_Handle sequenceDuring = nullptr;
  ASSERT_EQ(answer([&] { return host.doDialog(subject); }, true,
                   [&] {
                     renderAnswer = host.render(subject, 0, output);
                     flattenAnswer = host.send(PF_Cmd_SEQUENCE_FLATTEN, &subject);
                     sequenceDuring = subject.sequence;
                   }),
            PF_Err_NONE);
  EXPECT_EQ(renderAnswer, PF_Err_NONE);
  EXPECT_EQ(flattenAnswer, PF_Err_NONE);
  EXPECT_EQ(output.pixel(5, 5), 0x11223344u);
  EXPECT_EQ(sequenceDuring, subject.sequence);
  EXPECT_EQ(std::memcmp(host.heap.bytes(subject.sequence).data(), "LIVE", 4), 0);
}

TEST_F(EditingFromHost, LayerMapsWithoutPixelsShowTheDefaultMapImage) {
  EffectHost::Instance& subject = instance();
  HostLayer layer;
  layer.make(4, 4, 0, 0xFF808080);
  host.setLayerParam(subject, LayerMapParam(3), layer);
  // A click registers the chosen maps for the editor, which shows them.
  bool map3 = false, map0 = false;
  int shownRed = -1;
  ASSERT_EQ(answer([&] { return host.click(subject, 5, 5); }, true,
                   [&] {
                     SceneX* scene = app()->GetSceneManager()->GetScene();
                     map3 = scene->memberData("|ExtMap3") != nullptr;
                     map0 = scene->memberData("|ExtMap0") != nullptr;
                     AFileSpec file("|ExtMap3", 0, 0);
                     shownRed = firstRed(icacheGet(file, nullptr, 0.0, false));
                   }),
            PF_Err_NONE)
      << host.out.return_msg;
  EXPECT_TRUE(map3);
  EXPECT_TRUE(map0);
  // The default picture's checkerboard: grey at its bottom-left corner.
  EXPECT_EQ(shownRed, 200);
  // Kept through the run's bin loads only: unused, the next purge takes it.
  SceneX* scene = app()->GetSceneManager()->GetScene();
  ASSERT_NE(scene->memberData("|ExtMap3"), nullptr);
  scene->deleteUnusedMembers(1);
  EXPECT_EQ(scene->memberData("|ExtMap3"), nullptr);
}

}  // namespace
