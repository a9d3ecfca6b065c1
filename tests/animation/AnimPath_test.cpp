// Path shapes: the bow profile per element, the turn about the line of
// flight, the random element orders and the stored block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "animation/AnimPath.h"
#include "tests/animation/AnimRecordText.h"

namespace {

using anim_test::body;
using anim_test::readLines;
using anim_test::written;

// Checks AnimPath from its parameters to evaluated positions. calcPath shapes a four-point profile
// and, for the random style, an order of element ranks; evaluate then turns the profile into a
// point, a normal and a direction of travel. The tests set parameters first and call calcPath
// before reading the profile or order, as changed fields show up with the next shaping. The stream
// tests write a path as text, read it back and compare both the text and the shaped points.
struct ProfileCase {
  const char* name;
  float amount, centre, startOvershoot, endOvershoot, startPinch, endPinch;
  Vector2 p1, p2;
};

TEST(AnimPath, TheProfileBowsOvershootsAndPinches) {
  // An overshoot turns the inner handle about its end point: at 90 the handle (0.218246, 0) stands
  // up as (0, 0.218246), at 180 it points back as (-0.218246, 0). A pinch takes its percentage off
  // the height on its own side, so 50 leaves 0.859123 of 1.718246 and 100 leaves 0. A centre of 50
  // carries the half bow's first x halfway to the end, (0.111430 + 1) / 2 = 0.555715, while the
  // second stops at 1.
  const ProfileCase cases[] = {
      {"flat", 0, 0, 0, 0, 0, 0, {0.218246, 0}, {0.781754, 0}},
      {"full bow", 100, 0, 0, 0, 0, 0, {0, 1.718246}, {1, 1.718246}},
      {"half bow", 50, 0, 0, 0, 0, 0, {0.111430, 0.757877}, {0.888570, 0.757877}},
      {"peak at the end", 50, 100, 0, 0, 0, 0, {1, 0.757877}, {1, 0.757877}},
      {"peak at the start", 50, -100, 0, 0, 0, 0, {0, 0.757877}, {0, 0.757877}},
      {"peak a quarter on", 50, 50, 0, 0, 0, 0, {0.555715, 0.757877}, {1, 0.757877}},
      {"ends turned up", 0, 0, 90, 90, 0, 0, {0, 0.218246}, {1, 0.218246}},
      {"backs away first", 0, 0, 180, 0, 0, 0, {-0.218246, 0}, {0.781754, 0}},
      {"pinched", 100, 0, 0, 0, 50, 100, {0, 0.859123}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimPath path;
    path.setPathParams(c.amount, 100, AnimPath::eSame, c.centre, 0, 360, AnimPath::eSame, c.startOvershoot,
                       c.endOvershoot, c.startPinch, c.endPinch, 0);
    path.calcPath(0, 1, false);
    // Fatal on purpose: the reads below need all four points to exist.
    ASSERT_EQ(path.profile.points(), 4);
    EXPECT_EQ(path.profile.getPoint(0).x, 0.0);
    EXPECT_EQ(path.profile.getPoint(3).x, 1.0);
    EXPECT_NEAR(path.profile.getPoint(1).x, c.p1.x, 1e-6);
    EXPECT_NEAR(path.profile.getPoint(1).y, c.p1.y, 1e-6);
    EXPECT_NEAR(path.profile.getPoint(2).x, c.p2.x, 1e-6);
    EXPECT_NEAR(path.profile.getPoint(2).y, c.p2.y, 1e-6);
  }
  AnimPath flat;
  flat.calcPath(0, 1, false);
  EXPECT_LT(std::abs(flat.profile.getPoint(1).y), 1e-8);
  flat.bowAmount = 30;
  flat.calcPath(0, 1, true);  // the flat flag lifts the whole profile
  // The lift is the amount itself, 30, not a percentage turned into a bow height as in the table.
  EXPECT_EQ(flat.profile.getPoint(1).y, 30.0);
  EXPECT_EQ(flat.profile.getPoint(2).x, 1.0);
}

// eEven gives element 1 of 5 the value 100 * 1 / 4 = 25; eThreePoint cycles through 0, 50 and 100,
// so element 4 gets 50. A lone element takes the first value, where dividing by count - 1 would
// divide by zero. Codes 0 and 7 also give the first value.
TEST(AnimPath, StylesSpreadValuesOverTheElements) {
  const qrArrayClass<int> none;
  const struct {
    int style;
    int count;
    std::vector<double> values;
  } cases[] = {
      {AnimPath::eSame, 5, {0, 0, 0, 0, 0}},
      {AnimPath::eEven, 5, {0, 25, 50, 75, 100}},
      {AnimPath::eReverse, 5, {100, 75, 50, 25, 0}},
      {AnimPath::eTwoPoint, 5, {0, 100, 0, 100, 0}},
      {AnimPath::eThreePoint, 5, {0, 50, 100, 0, 50}},
      {AnimPath::eEven, 1, {0}},
      {AnimPath::eThreePoint, 1, {0}},
      {0, 3, {0, 0, 0}},
      {7, 3, {0, 0, 0}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(AnimPath::CalcStyleValue(c.style, i, c.count, 0, 100, none), c.values[i])
          << "style " << c.style << " element " << i << " of " << c.count;
}

// Copies the ranks, so they can still be compared after the path rebuilds its order for another
// count.
std::vector<int> orderOf(const qrArrayClass<int>& order) {
  return std::vector<int>(order.data, order.data + order.count);
}

TEST(AnimPath, ARandomOrderRepeatsFromItsSeedAndFollowsTheElementCount) {
  AnimPath path;
  path.bowAmountStyle = AnimPath::eRandom;
  path.bowAmountStyleSeed = 1234;
  path.calcPath(0, 8, false);
  const std::vector<int> first = orderOf(path.amountOrder);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, the ranks must be 0 to 7 without gaps or repeats, so no two elements share a value.
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_NE(first, sorted);  // shuffled
  AnimPath copy(path);       // a copy rebuilds the same order from the seed
  EXPECT_EQ(copy.amountOrder.count, 0);
  // Shaping for element 3 builds the same whole order as shaping for element 0 did.
  copy.calcPath(3, 8, false);
  EXPECT_EQ(orderOf(copy.amountOrder), first);
  EXPECT_EQ(copy.bowAmountStyleSeed, 1234);
  // Each element takes its own rank between the two amounts.
  std::vector<double> amounts;
  for (int i = 0; i < 8; ++i)
    amounts.push_back(AnimPath::CalcStyleValue(AnimPath::eRandom, i, 8, 0, 70, path.amountOrder));
  // Rank r of 8 gives 70 * r / 7, so rank 3 gives 30.
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(amounts[i], 10.0 * first[i]);
  // Fewer or more elements later: the order follows, keeping its seed.
  for (int count : {3, 12}) {
    path.calcPath(0, count, false);
    EXPECT_EQ(path.amountOrder.count, count);
    EXPECT_EQ(path.bowAmountStyleSeed, 1234);
    for (int i = 0; i < count; ++i) {
      EXPECT_GE(path.amountOrder.data[i], 0);
      EXPECT_LT(path.amountOrder.data[i], count);
    }
  }
  // The editor's "new order" command clears the seed; the next shaping of an
  // existing order takes a fresh one.
  path.reseed(true, false, -1);
  EXPECT_EQ(path.bowAmountStyleSeed, 0);
  EXPECT_EQ(path.amountOrder.count, 12);
  // An element beyond a short order stays within the values' reach.
  qrArrayClass<int> shortOrder;
  shortOrder.add(1);
  // Element 2 has no entry in the order. The result of 100 is what rank 2 of 3 gives; the stored
  // rank 1 would give 50.
  EXPECT_EQ(AnimPath::CalcStyleValue(AnimPath::eRandom, 2, 3, 0, 100, shortOrder), 100.0);
}

void expectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
  EXPECT_NEAR(got.z, want.z, 1e-5);
}

TEST(AnimPath, ThePathTurnsAboutTheLineOfFlight) {
  // At t = 0.5 the two inner points of a cubic weigh 3/8 each, and both stand at 1.718246, hence
  // the factor 0.75.
  const double h = 0.75 * 1.718246;  // the full bow's height halfway
  const struct {
    const char* name;
    float direction, twist;
    bool reverse, planar;
    Vector3 point, normal, travel;
  } cases[] = {
      {"upright", 0, 0, false, false, {0.5, h, 0}, {0, 1, 0}, {1, 0, 0}},
      {"turned a quarter", 90, 0, false, false, {0.5, 0, -h}, {0, 0, -1}, {1, 0, 0}},
      {"turned back", 90, 0, true, false, {0.5, 0, h}, {0, 0, 1}, {1, 0, 0}},
      {"planar frame", 90, 0, false, true, {0.5, 0, -h}, {0, 1, 0}, {1, 0, 0}},
      {"twisted halfway", 0, 180, false, false, {0.5, 0, -h}, {0, 0, -1}, {1, 0, 0}},
      {"upside down", 180, 0, false, false, {0.5, -h, 0}, {0, -1, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimPath path;
    path.setPathParams(100, 100, AnimPath::eSame, 0, c.direction, 360, AnimPath::eSame, 0, 0, 0, 0, c.twist);
    path.calcPath(0, 1, false);
    Vector3 normal;
    Vector3 travel;
    // Twist grows along the path: 180 has turned the bow by 90 at t = 0.5, so that case matches
    // the quarter turn. The planar flag keeps the normal upright while the point still turns.
    const Vector3 p = path.evaluate(0.5f, 0, 1, &normal, &travel, c.planar, 1.0, c.reverse, 1.0);
    expectNear(p, c.point);
    expectNear(normal, c.normal);
    expectNear(travel, c.travel);
  }
}

TEST(AnimPath, HeightAndSlopeScaleTheProfile) {
  AnimPath path;
  path.bowAmount = 100;
  path.calcPath(0, 1, false);
  Vector3 normal;
  // At t = 0.25 the full bow climbs: its normal leans back against travel.
  const Vector3 p = path.evaluate(0.25f, 0, 1, &normal, nullptr, false, 1.0, false, 2.0);
  const Vector3 plain = path.evaluate(0.25f, 0, 1, nullptr, nullptr, false, 1.0, false, 1.0);
  EXPECT_DOUBLE_EQ(p.y, 2.0 * plain.y);
  Vector3 steeper;
  // The slope factor goes up to 3 while the height factor drops from 2 to 1, so the stronger lean
  // must come from the slope factor. It tilts the normal without stretching it.
  path.evaluate(0.25f, 0, 1, &steeper, nullptr, false, 3.0, false, 1.0);
  EXPECT_LT(normal.x, 0.0);
  EXPECT_LT(steeper.x, normal.x);
  EXPECT_NEAR(steeper.length(), 1.0, 1e-12);
  // A path never shaped flies straight (eased by the default control points).
  AnimPath fresh;
  // Inner points at x 0.25 and 0.75 give 0.432 * 0.25 + 0.288 * 0.75 + 0.064 = 0.388 at t = 0.4, a
  // little behind an even pace.
  expectNear(fresh.evaluate(0.4f, 0, 1, &normal, nullptr, false, 1.0, false, 1.0), {0.388, 0, 0});
  expectNear(normal, {0, 1, 0});
}

TEST(AnimPath, TheBlockRoundTripsByteForByte) {
  AnimPath path;
  EXPECT_EQ(body(path),
            written({"bowAmount 0.000000", "bowAmount2 100.000000", "bowAmountStyle \"same\"", "bowAmountStyleSeed 0",
                     "bowCenter 0.000000", "bowDirection 0.000000", "bowDirection2 360.000000",
                     "bowDirectionStyle \"same\"", "bowDirectionStyleSeed 0", "startOvershoot 0.000000",
                     "endOvershoot 0.000000", "startPinch 0.000000", "endPinch 0.000000", "twist 0.000000"}));
  path.setPathParams(50, 75.5f, AnimPath::eThreePoint, -20, 45, 90, AnimPath::eRandom, 10, 20, 30, 40, 720);
  // setPathParams takes no seeds, so they are set on the fields afterwards.
  path.bowAmountStyleSeed = 77;
  path.bowDirectionStyleSeed = -5;
  const std::string text = body(path);
  AnimPath back;
  ASSERT_EQ(readLines(back, text + "end AnimPath\n"), 0);
  EXPECT_EQ(body(back), text);
  // The profile is shaped at the read, for the first element.
  AnimPath shaped(path);
  shaped.calcPath(0, 0, false);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back.profile.getPoint(i), shaped.profile.getPoint(i)) << i;
}

TEST(AnimPath, BadLinesAreRefusedOrReadAsDefaults) {
  AnimPath path;
  // An unknown style word falls back to eSame without failing the read, and the line after it
  // still counts.
  EXPECT_EQ(readLines(path, "bowAmountStyle \"wobbly\"\nbowDirectionStyle \"random\"\nend AnimPath\n"), 0);
  EXPECT_EQ(path.bowAmountStyle, AnimPath::eSame);
  EXPECT_EQ(path.bowDirectionStyle, AnimPath::eRandom);
  path.bowAmountStyle = 42;
  EXPECT_NE(body(path).find("bowAmountStyle \"same\"\n"), std::string::npos);
  // 1e300 is a finite double but lies past the largest float, about 3.4e38, so it is refused like
  // nan and inf.
  const char* refused[] = {"bowAmount nan\nend AnimPath\n", "twist 1e300\nend AnimPath\n",
                           "bowCenter inf\nend AnimPath\n", "bowAmount x\nend AnimPath\n"};
  for (const char* lines : refused) {
    AnimPath p;
    EXPECT_NE(readLines(p, lines), 0) << lines;
    EXPECT_EQ(p.bowAmount, 0.0) << lines;
    EXPECT_EQ(p.twist, 0.0) << lines;
    EXPECT_EQ(p.bowCenter, 0.0) << lines;
  }
  AnimPath wrongEnd;
  EXPECT_NE(readLines(wrongEnd, "bowAmount 1\nend AnimPat\n"), 0);
}

}  // namespace
