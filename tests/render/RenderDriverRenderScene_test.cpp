// The driver's software render: what it hands the frame and swatch renders,
// which yield function polls, and that every setting and the installed
// yield function come back, after a failure too.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "render/driver/RenderYielders.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "tests/render/RenderDriverFakes.h"
#include "ui/toolkit/qrEvent.h"

using namespace renderdrivertest;
using platform::HostKey;

namespace {

// The tests compare only the addresses of this function and callerData, so the body can be empty
// and the value is never read.
void callerYield(void*, int, int) {}
int callerData = 0;

// The renderer's settings a render may change.
struct Settings {
  int level;
  bool shadowsBit;
  bool renderProcess;
  bool withDepth;
  bool operator==(const Settings&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on Settings fails, so it
// has to stay in the namespace of Settings.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "{level " << s.level << " shadows " << s.shadowsBit << " process " << s.renderProcess << " depth "
      << s.withDepth << "}";
}

// Shadows are read from the flag bit in the parameters, which the frame render is also handed, and
// not through GetRenderShadows.
Settings settingsOf(TorvaRenderer& r) {
  const RenderParams& p = r.GetRenderParams();
  return {r.GetAntialiasLevel(), (p.flags & RenderParams::kShadows) != 0, p.renderProcess, p.withDepth};
}

// The fixture holds a scene, a renderer and the fakes bound to that renderer. Members are built in
// the order declared, so fakes must stay below renderer, whose reference it takes.
class RenderDriverRenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.SetScene(&scene, TorvaRenderer::kScene);
    // Level 15 and shadows on differ from what a draft uses (3 samples, no shadows), so a draft's
    // changes show up both during the render and if they are left behind.
    renderer.SetAntialiasLevel(15);  // 5 samples, filtered
    renderer.SetRenderShadows(true);
    VeskSetYieldFunction(nullptr, nullptr);
  }
  // The yield function and the standalone flag are not held by the renderer and would outlast the
  // fixture, so they are reset for the next test.
  void TearDown() override {
    VeskSetYieldFunction(nullptr, nullptr);
    TorvaRenderer::setStandaloneApplication(false);
  }
  SceneX scene;
  TorvaRenderer renderer;
  FakeRenders fakes{renderer};
};

}  // namespace

// All four pairings of installing or not with a caller's function present or absent are run,
// because the early return for a null scene must leave both the function and its data alone.
TEST_F(RenderDriverRenderScene, WithoutASceneNothingRendersAndTheYieldFunctionIsAsBefore) {
  renderer.SetScene(nullptr, TorvaRenderer::kScene);
  for (bool installYield : {false, true}) {
    for (bool callerInstalled : {false, true}) {
      VeskSetYieldFunction(callerInstalled ? callerYield : nullptr, callerInstalled ? &callerData : nullptr);
      EXPECT_EQ(renderer.RenderScene(true, true, true, installYield, true), nullptr);
      EXPECT_EQ(VeskGetYieldFunction(), callerInstalled ? callerYield : nullptr) << installYield;
      EXPECT_EQ(VeskGetYieldData(), callerInstalled ? &callerData : nullptr) << installYield;
    }
  }
  EXPECT_EQ(fakes.frames, 0);
}

TEST_F(RenderDriverRenderScene, DraftAndDepthHoldForTheRenderOnly) {
  const Settings before = settingsOf(renderer);
  // What the frame render sees: samples per side, shadows, render-quality
  // geometry, depth.
  const struct {
    // The two flags act independently: a draft alone lowers 5 samples to 3 and drops shadows and
    // render-quality geometry, while withDepth alone decides depth.
    bool draft, withDepth;
    int samples;
    bool shadows, process, depth;
  } cases[] = {
      {false, false, 5, true, true, false},
      {false, true, 5, true, true, true},
      {true, false, 3, false, false, false},
      {true, true, 3, false, false, true},
  };
  for (const auto& c : cases) {
    // Set to true before each render, so the false expected afterwards must come from RenderScene,
    // in the rows that are no draft too.
    ObjectX::draftMode = true;
    Image* image = renderer.RenderScene(false, c.draft, false, false, c.withDepth);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image, renderer.GetRenderedImage());
    EXPECT_FALSE(ObjectX::draftMode);
    EXPECT_EQ(fakes.seen.samplesPerSide, c.samples);
    EXPECT_EQ((fakes.seen.flags & RenderParams::kShadows) != 0, c.shadows);
    EXPECT_EQ(fakes.seen.renderProcess, c.process);
    EXPECT_EQ(fakes.seen.withDepth, c.depth);
    EXPECT_FALSE(fakes.seenSwatch);
    // Compared inside the loop, so a setting left changed is reported for the row that changed it.
    EXPECT_EQ(settingsOf(renderer), before) << c.draft << c.withDepth;
    EXPECT_TRUE(renderer.GetRenderShadows());
  }
}

// Each kind is rendered with every flag true. The fake copies the driver's parameters while it
// runs, and that copy must equal the ones from before the loop, so a change made for the render
// and then undone would fail as well.
TEST_F(RenderDriverRenderScene, SwatchKindsIgnoreDraftAndDepth) {
  const struct {
    TorvaRenderer::eRenderSceneTypes kind;
    const char* render;
  } cases[] = {
      {TorvaRenderer::kMaterialSwatchScene, "material"},
      {TorvaRenderer::kLightSwatchScene, "light"},
      {TorvaRenderer::kDirectionSwatchScene, "direction"},
      {TorvaRenderer::kObjectStyleSwatchScene, "object style"},
  };
  const RenderParams before = renderer.GetRenderParams();
  for (const auto& c : cases) {
    renderer.SetScene(&scene, c.kind);
    Image* image = renderer.RenderScene(true, true, true, true, true);
    ASSERT_NE(image, nullptr) << c.render;
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(fakes.swatchKind, c.render);
    EXPECT_EQ(fakes.seenBySwatch, before) << c.render;
    // The swatch yielder is installed although processEvents is true.
    EXPECT_EQ(fakes.yield, renYielderNoCapsNoProcess) << c.render;
    EXPECT_EQ(VeskGetYieldFunction(), nullptr);
  }
  EXPECT_EQ(fakes.frames, 0);
  EXPECT_EQ(renderer.GetRenderParams(), before);
}

TEST_F(RenderDriverRenderScene, CapsLockInterruptsOnlyAFrameThatProcessesNoEvents) {
  platform::HeadlessScreen screen;
  // Halt is Control and Period held together. Running the screen until idle delivers the key
  // events before the render asks for the key state.
  const auto hold = [&screen](bool capsLock, bool halt) {
    if (capsLock) screen.keyDown(HostKey::CapsLock);
    if (halt) {
      screen.keyDown(HostKey::LeftCtrl);
      screen.keyDown(HostKey::Period);
    }
    screen.runUntilIdle([](EventRecord&) {});
  };
  // A swatch gets the yielder that neither heeds Caps Lock nor spins. A plain frame heeds Caps
  // Lock, unless events are processed, the render is a draft or the application is standalone;
  // then the spinning yielder without Caps Lock is used. Halt interrupts in each row that holds
  // it.
  const struct {
    const char* what;
    TorvaRenderer::eRenderSceneTypes kind;
    bool draft, processEvents, standalone, capsLock, halt;
    VeskYieldFunc yield;
    bool spin, interrupted;
  } cases[] = {
      {"frame, Caps Lock", TorvaRenderer::kScene, false, false, false, true, false, renYielderWithCaps, false, true},
      {"frame, halt", TorvaRenderer::kScene, false, false, false, false, true, renYielderWithCaps, false, true},
      {"frame, no key", TorvaRenderer::kScene, false, false, false, false, false, renYielderWithCaps, false, false},
      {"events, Caps Lock", TorvaRenderer::kScene, false, true, false, true, false, renYielderNoCaps, true, false},
      {"events, halt", TorvaRenderer::kScene, false, true, false, false, true, renYielderNoCaps, true, true},
      {"draft, Caps Lock", TorvaRenderer::kProfileScene, true, false, false, true, false, renYielderNoCaps, true,
       false},
      {"standalone, Caps Lock", TorvaRenderer::kScene, false, false, true, true, false, renYielderNoCaps, true, false},
      {"standalone, halt", TorvaRenderer::kScene, false, false, true, false, true, renYielderNoCaps, true, true},
      {"swatch, Caps Lock", TorvaRenderer::kMaterialSwatchScene, false, false, false, true, false,
       renYielderNoCapsNoProcess, false, false},
      {"swatch, halt", TorvaRenderer::kMaterialSwatchScene, false, false, false, false, true, renYielderNoCapsNoProcess,
       false, true},
  };
  for (const auto& c : cases) {
    hold(c.capsLock, c.halt);
    // These stop the test if the keys are not as the row says, for instance when one stayed down
    // from the row before.
    ASSERT_EQ(qrEvent::IsCapsLockDown(), c.capsLock) << c.what;
    ASSERT_EQ(qrEvent::IsHaltKeyDown(), c.halt) << c.what;
    TorvaRenderer::setStandaloneApplication(c.standalone);
    renderer.SetScene(&scene, c.kind);
    // Clears the interrupt of an earlier row, so that what the fake records comes from this row's
    // keys.
    VeskSetInterrupted(false, 0);
    renderer.RenderScene(false, c.draft, c.processEvents, true, false);
    // The fake noted the yielder during the render; by now the driver has put back the null one,
    // as checked below.
    EXPECT_EQ(fakes.yield, c.yield) << c.what;
    EXPECT_EQ(fakes.interrupted, c.interrupted) << c.what;
    // A swatch render is handed no spin flag, so seenSpin would still hold the value of an earlier
    // frame.
    if (c.kind == TorvaRenderer::kScene) {
      EXPECT_EQ(fakes.seenSpin, c.spin) << c.what;
    }
    EXPECT_EQ(VeskGetYieldFunction(), nullptr) << c.what;
    screen.keyUp(HostKey::CapsLock);
    screen.keyUp(HostKey::Period);
    screen.keyUp(HostKey::LeftCtrl);
    screen.runUntilIdle([](EventRecord&) {});
  }
}

// The fourth argument is false here, so the caller's function must be in place during the render
// as well as after it.
TEST_F(RenderDriverRenderScene, WithoutInstallingTheCallersYieldFunctionPolls) {
  VeskSetYieldFunction(callerYield, &callerData);
  renderer.RenderScene(false, false, false, false, false);
  EXPECT_EQ(fakes.yield, callerYield);
  EXPECT_EQ(VeskGetYieldFunction(), callerYield);
}

// The fake throws only after recording its parameters. The 3 samples seen prove that the draft
// settings were in force at the failure, so the equality with before shows a real restore from 3
// back to 5.
TEST_F(RenderDriverRenderScene, AFailingRenderPutsEverythingBack) {
  const Settings before = settingsOf(renderer);
  // Installed before a render that puts in its own yielder, so the exception has to bring back
  // both this function and its data.
  VeskSetYieldFunction(callerYield, &callerData);
  fakes.fail = true;
  EXPECT_THROW(renderer.RenderScene(false, true, true, true, true), std::runtime_error);
  EXPECT_EQ(fakes.seen.samplesPerSide, 3);
  EXPECT_EQ(settingsOf(renderer), before);
  EXPECT_EQ(VeskGetYieldFunction(), callerYield);
  EXPECT_EQ(VeskGetYieldData(), &callerData);
  EXPECT_EQ(renderer.GetRenderedImage(), nullptr);
}
