/*
 * Checks the sweep that finds overlapping pairs in a list of intervals. A helper runs the sweep to
 * its end and gathers the pairs in a set, which is compared with hand-made cases and with a plain
 * test of all pairs on random lists. The stepping and visiting forms must agree in order too, and
 * a reset must repeat the sweep.
 */
#include "geometry/IntervalIterator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

std::set<std::pair<int, int>> sweep(const qrArrayClass<Interval>& list) {
  std::set<std::pair<int, int>> pairs;
  IntervalIterator it(list);
  int a = -1, b = -1;
  while (it.getPair(&a, &b)) {
    // The sweep may give a pair either way round; with the smaller index first, (2, 1) and (1, 2)
    // become one key, so a repeat makes the insert fail.
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    EXPECT_TRUE(pairs.insert(key).second) << "pair reported twice: " << a << " " << b;
  }
  return pairs;
}

qrArrayClass<Interval> listOf(std::initializer_list<Interval> items) {
  qrArrayClass<Interval> list;
  for (const Interval& i : items) list.add(i);
  return list;
}

}  // namespace

TEST(IntervalIterator, SmallCases) {
  // Three mutually overlapping intervals: three pairs.
  EXPECT_EQ(sweep(listOf({{0, 5}, {1, 6}, {2, 7}})).size(), 3u);
  // Touching intervals overlap.
  EXPECT_EQ(sweep(listOf({{0, 1}, {1, 2}})), (std::set<std::pair<int, int>>{{0, 1}}));
  // Empty entries (and NaN ones) take part in no pair.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // {5, 4} has its ends reversed and counts as empty, which leaves {0, 1} without a partner.
  EXPECT_TRUE(sweep(listOf({Interval::none(), {0, 1}, Interval::none(), {nan, 3}, {5, 4}})).empty());
  EXPECT_TRUE(sweep(listOf({})).empty());
}

TEST(IntervalIterator, MatchesAllPairsOnRandomLists) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(0, 100), len(0, 8);
  for (int round = 0; round < 50; ++round) {
    qrArrayClass<Interval> list;
    const int n = 1 + static_cast<int>(rng() % 60);
    for (int k = 0; k < n; ++k) {
      const double lo = std::floor(pos(rng));  // whole numbers make touching common
      list.add(k % 9 == 4 ? Interval::none() : Interval(lo, lo + std::floor(len(rng))));
    }
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (!list[i].isEmpty() && !list[j].isEmpty() && list[i].intersects(list[j])) expected.insert({i, j});
    EXPECT_EQ(sweep(list), expected);
    // The visiting form hands over the same pairs in the same order.
    std::vector<std::pair<int, int>> stepped, visited;
    IntervalIterator it(list);
    int a, b;
    while (it.getPair(&a, &b)) stepped.push_back({a, b});
    // The stepping loop has already run this iterator to its end, so the visit must begin again at
    // the first pair by itself.
    it.forEachPair([&](int first, int second) { visited.push_back({first, second}); });
    EXPECT_EQ(visited, stepped);
  }
}

TEST(IntervalIterator, ResetStartsTheSweepAgain) {
  const qrArrayClass<Interval> list = listOf({{0, 2}, {1, 3}, {2.5, 4}});
  IntervalIterator it(list);
  int a, b, n = 0;
  while (it.getPair(&a, &b)) ++n;
  it.reset();
  int m = 0;
  while (it.getPair(&a, &b)) ++m;
  // 0..2 meets 1..3 and 1..3 meets 2.5..4, but 0..2 ends before 2.5.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(m, 2);
}
