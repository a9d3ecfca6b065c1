// Split points and material intervals of a bevel profile's curves: reading
// the stored lines, adding, moving and deleting split points, and the
// comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "scene/ProfileProperty.h"
#include "tests/scene/SceneTestKinds.h"

// Exact equality, slot included, for comparing lists in the tests.
static bool operator==(const MaterialInterval& a, const MaterialInterval& b) {
  // Stands in the global namespace beside the type because std::vector's own comparison finds it
  // through its argument's namespace; inside the unnamed namespace below it would not be found.
  return a.start == b.start && a.end == b.end && a.mtlIdx == b.mtlIdx;
}

namespace {

using Spans = std::vector<MaterialInterval>;

Spans spans(const CompCurveProperty& c) { return Spans(c.intervals.data, c.intervals.data + c.intervals.count); }

// Builds the list as given, without the checks of addSplitPoint, so the caller must pass intervals
// that tile 0 to 1.
CompCurveProperty curve(const Spans& list) {
  CompCurveProperty c;
  c.curve = 0;
  for (const MaterialInterval& m : list) c.intervals.add(m);
  return c;
}

// Every interval list tiles 0 to 1 without gaps.
void expectTiles(const CompCurveProperty& c) {
  // Stops here on an empty list, since the next lines read the first and last elements.
  ASSERT_GT(c.intervals.count, 0);
  EXPECT_EQ(c.intervals.data[0].start, 0.0);
  EXPECT_EQ(c.intervals.data[c.intervals.count - 1].end, 1.0);
  for (int i = 0; i + 1 < c.intervals.count; ++i) {
    EXPECT_EQ(c.intervals.data[i].end, c.intervals.data[i + 1].start);
    EXPECT_LT(c.intervals.data[i].start, c.intervals.data[i].end);
  }
}

// Feeds lines to a freshly reset property; answers the number of lines
// that failed.
int readLines(ProfileProperty& p, const std::string& lines) {
  const std::string text = lines + "end perimProperties\n";
  Handle h = NewHandle(text.size());
  std::memcpy(*h, text.data(), text.size());
  int failed = 0;
  {
    // The inner block ends the reader's life before the handle it reads from is disposed of.
    MemCmdIO io(nullptr);
    io.openInput(h, 0);
    io.stackPush(&p);
    while (io.stackDepth() > 0 && io.hasInput()) {
      const int r = io.processCommand();
      // An answer of -3 ends the reading without counting as a failed line; any other nonzero
      // answer is counted and reading goes on.
      if (r == -3) break;
      if (r != 0) ++failed;
    }
  }
  DisposeHandle(h);
  return failed;
}

std::string write(const ProfileProperty& p) { return scenetest::writeState(p, false); }

}  // namespace

TEST(MaterialIntervals, StoredLinesReadBackIntoTheSameList) {
  ProfileProperty p;
  p.reset();
  EXPECT_EQ(readLines(p, "mtlInterval 0 0.0 0.5 1\nmtlInterval 0 0.5 1.0 2\nmtlInterval 3 0 1 4\n"), 0);
  ASSERT_NE(p.getCompCurveProp(0), nullptr);
  EXPECT_EQ(spans(*p.getCompCurveProp(0)), (Spans{{0, 0.5, 1}, {0.5, 1, 2}}));
  ASSERT_NE(p.getCompCurveProp(3), nullptr);
  EXPECT_EQ(spans(*p.getCompCurveProp(3)), (Spans{{0, 1, 4}}));
  const std::string text = write(p);
  EXPECT_TRUE(text.find("mtlInterval 0 0.000000 0.500000 1\n") < text.find("mtlInterval 0 0.500000 1.000000 2\n"))
      << text;

  ProfileProperty again;
  again.reset();
  EXPECT_EQ(readLines(again, text), 0);
  EXPECT_TRUE(again.equivTest(p));
  // Compared exactly as well, because the curves' equivTest passes over slots and small shifts.
  EXPECT_EQ(spans(again.entries.data[0]), spans(p.entries.data[0]));
}

TEST(MaterialIntervals, BadLinesFailAndLinesThatBreakTheTilingChangeNothing) {
  // In turn: a start after its end, an end above 1, a start below 0 and a NaN. Each is counted as
  // failed and leaves the single interval that reset made.
  for (const char* line : {"mtlInterval 0 0.6 0.4 1\n", "mtlInterval 0 0 1.2 1\n", "mtlInterval 0 -0.1 0.5 1\n",
                           "mtlInterval 0 0.2 nan 1\n"}) {
    ProfileProperty p;
    p.reset();
    EXPECT_EQ(readLines(p, line), 1) << line;
    EXPECT_EQ(spans(p.entries.data[0]), (Spans{{0, 1, 0}})) << line;
  }
  // Lines that do not continue the list read so far.
  ProfileProperty p;
  p.reset();
  // The first line cuts the reset interval at 0.5. The second starts at 0 instead of 0.5 and the
  // third would leave a gap, so both are passed over, yet neither counts as failed. The rest from
  // 0.5 to 1 keeps slot 0.
  EXPECT_EQ(readLines(p, "mtlInterval 0 0 0.5 1\nmtlInterval 0 0 0.8 2\nmtlInterval 0 0.9995 1 3\n"), 0);
  expectTiles(p.entries.data[0]);
  EXPECT_EQ(spans(p.entries.data[0]), (Spans{{0, 0.5, 1}, {0.5, 1, 0}}));
}

TEST(MaterialIntervals, SplitPointsAreAddedMovedAndDeleted) {
  CompCurveProperty c = curve({{0, 1, 2}});
  // Answers the index of the interval that was cut; both halves keep its slot. Places already
  // split, the ends and anything beyond them answer -1.
  EXPECT_EQ(c.addSplitPoint(0.25), 0);
  EXPECT_EQ(spans(c), (Spans{{0, 0.25, 2}, {0.25, 1, 2}}));
  for (double t : {0.25, 0.0, 1.0, 1.5}) EXPECT_EQ(c.addSplitPoint(t), -1) << t;

  CompCurveProperty three = curve({{0, 0.3, 0}, {0.3, 0.6, 1}, {0.6, 1, 2}});
  double t = 0.001;
  EXPECT_FALSE(three.canModifySplitPoint(0, &t));
  // A refused place is replaced by the point's present one, so the caller can go on with t.
  EXPECT_EQ(t, 0.3);
  t = 0.4;
  EXPECT_TRUE(three.canModifySplitPoint(0, &t));
  t = 0.8;
  EXPECT_TRUE(three.canModifySplitPoint(0, &t));
  // A point may be moved past its neighbour. Taking out 0.3 joins the first two intervals under
  // the right one's slot 1, and 0.8 then cuts the last interval into two halves with slot 2.
  three.modifySplitPoint(0, 0.8, -1);
  EXPECT_EQ(spans(three), (Spans{{0, 0.6, 1}, {0.6, 0.8, 2}, {0.8, 1, 2}}));
  expectTiles(three);
  three.modifySplitPoint(1, 0.7, -1);
  EXPECT_EQ(spans(three), (Spans{{0, 0.6, 1}, {0.6, 0.7, 2}, {0.7, 1, 2}}));
  three.modifySplitPoint(5, 0.1, -1);
  expectTiles(three);

  // New split points keep their distance from the others and the ends.
  t = 0.6;
  // Index -1 asks about a new point rather than an existing one.
  EXPECT_FALSE(three.canModifySplitPoint(-1, &t));
  t = 0.601;
  EXPECT_FALSE(three.canModifySplitPoint(-1, &t));
  t = 0.65;
  EXPECT_TRUE(three.canModifySplitPoint(-1, &t));
  t = 0.9;
  // There is room at 0.9, so the refusal comes from the index, which names no split point.
  EXPECT_FALSE(three.canModifySplitPoint(7, &t));

  CompCurveProperty two = curve({{0, 0.5, 1}, {0.5, 1, 2}});
  EXPECT_EQ(two.deleteSplitPoint(0, -1), -1);
  // Interval 1 is the last one and ends at 1, which is no split point. The call before is refused
  // for its slot of -1.
  EXPECT_EQ(two.deleteSplitPoint(1, 3), -1);
  EXPECT_EQ(two.deleteSplitPoint(0, 3), 0);
  EXPECT_EQ(spans(two), (Spans{{0, 1, 3}}));
}

TEST(MaterialIntervals, SplitPointLookUpAndComparisons) {
  const CompCurveProperty c = curve({{0, 0.5, 1}, {0.5, 1, 2}});
  EXPECT_EQ(c.getSplitPointInterval(0.5), 0);
  EXPECT_EQ(c.getSplitPointInterval(1.0), -1);
  // The look-up is stricter than equivTest: 0.0001 away already finds nothing.
  EXPECT_EQ(c.getSplitPointInterval(0.4999), -1);
  // Slots are not compared; places within 0.001 are alike.
  EXPECT_TRUE(c.equivTest(curve({{0, 0.5005, 4}, {0.5005, 1, 5}})));
  EXPECT_FALSE(c.equivTest(curve({{0, 0.502, 1}, {0.502, 1, 2}})));
  EXPECT_FALSE(c.equivTest(curve({{0, 1, 1}})));

  ProfileProperty p;
  p.reset();
  // The reset has already made curve 0, so it cannot be made again. Making curve 2 does not bring
  // curve 1 into being.
  EXPECT_EQ(p.newCompCurveProp(0), -1);
  EXPECT_EQ(p.newCompCurveProp(2), 0);
  EXPECT_EQ(spans(*p.getCompCurveProp(2)), (Spans{{0, 1, 0}}));
  EXPECT_EQ(p.getCompCurveProp(1), nullptr);
}
