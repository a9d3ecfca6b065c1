/*
 * Checks a growable list of ints: how its room and growth step are set, what a copy takes over and
 * when two lists are equal. The tests read count, capacity, step and data directly, because these
 * make up the state they pin down.
 */
#include "core/IString.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

IString listOf(std::initializer_list<int> values) {
  IString s;
  for (int v : values) s.add(v);
  return s;
}

}  // namespace

TEST(IString, ConstructionReservesRoom) {
  struct Case {
    int capacity, step;
    int expectedCapacity, expectedStep;
  };
  // A negative capacity is raised to 0, and a step of zero or less is replaced by 10. With no
  // capacity, no memory is allocated and data stays null.
  for (const Case& c :
       {Case{16, 128, 16, 128}, Case{0, 128, 0, 128}, Case{-3, 5, 0, 5}, Case{4, 0, 4, 10}, Case{4, -2, 4, 10}}) {
    IString s(c.capacity, c.step);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.capacity, c.expectedCapacity) << c.capacity << "," << c.step;
    EXPECT_EQ(s.step, c.expectedStep) << c.capacity << "," << c.step;
    EXPECT_EQ(s.data == nullptr, c.expectedCapacity == 0);
  }
}

TEST(IString, CopyTakesExactlyTheCountAndStep128) {
  // Room for 64 and a step of 7 differ from what the copy should have, so taking either over would
  // show.
  IString big(64, 7);
  for (int v : {5, 6, 7}) big.add(v);
  IString copy(big);
  EXPECT_EQ(copy.count, 3);
  EXPECT_EQ(copy.capacity, 3);
  EXPECT_EQ(copy.step, 128);
  EXPECT_TRUE(copy == big);
  IString none(0, 3);
  IString emptyCopy(none);
  EXPECT_EQ(emptyCopy.data, nullptr);
  EXPECT_EQ(emptyCopy.step, 128);
}

TEST(IString, EqualityIsElementByElement) {
  struct Case {
    IString a, b;
    bool equal;
  };
  // Order and length count. Spare room does not: an empty list equals another empty one with room
  // for 8.
  const Case cases[] = {
      {listOf({1, 2}), listOf({1, 2}), true},
      {listOf({1, 2}), listOf({2, 1}), false},
      {listOf({1, 2}), listOf({1, 2, 3}), false},
      {listOf({}), IString(8, 8), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal);
}
