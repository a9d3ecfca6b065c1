// The composition the effect host makes for a scene file, read from its text.
#include <gtest/gtest.h>

#include "hosts/effecthost/HostComposition.h"

namespace {

// Runs short scene texts through CompositionFromSceneText and checks size, rate and frame count,
// expecting 320 x 240, 30 and one frame where a text gives nothing usable. The frameEnd of 300
// here must not stretch the count.
constexpr const char* kTiming =
    " begin SceneX\n"
    "  begin AnimGlobals\n   frameStart 10.000000\n   frameEnd 300.000000\n   framesPerSecond 25.000000\n"
    "  end AnimGlobals\n";
// The 900 sits in a block nested inside the transition, so the last frame must stay 40.
constexpr const char* kSegments =
    "  begin AnimTrack\n   begin AnimPose\n    frameStart 10.000000\n    frameEnd 14.000000\n   end AnimPose\n"
    "   begin AnimTransition\n    frameStart 15.000000\n    frameEnd 40.000000\n"
    "    begin AnimElementCache\n     frameEnd 900.000000\n    end AnimElementCache\n"
    "   end AnimTransition\n  end AnimTrack\n";

TEST(HostComposition, FromTheSceneText) {
  // The size line ends in a bare carriage return, which has to end a line just as a newline does.
  const std::string full = std::string(" RenderSize 640.000000 480.000000\r") + kTiming + kSegments + " end SceneX\n";
  const struct {
    const char* name;
    std::string text;
    // One bad number drops the pair: 0 x 100 gives 320 x 240, not 320 x 100.
    long width, height;
    double rate;
    // Last minus first plus one: 40 - 10 + 1 = 31. The 1e300 end is held to kMaxCompositionFrames
    // before the first frame, 10, is taken off.
    long frames;
  } cases[] = {
      {"whole", full, 640, 480, 25.0, 31},  // frames 10 to 40 of the segments alone
      {"no segments", std::string(" RenderSize 200 100\n") + kTiming, 200, 100, 25.0, 1},
      {"nothing", "", 320, 240, 30.0, 1},
      {"size out of range", " RenderSize 0 100\n", 320, 240, 30.0, 1},
      {"size too large", " RenderSize 100000 100\n", 320, 240, 30.0, 1},
      {"size not a number", " RenderSize wide tall\n", 320, 240, 30.0, 1},
      {"size inside a block", " begin X\n  RenderSize 64 48\n end X\n", 320, 240, 30.0, 1},
      {"a huge last frame", std::string(kTiming) + "  begin AnimPose\n   frameEnd 1e300\n  end AnimPose\n", 320, 240,
       25.0, kMaxCompositionFrames - 10 + 1},
      {"unbalanced ends", " end A\n end B\n RenderSize 64 48\n", 64, 48, 30.0, 1},
  };
  for (const auto& c : cases) {
    const HostComposition composition = CompositionFromSceneText(c.text);
    EXPECT_EQ(composition.width, c.width) << c.name;
    EXPECT_EQ(composition.height, c.height) << c.name;
    EXPECT_DOUBLE_EQ(composition.framesPerSecond, c.rate) << c.name;
    EXPECT_EQ(composition.frames, c.frames) << c.name;
  }
}

}  // namespace
