// The transition record: its block written and read back byte for byte,
// its keyword lines and the bad blocks it refuses or repairs, its resets,
// arch reversal and copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "core/Diagnostics.h"
#include "tests/animation/AnimTransitionTestSupport.h"

using namespace animtest;

namespace {

// The lines between a block's "begin" line and its "end" line.
std::string inner(const std::string& block) {
  const std::string lines = body(block);
  // The last "end " is the block's own, so the end lines of nested records stay in the result.
  // Callers append launchOrder lines and then a new end line.
  return lines.substr(0, lines.rfind("end "));
}

TEST(AnimTransitionStream, RoundTripsByteForByteWithItsRecordsInOrder) {
  TransitionSample s(3);
  AnimTransition& t = s.transition;
  t.frameStart = 10;
  // The written frameEnd is the last frame, not one past it: 10 + 21 - 1 = 30.
  t.frameCount = 21;
  t.setDescription("three boxes");
  t.doAutoSmooth = true;
  t.getPath().bowAmount = 40;
  t.getSmoothingParams().startSmooth = 12.5;
  t.getSequenceParams().launchType = AnimSequenceParams::eRevSelection;
  t.getSequenceParams().launchSeed = 7;
  t.getSequenceParams().overlap = 50;
  t.getPathAction().actionType = AnimPathAction::eSpin;
  t.getTransVis().visType = AnimVis::eFadeOff;
  // A flag on one element in the middle shows whether per-element values return to the same
  // element.
  t.getElemList().data[1]->reverseArch = true;
  setList(t.launchOrder, {2, 0, 1});
  const std::string first = write(t);

  // The path, the order, the flag, then the other records.
  const char* inOrder[] = {"frameEnd 30.000000",
                           "begin AnimElementCache",
                           "begin AnimPath",
                           "launchOrder 2",
                           "launchOrder 0",
                           "launchOrder 1",
                           "doAutoSmooth 1",
                           "begin AnimSmoothingParams",
                           "begin AnimSequenceParams",
                           "begin AnimPathAction",
                           "begin AnimVis"};
  // Each search starts at the previous match, so a line that is present but too early fails as
  // well. This also pins "begin AnimPath", which is a prefix of "begin AnimPathAction": if only
  // the latter existed, no launchOrder line would follow it.
  size_t at = 0;
  for (const char* line : inOrder) {
    const size_t found = first.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after byte " << at << " in\n" << first;
    at = found;
  }

  // The copy reads in the same scene because its element records must resolve to the very boxes of
  // the sample, as the last check demands.
  AnimTransition copy(&s.scene, nullptr);
  EXPECT_EQ(read(copy, body(first)), 0);
  // Writing the copy again compares every written value at once; the checks after it cover the
  // frame count worked out from the two frame lines and state the text does not show directly.
  EXPECT_EQ(write(copy), first);
  EXPECT_TRUE(copy.cacheDirty);
  EXPECT_EQ(copy.frameCount, 21);
  EXPECT_EQ(listOf(copy.launchOrder), (std::vector<int>{2, 0, 1}));
  EXPECT_TRUE(copy.getElemList().data[1]->reverseArch);
  EXPECT_EQ(copy.getElemList().data[2]->getObject(), s.boxes[2]);
}

TEST(AnimTransitionStream, KeywordLines) {
  // For a refused case only the refusal is checked: dirty is not looked at and check may be null.
  struct Case {
    const char* lines;
    bool refused;
    bool dirty;
    std::function<void(AnimTransition&)> check;
  };
  const Case cases[] = {
      {"doAutoSmooth 5\n", false, true,
       [](AnimTransition& t) {
         // A nonzero number counts as set and is written back as 1, so the 5 does not survive a
         // round trip.
         EXPECT_TRUE(t.doAutoSmooth);
         EXPECT_NE(write(t).find("doAutoSmooth 1\n"), std::string::npos);
       }},
      {"frameStart 10\nframeEnd 30\n", false, true, [](AnimTransition& t) { EXPECT_EQ(t.frameCount, 21); }},
      // The end is taken against the start held when it is read.
      {"frameEnd 30\nframeStart 10\n", false, true,
       [](AnimTransition& t) {
         // The start is still 0 when the end arrives, giving 30 - 0 + 1 = 31 frames. The later
         // frameStart moves the start and leaves the count alone, whereas start first gives 30 -
         // 10 + 1 = 21.
         EXPECT_EQ(t.frameStart, 10);
         EXPECT_EQ(t.frameCount, 31);
       }},
      {"animateTextBy 3\n", false, true,
       [](AnimTransition& t) { EXPECT_EQ(write(t).find("animateTextBy"), std::string::npos); }},
      {"animVersion 4.4\n", false, false, [](AnimTransition& t) { EXPECT_EQ(t.versionMinor, 4); }},
      {"animVersion 3.0\n", false, false, [](AnimTransition& t) { EXPECT_EQ(t.versionMajor, 3); }},
      {"animVersion 4.5\n", true, false, nullptr},
      {"animVersion 5.0\n", true, false, nullptr},
      // Records a transition does not hold, and another class's end.
      {"begin AnimPoseSettings\n", true, false, nullptr},
      {"begin AnimTransition\n", true, false, nullptr},
      {"begin\n", true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TransitionSample s(1);
    AnimTransition t(&s.scene, nullptr);
    // The cases hold no end line of their own, so the right one is appended; a refusal then comes
    // from the case's lines and not from a missing end.
    const int refused = read(t, std::string(c.lines) + "end AnimTransition\n");
    EXPECT_EQ(refused > 0, c.refused);
    if (c.refused) continue;
    EXPECT_EQ(t.cacheDirty, c.dirty);
    if (c.check) c.check(t);
  }
  // The wrong end line stands alone here, since the loop above would add a matching one after it.
  TransitionSample s(1);
  AnimTransition t(&s.scene, nullptr);
  EXPECT_GT(read(t, "end AnimPose\n"), 0);
}

// Stored entries that name no element, or one already named, are dropped
// when the block ends; the others keep their order.
TEST(AnimTransitionStream, RepairsTheLaunchOrderAtTheRead) {
  TransitionSample s(3);
  // The sample's order is empty, so this text has its three element records but no launchOrder
  // line, and each case adds exactly its own entries.
  const std::string records = inner(write(s.transition));
  struct Case {
    std::vector<int> stored;
    std::vector<int> kept;
  };
  // Valid entries for three elements are 0 to 2. From 2, 7, -1, 2, 0 the 7 and -1 name no element
  // and the second 2 is a repeat, which leaves 2, 0. An entry of 3 is one past the last, so
  // nothing is left.
  const Case cases[] = {
      {{2, 0, 1}, {2, 0, 1}},
      {{2, 7, -1, 2, 0}, {2, 0}},
      {{3}, {}},
  };
  for (const Case& c : cases) {
    std::string lines = records;
    for (int k : c.stored) lines += "launchOrder " + std::to_string(k) + "\n";
    AnimTransition t(&s.scene, nullptr);
    // The capture must exist before the read to receive its messages.
    DiagnosticsCapture messages;
    // A repair is not a refusal: the read still answers 0 and reports the dropped entries only
    // through a message.
    EXPECT_EQ(read(t, lines + "end AnimTransition\n"), 0);
    EXPECT_EQ(listOf(t.launchOrder), c.kept);
    // Comparing sizes is enough to tell whether something was dropped, because the repair neither
    // adds nor changes entries.
    EXPECT_EQ(messages.contains("launch order"), c.kept.size() != c.stored.size());
  }
}

// A block that ends without its end line keeps what it read; what it writes
// names only its elements, each once, so that it reads back as written.
TEST(AnimTransitionStream, WritesOnlyTheLaunchEntriesThatNameAnElement) {
  TransitionSample s(3);
  // Adding to the list directly bypasses the repair done at the end of a read, so the writer
  // itself has to filter.
  for (int k : {2, 7, -1, 2, 0}) s.transition.launchOrder.add(k);
  const std::string text = write(s.transition);
  std::string orders;
  // Collects the launchOrder lines in written order, each closed by a semicolon, so one comparison
  // covers count, order and values.
  for (size_t at = text.find("launchOrder"); at != std::string::npos; at = text.find("launchOrder", at + 1))
    orders += text.substr(at, text.find('\n', at) - at) + ";";
  EXPECT_EQ(orders, "launchOrder 2;launchOrder 0;");
}

// A pose's block put under a transition's name: the pose's own records are
// refused, and no pose settings land in the transition.
TEST(AnimTransitionStream, RefusesAPoseBlock) {
  PoseSample p(2);
  std::string lines = body(write(p.pose));
  // The 12 is the length of "end AnimPose". The search runs from the back to hit the block's own
  // end line, as a nested record whose name begins with AnimPose would match too.
  lines.replace(lines.rfind("end AnimPose"), 12, "end AnimTransition");
  AnimTransition t(&p.scene, nullptr);
  EXPECT_GT(read(t, lines), 0);
  // A refusal does not undo what was already accepted: the two element records, which both kinds
  // of block share, remain.
  EXPECT_EQ(t.getElemList().count, 2);
  EXPECT_EQ(t.launchOrder.count, 0);
}

TEST(AnimTransitionSettings, ClearSettingsKeepsTheFlagAndFrames) {
  TransitionSample s(2);
  AnimTransition& t = s.transition;
  t.doAutoSmooth = true;
  t.frameStart = 4;
  t.getSequenceParams().overlap = 80;
  t.getSmoothingParams().endSmooth = 3;
  t.getPath().twist = 90;
  t.getPathAction().actionType = AnimPathAction::eSpin;
  t.getTransVis().visType = AnimVis::eOff;
  setList(t.launchOrder, {1, 0});
  // Stands in for baked curves, which belong to the old settings and have to go with them.
  t.smoothCurves.expandTo(2);
  for (int i = 0; i < 2; ++i) t.getElemList().data[i]->reverseArch = true;
  t.clearSettings();
  EXPECT_TRUE(t.doAutoSmooth);
  EXPECT_EQ(t.frameStart, 4);
  EXPECT_EQ(t.frameCount, 10);
  EXPECT_EQ(t.launchOrder.count, 0);
  EXPECT_EQ(t.smoothCurves.count, 0);
  EXPECT_EQ(t.getSequenceParams().overlap, 0);
  // The smoothing default is 100, not 0, so clearing must restore defaults and not merely zero the
  // values.
  EXPECT_EQ(t.getSmoothingParams().endSmooth, 100);
  EXPECT_EQ(t.getPath().twist, 0);
  // Compared with a freshly built record, so the check follows the default if it changes.
  EXPECT_EQ(t.getPathAction().actionType, AnimPathAction().actionType);
  EXPECT_EQ(t.getTransVis().visType, AnimVis().visType);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(t.getElemList().data[i]->reverseArch);
}

TEST(AnimTransitionSettings, ReverseArchDirectionsTogglesTheNamedElementsOnly) {
  TransitionSample s(3);
  // A box of the same scene that was never given to the transition, so it has no element there.
  auto* stranger = new Box(&s.scene, "stranger");
  qrArrayClass<SceneMember*> members;
  members.add(stranger);
  members.add(s.boxes[1]);
  auto arches = [&] {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(s.transition.getElemList().data[i]->reverseArch);
    return out;
  };
  // One named element is enough for a true result, and the stranger ahead of it in the list does
  // not stop the search. The second call flips the same flag back; a list with no match answers
  // false.
  EXPECT_TRUE(s.transition.reverseArchDirections(members));
  EXPECT_EQ(arches(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(s.transition.reverseArchDirections(members));
  EXPECT_EQ(arches(), (std::vector<bool>{false, false, false}));
  qrArrayClass<SceneMember*> none;
  none.add(stranger);
  EXPECT_FALSE(s.transition.reverseArchDirections(none));
}

TEST(AnimTransitionCopy, CopiesTakeOrKeepTheFramesAndReplaceTheLists) {
  TransitionSample s(2);
  AnimTransition& src = s.transition;
  src.frameStart = 3;
  src.selected = true;
  src.doAutoSmooth = true;
  src.getSequenceParams().overlap = 25;
  qrArrayClass<SceneMember*> pair;
  pair.add(s.boxes[0]);
  pair.add(s.boxes[1]);
  ASSERT_NE(src.makeGroup(&s.scene, "pair", pair, AnimGroup::kSoft), nullptr);
  // Making the group adds an element, so the box's position is looked up instead of assumed. The
  // same index is used on the copy below, which therefore also checks that elements keep their
  // order.
  int box = -1;
  AnimTrackSegment::findElem(src.getElemList(), s.boxes[1], &box)->reverseArch = true;
  // Three entries, because the elements are now the two boxes and their group.
  setList(src.launchOrder, {2, 1, 0});

  AnimTransition whole(&s.scene, nullptr);
  whole.copyFrom(0, &src);
  EXPECT_EQ(whole.frameStart, 3);
  EXPECT_TRUE(whole.selected);
  EXPECT_TRUE(whole.cacheDirty);
  EXPECT_TRUE(whole.doAutoSmooth);
  EXPECT_EQ(whole.getSequenceParams().overlap, 25);
  ASSERT_EQ(whole.getElemList().count, 3);
  EXPECT_TRUE(whole.getElemList().data[box]->reverseArch);
  EXPECT_EQ(whole.getElemList().data[box]->getObject(), s.boxes[1]);
  ASSERT_EQ(whole.getGroupList().count, 1);
  // The copy has its own group record but refers to the same scene group; the group itself is not
  // duplicated.
  EXPECT_EQ(whole.getGroupList().data[0]->getGroup(), src.getGroupList().data[0]->getGroup());
  EXPECT_EQ(listOf(whole.launchOrder), (std::vector<int>{2, 1, 0}));
  // Compares everything from the first group record to the end of the block, which includes the
  // records written after the groups.
  EXPECT_EQ(write(whole).substr(write(whole).find("begin AnimGroup")),
            write(src).substr(write(src).find("begin AnimGroup")));

  AnimTransition values(&s.scene, nullptr);
  values.frameStart = 100;
  // Unlike copyFrom, this leaves the target's start frame and selection as they were, yet still
  // marks the cache dirty because the settings changed.
  values.copyValuesFrom(&src);
  values.copyValuesFrom(&src);  // again: the lists are replaced, not grown
  EXPECT_EQ(values.frameStart, 100);
  EXPECT_FALSE(values.selected);
  EXPECT_TRUE(values.cacheDirty);
  EXPECT_EQ(values.getElemList().count, 3);
  EXPECT_EQ(values.getGroupList().count, 1);

  // A pose's settings do not fit a transition.
  PoseSample p(1);
  // A new transition starts with no elements and a clean cache, so either check would reveal a
  // partial copy.
  AnimTransition untouched(&s.scene, nullptr);
  untouched.copyFrom(0, &p.pose);
  untouched.copyValuesFrom(&p.pose);
  EXPECT_EQ(untouched.getElemList().count, 0);
  EXPECT_FALSE(untouched.cacheDirty);
}

// A copied order holds each of the target's elements exactly once: the
// source's entries that fit, in their order, then the others.
TEST(AnimTransitionCopy, AnOrderOfAnotherLengthNeitherDuplicatesNorDrops) {
  struct Case {
    std::vector<int> source;
    int elements;
    std::vector<int> copied;
  };
  // With 3, 1 and four elements, both entries fit and the unnamed 0 and 2 follow in ascending
  // order. With 4, 2, 0, 3, 1 and three elements, 4 and 3 are out of range and 2, 0, 1 remains. An
  // empty source stays empty and is not filled up to 0, 1, 2.
  const Case cases[] = {
      {{2, 0, 1}, 3, {2, 0, 1}},       {{1, 0}, 4, {1, 0, 2, 3}},
      {{3, 1}, 4, {3, 1, 0, 2}},                     // not 3, 1, 2, 3
      {{4, 2, 0, 3, 1}, 3, {2, 0, 1}}, {{}, 3, {}},  // a selection order not yet taken stays to be taken
  };
  for (const Case& c : cases) {
    // The source gets as many elements as its order has entries, so in the case 3, 1 the entry 3
    // is beyond the source's own two elements. It is kept all the same, since the target's element
    // count decides what fits.
    TransitionSample from(static_cast<int>(c.source.size()));
    setList(from.transition.launchOrder, c.source);
    TransitionSample to(c.elements);
    to.transition.copyNonLists(from.transition);
    EXPECT_EQ(listOf(to.transition.launchOrder), c.copied) << c.elements << " elements";
  }
}

}  // namespace
