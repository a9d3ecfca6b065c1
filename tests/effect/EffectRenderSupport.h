// Frames of the plug-in rendered through the stand-in host: a fixture
// whose composition is small and whose frames are 100 time units, the
// example title's text, and the host program run from a test.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/core/ScratchFolder.h"
#include "tests/effect/EffectHostTestSupport.h"
#include "tests/support/ProgramRun.h"

namespace effecttest {

inline std::string readFile(const std::string& path) { return halvoren_test::readWholeFile(path); }

inline std::string exampleTitle() { return readFile(std::string(HALVOREN_FIXTURES) + "/../../examples/hello.scene"); }

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A frame's pixels without the row padding.
inline std::vector<uint32_t> pixelsOf(const HostLayer& layer) {
  std::vector<uint32_t> pixels;
  for (long y = 0; y < layer.def.height; ++y)
    for (long x = 0; x < layer.def.width; ++x) pixels.push_back(layer.pixel(x, y));
  return pixels;
}

// How many pixels differ from the top-left one (the background there).
inline long drawnPixels(const HostLayer& layer) {
  const std::vector<uint32_t> pixels = pixelsOf(layer);
  return long(std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels.front(); }));
}

class EffectRender : public EffectHostTest {
 protected:
  static constexpr long kWidth = 96, kHeight = 72;
  static constexpr A_long kFrame = 100;  // time units a frame

  void SetUp() override {
    EffectHostTest::SetUp();
    host.width = kWidth;
    host.height = kHeight;
    host.timeStep = host.localTimeStep = kFrame;
    host.timeScale = 30 * kFrame;
    host.totalTime = 57 * kFrame;
  }
  // An instance of the scene text with an input layer of the composition's size.
  EffectHost::Instance& sceneInstance(const std::string& text, uint32_t inputFill = 0) {
    auto& made_ = owned.emplace_back(std::make_unique<EffectHost::Instance>());
    made.push_back(made_.get());
    made_->input.make(kWidth, kHeight, kWidth * 4 + 6, inputFill);
    EXPECT_EQ(host.openScene(*made_, text), PF_Err_NONE) << host.out.return_msg;
    return *made_;
  }
  HostLayer render(EffectHost::Instance& instance, A_long time) {
    HostLayer output;
    output.make(kWidth, kHeight, kWidth * 4 + 10, 0x01020304);
    EXPECT_EQ(host.render(instance, time, output), PF_Err_NONE) << host.out.return_msg;
    return output;
  }
};

// The host program as run.sh runs it (CTest hands its path over).
inline halvoren_test::ProgramOutcome runHost(const halvoren_test::ScratchFolder& scratch,
                                             const std::vector<std::string>& args) {
  const char* program = std::getenv("HALVOREN_EFFECT_HOST");
  if (!program) {
    ADD_FAILURE() << "HALVOREN_EFFECT_HOST is not set";
    return {};
  }
  return halvoren_test::runProgramIn(scratch, program, args);
}

// The 2 x 2 texture the shadow-box fixture names without a folder, written
// into the folder given.
inline void writeBoxTexture(const halvoren_test::ScratchFolder& scratch) {
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = tga[14] = 2;
  tga[16] = 24;
  tga += std::string("\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff", 12);
  std::ofstream(scratch / "shadow-box-texture.tga", std::ios::binary) << tga;
}

}  // namespace effecttest
