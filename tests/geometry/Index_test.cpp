/*
 * Checks, on four small keys and on an empty list, that an index holds the distinct values in
 * ascending order and refers each input item to its place among them.
 */
#include "geometry/Index.h"

#include <gtest/gtest.h>

namespace {

struct Key : Comparable {
  int value;
  explicit Key(int v) : value(v) {}
  int compare(const Comparable& other) const override {
    const int o = static_cast<const Key&>(other).value;
    return value < o ? -1 : value > o ? 1 : 0;
  }
};

}  // namespace

TEST(Index, UniqueValuesAndReferences) {
  Key k[] = {Key(3), Key(1), Key(3), Key(2)};
  qrArrayClass<Comparable*> items;
  for (Key& key : k) items.add(&key);
  const Index index(items);
  ASSERT_EQ(index.uniqueList().count, 3);
  EXPECT_EQ(static_cast<Key*>(index.uniqueList()[0])->value, 1);
  EXPECT_EQ(static_cast<Key*>(index.uniqueList()[1])->value, 2);
  EXPECT_EQ(static_cast<Key*>(index.uniqueList()[2])->value, 3);
  // The distinct values are 1, 2, 3, so the inputs 3, 1, 3, 2 refer to places 2, 0, 2, 1.
  const int expected[] = {2, 0, 2, 1};
  ASSERT_EQ(index.referenceList().count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(index.referenceList()[i], expected[i]);
}

TEST(Index, EmptyInput) {
  const Index index{qrArrayClass<Comparable*>()};
  EXPECT_EQ(index.uniqueList().count, 0);
  EXPECT_EQ(index.referenceList().count, 0);
}
