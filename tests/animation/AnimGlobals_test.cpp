// The scene's animation timing: setters, timecode text in and out at whole
// and fractional rates, the scene-file block, and bad values in files.
#include "animation/AnimGlobals.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "animation/AnimGlobalsSetup.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimRecordText.h"

namespace {

using anim_test::body;
using anim_test::readLines;
using anim_test::written;

// Tests work on the scene's own timing member, so setters, block and scene text are seen together.
// C++ constructs members in declaration order, so install must stay above scene.
class AnimGlobalsTest : public ::testing::Test {
 protected:
  // Installed before the scene is made, which takes its timing member from it.
  struct InstallTiming {
    InstallTiming() { setUpAnimGlobals(); }
  } install;
  SceneX scene;
  // The cast is unchecked and relies on setUpAnimGlobals having run; the first test below proves
  // the type with a dynamic_cast.
  AnimGlobals& timing() { return *static_cast<AnimGlobals*>(scene.getAnimGlobals()); }
};

TEST_F(AnimGlobalsTest, EveryNewSceneHoldsAnAnimGlobalsWithTheDefaults) {
  SceneX fresh;
  auto* g = dynamic_cast<AnimGlobals*>(fresh.getAnimGlobals());
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->getAreValuesSet());
  EXPECT_EQ(g->getMotionBlurPasses(), 1);
  EXPECT_EQ(g->getMotionBlurShutter(), 180.0);
  EXPECT_EQ(body(*g), written({"frameStart 0.000000", "frameEnd 300.000000", "currFrame 0.000000",
                               "workFrameStart 0.000000", "workFrameEnd 150.000000", "visibleFrameStart 0.000000",
                               "visibleFrameEnd 300.000000", "framesPerSecond 30.000000", "displayAsFrames 0"}));
  // An untouched member is not written with the scene.
  EXPECT_EQ(sceneText(fresh).find("AnimGlobals"), std::string::npos);
}

// Both starts are 0 at first, so 10 and then 20 move them together. Setting the work start to 5
// parts them (5 against 20), and the next frame start of 30 leaves the 5 alone.
TEST_F(AnimGlobalsTest, TheWorkStartFollowsTheFrameStartOnlyWhileTheyAreEqual) {
  AnimGlobals& g = timing();
  g.setFrameStart(10);
  EXPECT_EQ(g.getWorkFrameStart(), 10);
  g.setFrameStart(20);
  EXPECT_EQ(g.getWorkFrameStart(), 20);
  g.setWorkFrameStart(5);
  g.setFrameStart(30);
  EXPECT_EQ(g.getWorkFrameStart(), 5);
  EXPECT_TRUE(g.getAreValuesSet());
}

// The hour field appears when withHours asks for it, and also without it once the count reaches an
// hour, as with 108000 frames at 30.
struct FramesCase {
  float fps;
  int frames;
  bool withHours;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints it for a failing case
// instead of the parameter's raw bytes.
void PrintTo(const FramesCase& c, std::ostream* os) {
  *os << c.frames << " frames at " << c.fps << (c.withHours ? " with hours" : "");
}

// The fixture already derives from ::testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class FramesToTimecode : public AnimGlobalsTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(FramesToTimecode, WritesTheFields) {
  const FramesCase& c = GetParam();
  ASSERT_EQ(timing().setFPS(c.fps), 0);
  char out[AnimGlobals::kTimecodeSize];
  EXPECT_EQ(timing().framesToTimecode(c.frames, out, c.withHours), 0);
  EXPECT_STREQ(out, c.text);
}

// At 29.97 the hour turns over only once frames / 3600 reaches 30: 107999
// frames still count 60 minutes; 108000 frames are an hour and 108 frames
// (3 seconds of 29.97 and 18 frames).
INSTANTIATE_TEST_SUITE_P(
    Rates, FramesToTimecode,
    ::testing::Values(FramesCase{30.0f, 45, false, "01:15"}, FramesCase{30.0f, 1845, false, "01:01:15"},
                      FramesCase{30.0f, 108000, false, "1:00:00:00"}, FramesCase{30.0f, 45, true, "0:00:01:15"},
                      FramesCase{29.97f, 1800, false, "01:00:01"}, FramesCase{29.97f, 107999, false, "60:03:17"},
                      FramesCase{29.97f, 108000, false, "1:00:03:18"}, FramesCase{25.0f, 2535, false, "01:41:10"}));

struct TextCase {
  float fps;
  const char* text;
  int frames;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << "\" at " << c.fps; }

class TimecodeToFrames : public AnimGlobalsTest, public ::testing::WithParamInterface<TextCase> {};

// The last field is frames, then come seconds, minutes and hours, so a short text needs no leading
// fields. The flag starts false, so the call itself has to set it.
TEST_P(TimecodeToFrames, ReadsTheFieldsFromTheRight) {
  const TextCase& c = GetParam();
  ASSERT_EQ(timing().setFPS(c.fps), 0);
  bool accepted = false;
  EXPECT_EQ(timing().timecodeToFrames(c.text, &accepted), c.frames);
  EXPECT_TRUE(accepted);
}

// Digits without a colon are split in pairs from the right: "12345" is 1:23:45, or 1800 + 690 + 45
// = 2535 frames. Empty fields count as 0, and a fifth field from the right is ignored, as the 9 in
// "9:1:00:00:00" shows. At 29.97 the total is rounded to the nearest frame: a minute is 1798.2 and
// gives 1798, a second gives 30.
INSTANTIATE_TEST_SUITE_P(Texts, TimecodeToFrames,
                         ::testing::Values(TextCase{30.0f, "1:15", 45}, TextCase{30.0f, "0115", 45},
                                           TextCase{30.0f, "115", 45}, TextCase{30.0f, "00:00:01:15", 45},
                                           TextCase{30.0f, "15", 15}, TextCase{30.0f, "12345", 1 * 1800 + 23 * 30 + 45},
                                           TextCase{30.0f, "1.15", 1815}, TextCase{30.0f, "9:1:00:00:00", 108000},
                                           TextCase{30.0f, "", 0}, TextCase{30.0f, "1::", 1800},
                                           TextCase{29.97f, "1:00:00:00", 107892}, TextCase{29.97f, "01:00:00", 1798},
                                           TextCase{29.97f, "1:00", 30}));

// 1.5 seconds at the default 30 are 45 frames, one second and 15. At 24 the text "2:12" is 48 + 12
// = 60 frames, which is 2.5 seconds.
TEST_F(AnimGlobalsTest, SecondsGoThroughFramesAtTheRate) {
  char out[AnimGlobals::kTimecodeSize];
  EXPECT_EQ(timing().secondsToTimecode(1.5, out, false), 0);
  EXPECT_STREQ(out, "01:15");
  EXPECT_DOUBLE_EQ(timing().timecodeToSeconds("1:15"), 1.5);
  timing().setFPS(24.0f);
  EXPECT_DOUBLE_EQ(timing().timecodeToSeconds("2:12"), 2.5);
}

TEST_F(AnimGlobalsTest, TextsLongerThanTheWorkingBufferAreRefused) {
  bool accepted = true;
  // 63 characters fit: one second and a field of zeros.
  const std::string fits = "1:" + std::string(61, '0');
  EXPECT_EQ(timing().timecodeToFrames(fits.c_str(), &accepted), 30);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(timing().timecodeToFrames((fits + "0").c_str(), &accepted), 0);
  EXPECT_FALSE(accepted);
  // 62 digits without a colon get two: 64 characters.
  EXPECT_EQ(timing().timecodeToFrames(std::string(62, '1').c_str(), &accepted), 0);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(timing().timecodeToFrames(std::string(10000, '7').c_str(), &accepted), 0);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(timing().timecodeToFrames(nullptr, &accepted), 0);
  EXPECT_FALSE(accepted);
  // Fields far longer than an int are held, not overflowed.
  const std::string nines(14, '9');
  // Four fields of 14 digits and three colons make 59 characters, so the length limit does not
  // decide here: the text is accepted and the total stops at INT_MAX.
  EXPECT_EQ(timing().timecodeToFrames((nines + ":" + nines + ":" + nines + ":" + nines).c_str(), &accepted), INT_MAX);
  EXPECT_TRUE(accepted);
}

// Each field gets a value of its own, so two fields swapped in writing or reading would show up
// below.
TEST_F(AnimGlobalsTest, EveryValueIsSavedWithTheSceneAndReadBack) {
  AnimGlobals& g = timing();
  g.setFrameStart(-12);
  g.setFrameEnd(480);
  g.setCurrentFrame(33);
  g.setWorkFrameStart(24);
  g.setWorkFrameEnd(96);
  g.setVisibleFrameStart(-50);
  g.setVisibleFrameEnd(900);
  g.setFPS(29.97f);
  g.setDisplayAsFrames(true);
  const std::string text = sceneText(scene);
  ASSERT_NE(text.find("begin AnimGlobals"), std::string::npos);

  SceneX copy;
  EXPECT_EQ(readSceneText(copy, text, nullptr), 0);
  auto& r = *static_cast<AnimGlobals*>(copy.getAnimGlobals());
  EXPECT_EQ(r.getFrameStart(), -12);
  EXPECT_EQ(r.getFrameEnd(), 480);
  EXPECT_EQ(r.getCurrentFrame(), 33);
  EXPECT_EQ(r.getWorkFrameStart(), 24);
  EXPECT_EQ(r.getWorkFrameEnd(), 96);
  EXPECT_EQ(r.getVisibleFrameStart(), -50);
  EXPECT_EQ(r.getVisibleFrameEnd(), 900);
  // Exact equality holds although the block has only six decimals: floats near 30 lie about
  // 0.000002 apart, so the written text reads back as the same float.
  EXPECT_EQ(r.getFPS(), 29.97f);
  EXPECT_TRUE(r.getDisplayAsFrames());
  EXPECT_EQ(sceneText(copy), text);
}

TEST_F(AnimGlobalsTest, MotionBlurIsReadThoughNotWritten) {
  AnimGlobals& g = timing();
  EXPECT_EQ(readLines(g, "motionBlurPasses 8\nmotionBlurShutter 90.5\nend AnimGlobals\n"), 0);
  EXPECT_EQ(g.getMotionBlurPasses(), 8);
  EXPECT_EQ(g.getMotionBlurShutter(), 90.5);
  EXPECT_TRUE(g.getAreValuesSet());
  EXPECT_EQ(body(g).find("motionBlur"), std::string::npos);
  // A copy takes every value, the blur and the set flag too.
  AnimGlobals other(&scene, "other");
  // Assignment carries the values but not the identity: the target keeps the name it was
  // constructed with.
  other = g;
  EXPECT_EQ(other.getMotionBlurPasses(), 8);
  EXPECT_EQ(other.getMotionBlurShutter(), 90.5);
  EXPECT_TRUE(other.getAreValuesSet());
  EXPECT_STREQ(other.name(), "other");
}

// Values from a file that the timing cannot work with: refused (the line
// fails, the value stays) or held at the nearest sound value.
struct BadLine {
  // Given without the end line, which the test appends. The other members are the read status and
  // the state expected afterwards, not the values in the text.
  const char* lines;
  int status;
  float fps;
  int passes;
  int frameStart;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.lines; }

class AnimGlobalsBadInput : public AnimGlobalsTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(AnimGlobalsBadInput, IsRefusedOrHeld) {
  const BadLine& c = GetParam();
  AnimGlobals& g = timing();
  EXPECT_EQ(readLines(g, std::string(c.lines) + "\nend AnimGlobals\n"), c.status);
  EXPECT_EQ(g.getFPS(), c.fps);
  EXPECT_EQ(g.getMotionBlurPasses(), c.passes);
  EXPECT_EQ(g.getFrameStart(), c.frameStart);
  char out[AnimGlobals::kTimecodeSize];
  // A round trip shows that the rate left behind still works: at 30, 12345 frames are 411 seconds
  // and 15 frames, and the text must lead back to the same count.
  g.framesToTimecode(12345, out, false);
  EXPECT_EQ(g.timecodeToFrames(out), 12345);
}

// Rates that are zero, negative, not a number or beyond float range (1e39) fail with -1 and leave
// 30. Blur passes below 1 are raised to 1, and frame numbers are held at the int limits or cut
// towards zero, so -12.9 becomes -12; these lines still return 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, AnimGlobalsBadInput,
    ::testing::Values(BadLine{"framesPerSecond 0", -1, 30.0f, 1, 0}, BadLine{"framesPerSecond -24", -1, 30.0f, 1, 0},
                      BadLine{"framesPerSecond 1e39", -1, 30.0f, 1, 0},
                      BadLine{"framesPerSecond fast", -1, 30.0f, 1, 0}, BadLine{"motionBlurPasses 0", 0, 30.0f, 1, 0},
                      BadLine{"motionBlurPasses -7", 0, 30.0f, 1, 0}, BadLine{"frameStart 1e30", 0, 30.0f, 1, INT_MAX},
                      BadLine{"frameStart -1e30", 0, 30.0f, 1, INT_MIN}, BadLine{"frameStart 12.9", 0, 30.0f, 1, 12},
                      BadLine{"frameStart -12.9", 0, 30.0f, 1, -12}));

TEST_F(AnimGlobalsTest, AnEndLineNamingAnotherClassFails) { EXPECT_EQ(readLines(timing(), "end AnimVis\n"), -1); }

// A refused rate leaves both the rate and the set flag as they were. The flag is checked before
// the passes call, so the test says nothing about that setter's effect on it.
TEST_F(AnimGlobalsTest, SettersRefuseARateThatIsNotPositive) {
  AnimGlobals& g = timing();
  EXPECT_EQ(g.setFPS(0.0f), -1);
  EXPECT_EQ(g.setFPS(-1.0f), -1);
  EXPECT_EQ(g.getFPS(), 30.0f);
  EXPECT_FALSE(g.getAreValuesSet());
  g.setMotionBlurPasses(0);
  EXPECT_EQ(g.getMotionBlurPasses(), 1);
}

}  // namespace

namespace {

TEST_F(AnimGlobalsTest, AMemberCopyTakesEveryValueIntoAnotherScene) {
  timing().setFrameEnd(90);
  timing().setFPS(25);
  SceneX other;
  // This constructor takes its values from the second argument, while the first names the scene
  // the copy belongs to. The set flag comes along, and comparing the bodies covers the fields not
  // checked singly.
  AnimGlobals copy(&other, &timing(), 0);
  EXPECT_EQ(copy.getFrameEnd(), 90);
  EXPECT_EQ(copy.getFPS(), 25);
  EXPECT_TRUE(copy.getAreValuesSet());
  EXPECT_EQ(body(copy), body(timing()));
}

}  // namespace
