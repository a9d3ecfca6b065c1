// The small records a segment owns: visibility fades, sequencing and
// smoothing settings; their words, numbers, blocks and version lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimPathAction.h"
#include "animation/AnimSequenceParams.h"
#include "animation/AnimSmoothingParams.h"
#include "animation/AnimVis.h"
#include "animation/PercentWindow.h"
#include "core/Diagnostics.h"
#include "tests/animation/AnimRecordText.h"
#include "tests/support/AlertRecorder.h"

namespace {

using anim_test::body;
using anim_test::readLines;
using anim_test::written;
using halvoren_test::AlertRecorder;

// Checks the small animation records by their computed values and by their text. For the text,
// body() writes a record's lines and readLines() feeds lines to a record, returning the first
// status that was not 0; comparing the written text again shows whether anything was lost. The
// lines given to a record close with an end line naming its class, since that is what ends the
// block. Checks common to the records run as one parameterised suite, with a factory supplying a
// new record for each input.
TEST(AnimVis, FadesOverItsWindow) {
  AnimVis vis;
  vis.visType = AnimVis::eFadeOn;
  vis.startTime = 40.0;
  vis.endTime = 60.0;
  // Time is a fraction of the segment while the window is in percent: 0.5 becomes 50, and (50 -
  // 40) / (60 - 40) = 0.5. Outside the window the result stays at 0 or 1.
  auto at = [&](double t) { return vis.applyVis(percentWindowFraction(t, vis.startTime, vis.endTime)); };
  EXPECT_EQ(at(0.0), 0.0);
  EXPECT_EQ(at(0.4), 0.0);
  EXPECT_DOUBLE_EQ(at(0.5), 0.5);
  EXPECT_EQ(at(0.6), 1.0);
  EXPECT_EQ(at(1.0), 1.0);
  vis.visType = AnimVis::eFadeOff;
  EXPECT_EQ(vis.applyVis(0.25), 0.75);
  vis.visType = AnimVis::eOff;
  EXPECT_EQ(vis.applyVis(0.25), 0.0);
  vis.visType = AnimVis::eOn;
  EXPECT_EQ(vis.applyVis(0.25), 1.0);
  // A type outside the known values leaves the object visible instead of hiding it.
  vis.visType = 17;
  EXPECT_EQ(vis.applyVis(0.25), 1.0);
}

// Without a positive width there is nothing to divide by, so the window becomes a step: 0 up to
// and including the start, 1 after it. A window of 80 to 20 behaves the same way at 80, and its
// end plays no part.
TEST(AnimVis, AWindowWithoutWidthSwitchesAtItsStart) {
  EXPECT_EQ(percentWindowFraction(0.3, 30.0, 30.0), 0.0);
  EXPECT_EQ(percentWindowFraction(0.31, 30.0, 30.0), 1.0);
  EXPECT_EQ(percentWindowFraction(0.5, 80.0, 20.0), 0.0);
  EXPECT_EQ(percentWindowFraction(0.9, 80.0, 20.0), 1.0);
}

TEST(AnimVis, TheBlockRoundTripsAndUnknownWordsReadAsOn) {
  AnimVis vis;
  vis.visType = AnimVis::eFadeOff;
  vis.startTime = 12.5;
  vis.endTime = 75.0;
  const std::string text = body(vis);
  EXPECT_EQ(text, written({"visType FadeOff", "startTime 12.500000", "endTime 75.000000"}));
  AnimVis back;
  EXPECT_EQ(readLines(back, text + "end AnimVis\n"), 0);
  EXPECT_EQ(body(back), text);
  // The record still holds eFadeOff from the read above, so the unknown word really sets eOn; it
  // does not just leave the old value. The line is accepted with status 0.
  EXPECT_EQ(readLines(back, "visType Fade\nend AnimVis\n"), 0);
  EXPECT_EQ(back.visType, AnimVis::eOn);
  back.visType = 9;
  EXPECT_NE(body(back).find("visType On\n"), std::string::npos);
}

TEST(AnimSequenceParams, AFreshRecordWritesBirthAndHalfEase) {
  AnimSequenceParams p;
  EXPECT_EQ(body(p), written({"minimizeRotations 0", "launchType \"Birth\"", "launchSeed 0", "overlap 0.000000",
                              "startGaps 0.000000", "endGaps 0.000000", "clumps 0.000000", "startEase 0.000000",
                              "endEase 0.000000", "easeAmount 50.000000"}));
}

TEST(AnimSequenceParams, EveryFieldRoundTripsByteForByte) {
  AnimSequenceParams p;
  p.minimizeRotations = true;
  p.launchType = AnimSequenceParams::eRightLeft;
  p.launchSeed = 987654;
  // The numbers in this test are exact in single precision and need at most two decimals, so
  // neither reading them as floats nor printing six decimals can change the text.
  p.overlap = 25.5;
  p.startGaps = 10.25;
  p.endGaps = 3.0;
  p.clumps = 4.0;
  p.startEase = 33.0;
  p.endEase = 66.0;
  p.easeAmount = 80.0;
  const std::string text = body(p);
  AnimSequenceParams back;
  EXPECT_EQ(readLines(back, text + "end AnimSequenceParams\n"), 0);
  EXPECT_EQ(body(back), text);
  AnimSequenceParams copy;
  copy = back;
  EXPECT_EQ(body(copy), text);
  copy.clearSettings();
  EXPECT_EQ(body(copy), body(AnimSequenceParams()));
}

TEST(AnimSequenceParams, WordsAndFlagsReadAsTheirDefaults) {
  AnimSequenceParams p;
  // An unknown word and an odd flag are not errors. Any nonzero flag counts as true, and it is
  // written back as 1, so the 7 does not survive a round trip.
  EXPECT_EQ(readLines(p, "launchType \"Shuffle\"\nminimizeRotations 7\nend AnimSequenceParams\n"), 0);
  EXPECT_EQ(p.launchType, AnimSequenceParams::eBirth);
  EXPECT_TRUE(p.minimizeRotations);
  EXPECT_NE(body(p).find(" minimizeRotations 1\n"), std::string::npos);
  p.launchType = AnimSequenceParams::eBirth - 1;
  EXPECT_NE(body(p).find(" launchType \"Birth\"\n"), std::string::npos);
}

TEST(AnimSmoothingParams, HandlesKeepFullPrecisionWhileSequenceNumbersAreSingle) {
  AnimSmoothingParams s;
  EXPECT_EQ(readLines(s, "startSmooth 12.345678901\nendSmooth 7\nend AnimSmoothingParams\n"), 0);
  // An exact comparison: a value that had passed through a float would differ here, as overlap
  // does below.
  EXPECT_EQ(s.startSmooth, 12.345678901);
  EXPECT_EQ(s.endSmooth, 7.0);
  // Text keeps six decimals, so 12.345678901 is written as 12.345679. Assignment between records
  // keeps the full value, which the copy below shows.
  EXPECT_EQ(body(s), written({"startSmooth 12.345679", "endSmooth 7.000000"}));
  AnimSequenceParams p;
  EXPECT_EQ(readLines(p, "overlap 12.345678901\nend AnimSequenceParams\n"), 0);
  EXPECT_EQ(p.overlap, static_cast<double>(12.345678901f));
  AnimSmoothingParams copy;
  copy = s;
  EXPECT_EQ(copy.startSmooth, 12.345678901);
  copy.clearSettings();
  EXPECT_EQ(copy.startSmooth, 100.0);
  EXPECT_EQ(copy.endSmooth, 100.0);
}

// Every record refuses the versions it cannot read, and numbers that are not
// finite, at the line that brings them.
struct RecordCase {
  // Used in the "end" line as well as in failure output, so it must be the exact class name; with
  // another name the block's end is refused with -1.
  const char* name;
  // Makes a new record for each input, so a refused line cannot affect the next case.
  std::function<std::unique_ptr<CommandEnabler>()> make;
  // A keyword of this record that takes a floating point number.
  const char* numberKeyword;
};

// The test framework finds this by argument lookup and prints the name for a failed case; without
// it the parameter would appear as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class EveryRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EveryRecord, ReadsVersionsUpToFourPointFour) {
  const RecordCase& c = GetParam();
  const std::string end = std::string("end ") + c.name + "\n";
  const struct {
    const char* version;
    int status;
  } versions[] = {{"3", 0}, {"4", 0}, {"4.4", 0}, {"4.49", 0}, {"4.5", -1}, {"5", -1}, {"12.0", -1}};
  for (const auto& v : versions) {
    auto record = c.make();
    EXPECT_EQ(readLines(*record, std::string("animVersion ") + v.version + "\n" + end), v.status) << v.version;
  }
}

TEST_P(EveryRecord, RefusesNumbersThatAreNotFinite) {
  const RecordCase& c = GetParam();
  // The value 1e400 is too large for a double and "many" is no number at all; both are refused
  // like the written infinities and nan.
  for (const char* bad : {"inf", "-inf", "nan", "1e400", "many"}) {
    auto record = c.make();
    const std::string before = body(*record);
    EXPECT_EQ(readLines(*record, std::string(c.numberKeyword) + " " + bad + "\nend " + c.name + "\n"), -1) << bad;
    // A refused number must leave the record as it was, so its text is compared with that from
    // before the read.
    EXPECT_EQ(body(*record), before) << bad;
  }
}

TEST_P(EveryRecord, AnEndLineNamingAnotherClassFails) {
  auto record = GetParam().make();
  EXPECT_EQ(readLines(*record, "end AnimGlobals\n"), -1);
}

// A version too new is told to the user with interface text 257 through the
// application's alert hook, and with no handler installed (a render, an
// import) the text goes to the diagnostics; a readable version tells nobody.
TEST(AnimVersion, ATooNewVersionIsToldThroughTheAlertHook) {
  const std::string text = "The animation information in this file is incompatible with this version of the software.";
  {
    // The recorder lives only inside this block, so the second half of the test runs without an
    // alert handler.
    AlertRecorder user;
    AnimSmoothingParams readable;
    EXPECT_EQ(readLines(readable, "animVersion 4.4\nend AnimSmoothingParams\n"), 0);
    EXPECT_TRUE(user.asked().empty());
    AnimSmoothingParams tooNew;
    EXPECT_EQ(readLines(tooNew, "animVersion 4.5\nend AnimSmoothingParams\n"), -1);
    // Stops the test here if there was no alert, since the next lines index the first one.
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text, text);
    EXPECT_EQ(user.asked()[0].buttons, "OK|-|-");
  }
  DiagnosticsCapture diagnostics;
  AnimPathAction tooNew;
  EXPECT_EQ(readLines(tooNew, "animVersion 5.0\nend AnimPathAction\n"), -1);
  EXPECT_EQ(diagnostics.messages(), std::vector<std::string>{text});
}

// A further record type joins the shared checks with one more RecordCase, giving its class name, a
// factory and one of its numeric keywords.
INSTANTIATE_TEST_SUITE_P(
    Records, EveryRecord,
    ::testing::Values(RecordCase{"AnimVis", [] { return std::make_unique<AnimVis>(); }, "startTime"},
                      RecordCase{"AnimPathAction", [] { return std::make_unique<AnimPathAction>(); }, "amount2"},
                      RecordCase{"AnimSequenceParams", [] { return std::make_unique<AnimSequenceParams>(); }, "clumps"},
                      RecordCase{"AnimSmoothingParams", [] { return std::make_unique<AnimSmoothingParams>(); },
                                 "endSmooth"}));

}  // namespace
