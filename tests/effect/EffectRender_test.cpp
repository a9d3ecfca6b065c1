// Frames rendered by the plug-in for its host: the example title through
// its animation, motion blur against the mean of its sample renders,
// "Composite On Original" over an input layer, and the host program's
// --render run as run.sh runs it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/quickdraw/PngCodec.h"
#include "tests/core/ScratchFolder.h"
#include "tests/support/ProgramRun.h"
#include "tests/effect/EffectRenderSupport.h"

namespace effecttest {
namespace {

TEST_F(EffectRender, TheTitleMovesAsItsAnimationSays) {
  EffectHost::Instance& title = sceneInstance(exampleTitle());
  // Scattered and hidden (frames 0 to 4), flying in (5 to 26), held (27 to
  // 34), turning (35 to 48), turned (49 to 56).
  const HostLayer hidden = render(title, 0), flying = render(title, 15 * kFrame);
  const HostLayer held = render(title, 30 * kFrame), stillHeld = render(title, 34 * kFrame);
  const HostLayer turned = render(title, 56 * kFrame);
  EXPECT_EQ(drawnPixels(hidden), 0);
  for (const HostLayer* frame : {&flying, &held, &turned}) EXPECT_GT(drawnPixels(*frame), kWidth * kHeight / 20);
  EXPECT_EQ(pixelsOf(held), pixelsOf(stillHeld));
  EXPECT_NE(pixelsOf(flying), pixelsOf(held));
  EXPECT_NE(pixelsOf(turned), pixelsOf(held));
  // The plug-in renders with an alpha mask: nothing drawn is transparent.
  EXPECT_EQ(held.pixel(0, 0) >> 24, 0u);
}

TEST_F(EffectRender, FourBlurPassesAreTheMeanOfTheirSampleRenders) {
  EffectHost::Instance& title = sceneInstance(replaced(exampleTitle(), "MotionBlurPasses 1", "MotionBlurPasses 4"));
  host.shutterAngle = 0x8000;  // half a frame
  host.shutterPhase = 0x4000;  // starting a quarter frame late
  const HostLayer blurred = render(title, 15 * kFrame);
  host.shutterAngle = host.shutterPhase = 0;
  std::vector<HostLayer> samples;
  for (A_long time : {1525, 1537, 1550, 1562}) samples.push_back(render(title, time));
  EXPECT_NE(pixelsOf(samples.front()), pixelsOf(samples.back()));  // the title moves within the shutter
  // The plug-in renders with an alpha mask: alpha is the mean of the four,
  // colour the mean of the samples that show something there (a pixel
  // covered in one pass keeps its colour and takes a quarter of the alpha).
  int worst = 0;
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x) {
      int alphaSum = 0, shown = 0, colourSum[4] = {};
      for (const HostLayer& sample : samples) {
        const uint8_t* p = sample.at(x, y);
        alphaSum += p[0];
        if (p[0] == 0) continue;
        ++shown;
        for (int k = 1; k < 4; ++k) colourSum[k] += p[k];
      }
      const uint8_t* b = blurred.at(x, y);
      worst = std::max(worst, std::abs(int(b[0]) - alphaSum / 4));
      for (int k = 1; k < 4; ++k) worst = std::max(worst, std::abs(int(b[k]) - (shown ? colourSum[k] / shown : 0)));
    }
  EXPECT_LE(worst, 1);
}

TEST_F(EffectRender, CompositeOnOriginalKeepsTheInputWhereTheSceneIsEmpty) {
  EffectHost::Instance& title = sceneInstance(exampleTitle());
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x)
      title.input.setPixel(x, y, 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | 77);
  host.setInputLayer(title, HostLayer(title.input));
  host.setCheckBox(title, 28, true);
  const HostLayer frame = render(title, 30 * kFrame);
  long kept = 0, changed = 0;
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x) (frame.pixel(x, y) == title.input.pixel(x, y) ? kept : changed) += 1;
  // The corners lie outside the title; the title covers part of the middle.
  for (auto [x, y] : {std::pair{0L, 0L}, {kWidth - 1, 0L}, {0L, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_EQ(frame.pixel(x, y), title.input.pixel(x, y)) << x << "," << y;
  EXPECT_GT(kept, kWidth * kHeight / 4);
  EXPECT_GT(changed, kWidth * kHeight / 20);
}

// Brightness sums of the drawn pixels, channel by channel (red, green, blue).
std::array<long, 3> channelSums(const HostLayer& layer) {
  std::array<long, 3> sums{};
  for (long y = 0; y < layer.def.height; ++y)
    for (long x = 0; x < layer.def.width; ++x)
      if (layer.at(x, y)[0] != 0)
        for (int k = 0; k < 3; ++k) sums[size_t(k)] += layer.at(x, y)[k + 1];
  return sums;
}

// A light layer before the composition's centre, of the colour given.
CompLayer lightBefore(long w, long h, AEGP_ColorVal colour, AEGP_LightType type = AEGP_LightType_POINT) {
  CompLayer light;
  light.lightType = type;
  light.color = colour;
  light.world.mat[3][0] = double(w) / 2;
  light.world.mat[3][1] = double(h) / 2;
  light.world.mat[3][2] = -400;
  return light;
}

TEST_F(EffectRender, ARedCompositionLightTints) {
  std::array<long, 3> lit[2];
  const AEGP_ColorVal colours[2] = {{1, 1, 1, 1}, {1, 1, 0, 0}};  // white, then red (alpha first)
  for (int i = 0; i < 2; ++i) {
    host.compLayers = {lightBefore(kWidth, kHeight, colours[i])};
    EffectHost::Instance& title = sceneInstance(exampleTitle());
    host.setCheckBox(title, 3, true);  // "Use Comp Lights"
    lit[i] = channelSums(render(title, 30 * kFrame));
  }
  SCOPED_TRACE(testing::Message() << "white " << lit[0][0] << " " << lit[0][1] << " " << lit[0][2] << ", red "
                                  << lit[1][0] << " " << lit[1][1] << " " << lit[1][2]);
  EXPECT_GT(lit[0][1], 0);
  EXPECT_GT(lit[1][0], lit[0][0] / 2);  // red stays
  EXPECT_LT(lit[1][1], lit[0][1] / 4);  // green and blue go
  EXPECT_LT(lit[1][2], lit[0][2] / 4 + 1);
}

TEST_F(EffectRender, WithoutLightLayersTheCompositionsLightsLeaveTheSceneDark) {
  EffectHost::Instance& title = sceneInstance(exampleTitle());
  const std::array<long, 3> own = channelSums(render(title, 30 * kFrame));
  EffectHost::Instance& dark = sceneInstance(exampleTitle());
  host.setCheckBox(dark, 3, true);
  const std::array<long, 3> none = channelSums(render(dark, 30 * kFrame));
  for (int k = 0; k < 3; ++k) EXPECT_LT(none[size_t(k)], own[size_t(k)] / 4) << k;
}

// The title's camera moved to look straight down -z from 300 units.
std::string titleSeenFromFront() {
  std::string text = replaced(exampleTitle(), "eye 0.000000 -72.64255727038996 290.57022908155983", "eye 0 0 300");
  return replaced(text, "rotate 14.036243 0.000000 0.000000", "rotate 0 0 0");
}

TEST_F(EffectRender, ACompositionCameraPlacedLikeTheScenesFramesAlike) {
  EffectHost::Instance& own = sceneInstance(titleSeenFromFront());
  const HostLayer ownFrame = render(own, 30 * kFrame);
  // The same camera in the composition: before its centre, at the zoom of
  // a 50 mm lens on a 35 mm aperture.
  CompLayer camera;
  camera.type = AEGP_ObjectType_CAMERA;
  camera.world.mat[3][0] = kWidth / 2.0;
  camera.world.mat[3][1] = kHeight / 2.0;
  camera.world.mat[3][2] = -300;
  camera.zoom = kWidth * 50.0 / 35.0;
  host.compLayers = {camera};
  host.compCamera = 0;
  EffectHost::Instance& composed = sceneInstance(titleSeenFromFront());
  host.setCheckBox(composed, 2, true);  // "Use Comp Camera"
  const HostLayer composedFrame = render(composed, 30 * kFrame);
  long differing = 0;
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x)
      for (int k = 0; k < 4; ++k)
        differing += std::abs(int(ownFrame.at(x, y)[k]) - int(composedFrame.at(x, y)[k])) > 24;
  EXPECT_GT(drawnPixels(ownFrame), kWidth * kHeight / 20);
  EXPECT_LT(differing, kWidth * kHeight / 50);
  // Moved sideways, the title moves the other way.
  host.compLayers[0].world.mat[3][0] += 40;
  EXPECT_NE(pixelsOf(render(composed, 30 * kFrame)), pixelsOf(composedFrame));
  // An inactive camera layer leaves the scene's camera as the animation put it.
  host.compLayers[0].active = false;
  EffectHost::Instance& inactive = sceneInstance(titleSeenFromFront());
  host.setCheckBox(inactive, 2, true);
  EXPECT_EQ(pixelsOf(render(inactive, 30 * kFrame)), pixelsOf(ownFrame));
}

TEST(EffectHostProgram, RendersASceneFileIntoNumberedPngFiles) {
  halvoren_test::ScratchFolder scratch;
  const std::string fixtures = std::string(HALVOREN_FIXTURES) + "/projects/";
  std::ofstream(scratch / "box.scene", std::ios::binary) << readFile(fixtures + "shadow-box.scene");
  // The box's texture lies beside the scene, named without a folder.
  writeBoxTexture(scratch);

  const halvoren_test::ProgramOutcome run = runHost(scratch, {"--render", scratch / "box.scene", scratch / "frames"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  platform::PixelBuffer frame;
  std::string error;
  ASSERT_TRUE(platform::readPngFile(scratch / "frames/frame_0000.png", frame, &error)) << error;
  EXPECT_EQ(frame.width(), 320);  // the scene's render size
  EXPECT_EQ(frame.height(), 240);
  long drawn = 0;
  for (int32_t y = 0; y < frame.height(); ++y)
    for (int32_t x = 0; x < frame.width(); ++x) drawn += frame.rgb(x, y) != frame.rgb(0, 0);
  EXPECT_GT(drawn, 320 * 240 / 20);
  // Without animation the composition is one frame long.
  EXPECT_FALSE(std::ifstream(scratch / "frames/frame_0001.png").good());
}

TEST(EffectHostProgram, WhatIsNoSceneWritesNoFrame) {
  halvoren_test::ScratchFolder scratch;
  std::ofstream(scratch / "junk.scene", std::ios::binary) << "begin SceneX\n broken \"\n";
  std::ofstream(scratch / "empty.scene", std::ios::binary) << "";
  std::ofstream(scratch / "blank.scene", std::ios::binary) << " \r\n\n";
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"--render", scratch / "junk.scene", scratch / "frames"}, 3},
      {{"--render", scratch / "missing.scene", scratch / "frames"}, 3},
      {{"--render", scratch / "empty.scene", scratch / "frames"}, 3},
      {{"--render", scratch / "blank.scene", scratch / "frames"}, 3},
      {{"--save-project", scratch / "empty.scene", scratch / "empty.project"}, 3},
      {{"--render", scratch / "junk.scene"}, 2},
  };
  for (const auto& c : cases) {
    const halvoren_test::ProgramOutcome run = runHost(scratch, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_FALSE(std::ifstream(scratch / "frames/frame_0000.png").good());
  }
  EXPECT_FALSE(std::ifstream(scratch / "empty.project").good());
}

// Nobody answers an editor on the headless screen: the host refuses to open
// one there rather than wait for ever, and saves nothing.
TEST(EffectHostProgram, TheEditorOpensOnlyForAUserAtADesktopScreen) {
  halvoren_test::ScratchFolder scratch;
  const halvoren_test::ProgramOutcome run =
      runHost(scratch, {"--edit", scratch / "missing.scene", scratch / "edited.project"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("HALVOREN_SCREEN=desktop"), std::string::npos) << run.err;
  EXPECT_FALSE(std::ifstream(scratch / "edited.project").good());
}

}  // namespace
}  // namespace effecttest
