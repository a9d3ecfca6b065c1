#include "geometry/BoxPairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using PairSet = std::set<std::pair<int, int>>;

// Empty and non-finite boxes are never paired.
bool usable(const PairBox& b) { return !b.isEmpty() && std::isfinite(b.xlo + b.xhi + b.ylo + b.yhi); }

PairSet bruteForce(const qrArrayClass<PairBox>& boxes) {
  PairSet pairs;
  for (int a = 0; a < boxes.count; ++a)
    for (int b = a + 1; b < boxes.count; ++b)
      if (usable(boxes.data[a]) && usable(boxes.data[b]) && boxes.data[a].meets(boxes.data[b])) pairs.insert({a, b});
  return pairs;
}

using Order = std::vector<std::pair<int, int>>;

Order visited(const BoxPairs& pairs, const qrArrayClass<bool>* marked = nullptr,
              const qrArrayClass<BoxPairs::MarkedPair>* markedPairs = nullptr) {
  Order order;
  pairs.forEachPair([&](int a, int b) { order.push_back({a, b}); }, marked, markedPairs);
  return order;
}

// The marked boxes' pairs found in no particular order are the very pairs
// the sweep meets, each named as the sweep names it; handed back, they are
// met in the sweep's order, and so is any part of them (one pair, none).
void expectUnorderedPairs(const qrArrayClass<PairBox>& boxes, const qrArrayClass<bool>& marked, const Order& filtered,
                          const std::string& what) {
  const BoxPairs pairs(boxes);
  const int markedCount = static_cast<int>(std::count(marked.data, marked.data + marked.count, true));
  qrArrayClass<BoxPairs::MarkedPair> found;
  if (!pairs.findMarkedPairsUnordered(marked, found)) {
    EXPECT_GT(markedCount, BoxPairs::markedTestedDirectly(boxes.count)) << what;
    EXPECT_EQ(found.count, 0) << what;
    return;
  }
  EXPECT_LE(markedCount, BoxPairs::markedTestedDirectly(boxes.count)) << what;
  Order asFound;
  for (int k = 0; k < found.count; ++k) asFound.push_back({found.data[k].earlier, found.data[k].later});
  EXPECT_EQ(PairSet(asFound.begin(), asFound.end()), PairSet(filtered.begin(), filtered.end())) << what;
  EXPECT_EQ(asFound.size(), filtered.size()) << what << ": a pair found twice";
  EXPECT_EQ(visited(pairs, &marked, &found), filtered) << what << ", handed back";
  if (found.count == 0) return;
  // Every other one found (several pairs, in places that may or may not
  // settle their order without a grid), met as the sweep meets them.
  for (int parity = 0; parity < 2; ++parity) {
    qrArrayClass<BoxPairs::MarkedPair> part;
    PairSet inPart;
    for (int k = parity; k < found.count; k += 2) {
      part.add(found.data[k]);
      inPart.insert({found.data[k].earlier, found.data[k].later});
    }
    Order partOrder;
    for (const auto& p : filtered)
      if (inPart.count(p)) partOrder.push_back(p);
    EXPECT_EQ(visited(pairs, &marked, &part), partOrder) << what << ", every other one handed back";
  }
  // The last one found alone, and none.
  qrArrayClass<BoxPairs::MarkedPair> one;
  one.add(found.data[found.count - 1]);
  EXPECT_EQ(visited(pairs, &marked, &one), Order(1, asFound.back())) << what << ", one handed back";
  one.count = 0;
  EXPECT_EQ(visited(pairs, &marked, &one), Order()) << what << ", none handed back";
}

// Sets of marked boxes, few (tested against every box) and many (swept):
// one box, one meeting nothing, boxes meeting each other, the largest boxes
// (across many cells), empty and non-finite ones, and counts either side of
// the bound between the two ways.
std::vector<std::pair<std::string, std::vector<int>>> markSets(const qrArrayClass<PairBox>& boxes, const Order& order) {
  const int n = boxes.count, few = BoxPairs::kFewMarked;
  std::vector<std::pair<std::string, std::vector<int>>> sets;
  std::vector<int> usableBoxes, unusable, meeting(n, 0);
  for (int b = 0; b < n; ++b) (usable(boxes.data[b]) ? usableBoxes : unusable).push_back(b);
  for (const auto& p : order) ++meeting[p.first], ++meeting[p.second];
  sets.push_back({"one box", {usableBoxes[usableBoxes.size() / 2]}});
  for (int b : usableBoxes)
    if (meeting[b] == 0) {
      sets.push_back({"a box meeting nothing", {b}});
      break;
    }
  std::vector<int> pairsMarked;
  for (size_t k = 0; k < order.size() && static_cast<int>(pairsMarked.size()) + 2 <= few; k += 1 + order.size() / 8) {
    pairsMarked.push_back(order[k].first);
    pairsMarked.push_back(order[k].second);
  }
  sets.push_back({"boxes meeting each other", pairsMarked});
  std::vector<int> largest = usableBoxes;
  auto size = [&](int b) { return boxes.data[b].xhi - boxes.data[b].xlo + boxes.data[b].yhi - boxes.data[b].ylo; };
  std::stable_sort(largest.begin(), largest.end(), [&](int a, int b) { return size(a) > size(b); });
  largest.resize(std::min<size_t>(largest.size(), few));
  sets.push_back({"the largest boxes", largest});
  std::vector<int> odd(unusable.begin(), unusable.begin() + std::min<size_t>(unusable.size(), few - 1));
  odd.push_back(usableBoxes.front());
  sets.push_back({"empty and non-finite boxes", odd});
  // (Both bounds: the few, and the share of many boxes tested the same way.)
  const int direct = BoxPairs::markedTestedDirectly(n);
  for (int count : {few, few + 1, direct, direct + 1}) {
    std::vector<int> spread;
    for (int k = 0; k < count && k < n; ++k) spread.push_back(static_cast<int>(static_cast<int64_t>(k) * n / count));
    sets.push_back({std::to_string(count) + " boxes spread", spread});
  }
  // Many boxes in one corner: a sweep over the cells that hold them leaves
  // out most of the grid.
  std::vector<int> corner = usableBoxes;
  auto cornerDistance = [&](int b) { return boxes.data[b].xlo + boxes.data[b].ylo; };
  std::stable_sort(corner.begin(), corner.end(), [&](int a, int b) { return cornerDistance(a) < cornerDistance(b); });
  corner.resize(std::min<size_t>(corner.size(), 4 * few));
  sets.push_back({"boxes of one corner", corner});
  for (int every : {1, 3, 50}) {
    std::vector<int> some;
    for (int b = 0; b < n; ++b)
      if (b % every == 1 % every) some.push_back(b);
    sets.push_back({"every " + std::to_string(every) + " box", some});
  }
  return sets;
}

// Every meeting pair exactly once, whatever the layout: one cell or a grid;
// with marks, exactly those with a marked box, in the order of the unmarked
// sweep, whether asked first or after other sweeps.
void expectSamePairs(const qrArrayClass<PairBox>& boxes, const std::string& what) {
  const BoxPairs pairs(boxes);
  const Order order = visited(pairs);
  const PairSet found(order.begin(), order.end());
  EXPECT_EQ(order.size(), found.size()) << what << ": a pair met twice";
  PairSet unordered;
  for (const auto& p : found) unordered.insert({std::min(p.first, p.second), std::max(p.first, p.second)});
  EXPECT_EQ(unordered, bruteForce(boxes)) << what;

  for (const auto& [name, boxesMarked] : markSets(boxes, order)) {
    qrArrayClass<bool> marked;
    marked.expandTo(boxes.count);
    for (int b = 0; b < boxes.count; ++b) marked.data[b] = false;
    for (int b : boxesMarked) marked.data[b] = true;
    Order filtered;
    for (const auto& p : order)
      if (marked.data[p.first] || marked.data[p.second]) filtered.push_back(p);
    const BoxPairs fresh(boxes);
    EXPECT_EQ(visited(fresh, &marked), filtered) << what << ", " << name << " marked, asked first";
    EXPECT_EQ(visited(fresh, &marked), filtered) << what << ", " << name << " marked, asked again";
    EXPECT_EQ(visited(pairs, &marked), filtered) << what << ", " << name << " marked, after a whole sweep";
    expectUnorderedPairs(boxes, marked, filtered, what + ", " + name);
  }
}

}  // namespace

TEST(BoxPairs, FindsEveryMeetingPairOnceInEveryLayout) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = HUGE_VAL;
  struct Layout {
    const char* what;
    double width, height;  // of the region the boxes lie in
    double size;           // largest box side
  };
  const Layout layouts[] = {
      {"compact", 100, 100, 8}, {"tall column", 10, 5000, 6},    {"long row", 5000, 10, 6},
      {"sparse", 1e5, 1e5, 3},  {"few long boxes", 300, 300, 2},
  };
  for (const Layout& l : layouts)
    for (int n : {50, 3000}) {
      qrArrayClass<PairBox> boxes;
      for (int k = 0; k < n; ++k) {
        const double x = l.width * u(rng), y = l.height * u(rng);
        double w = l.size * u(rng), h = l.size * u(rng);
        if (k % 97 == 0) w = h = 0;                       // points
        if (k % 211 == 0) w = l.width / 2, h = l.height;  // long boxes across everything
        boxes.add(PairBox(x, x + w, y, y + h));
        if (k % 151 == 0) boxes.add(PairBox::none());
        if (k % 401 == 0) boxes.add(PairBox(nan, 1, 0, 1));
        // Unusable boxes whose bounds would meet others: upside down, and
        // without end.
        if (k % 307 == 0) boxes.add(PairBox(x, x + l.size, y + l.size, y));
        if (k % 503 == 0) boxes.add(PairBox(-inf, inf, y, y + l.size));
      }
      // One box off by itself, which meets nothing.
      boxes.add(PairBox(-l.width, -l.width + 1, -l.height, -l.height + 1));
      // Touching boxes meet: exactly shared sides and corners.
      boxes.add(PairBox(0, 1, 0, 1));
      boxes.add(PairBox(1, 2, 1, 2));
      boxes.add(PairBox(1, 2, 0, 1));
      expectSamePairs(boxes, std::string(l.what) + " " + std::to_string(n));
    }
}

// Boxes of loop edges come in long runs of rising and falling xlo, with
// level stretches where edges stand upright: the sweep's order is built
// from those runs.
TEST(BoxPairs, FindsEveryPairAlongLoops) {
  qrArrayClass<PairBox> boxes;
  auto addLoop = [&](const std::vector<std::pair<double, double>>& pts) {
    for (size_t k = 0; k < pts.size(); ++k) {
      const auto& p = pts[k];
      const auto& q = pts[(k + 1) % pts.size()];
      boxes.add(PairBox(std::min(p.first, q.first), std::max(p.first, q.first), std::min(p.second, q.second),
                        std::max(p.second, q.second)));
    }
  };
  for (int ring = 0; ring < 6; ++ring) {
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k < 40; ++k) {
      const double a = 2 * M_PI * k / 40;
      pts.push_back({10 * ring + 30 * std::cos(a), 5 * ring + 20 * std::sin(a)});
    }
    addLoop(pts);
  }
  // A comb: upright teeth (level xlo) between rising and falling steps.
  std::vector<std::pair<double, double>> comb;
  for (int k = 0; k < 20; ++k) {
    comb.push_back({4.0 * k, 0});
    comb.push_back({4.0 * k, 30});
    comb.push_back({4.0 * k + 2, 30});
    comb.push_back({4.0 * k + 2, 0});
  }
  comb.push_back({80, -10});
  comb.push_back({0, -10});
  addLoop(comb);
  expectSamePairs(boxes, "loops");
}

// Many edges from about one point: stars whose inner corners lie within a
// tenth of a unit of their centres, and fans of spikes that all go back to
// one point (edges of one xlo, in box order), side by side along x.
TEST(BoxPairs, FindsEveryPairAroundHubs) {
  qrArrayClass<PairBox> boxes;
  auto addEdge = [&](double px, double py, double qx, double qy) {
    boxes.add(PairBox(std::min(px, qx), std::max(px, qx), std::min(py, qy), std::max(py, qy)));
  };
  for (int hub = 0; hub < 12; ++hub) {
    const double cx = 20 * hub, cy = hub % 3;
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k < 48; ++k) {
      const double a = 2 * M_PI * k / 48;
      if (hub % 2 == 0) {
        const double r = k % 2 == 0 ? 0.05 : 3;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
      } else {
        pts.push_back({cx, cy});
        pts.push_back({cx + 3 * std::cos(a), cy + 3 * std::sin(a)});
        pts.push_back({cx + 3 * std::cos(a + 0.05), cy + 3 * std::sin(a + 0.05)});
      }
    }
    for (size_t k = 0; k < pts.size(); ++k) {
      const auto& q = pts[(k + 1) % pts.size()];
      addEdge(pts[k].first, pts[k].second, q.first, q.second);
    }
  }
  expectSamePairs(boxes, "hubs");
}

// Among enough boxes for a grid, hubs of edges from one point: their few
// pairs' common corners do not rise with x, and lie in one row of cells
// (small hubs) or across several (large ones). Handed back, they are met
// in the sweep's order either way, before the grid is laid out and after.
TEST(BoxPairs, FewPairsRoundOnePointMetInTheGridsOrder) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  qrArrayClass<PairBox> boxes;
  for (int k = 0; k < 5000; ++k) {
    const double x = 1000 * u(rng), y = 1000 * u(rng);
    boxes.add(PairBox(x, x + 6 * u(rng), y, y + 6 * u(rng)));
  }
  std::vector<std::vector<int>> hubs;
  for (int hub = 0; hub < 16; ++hub) {
    const double cx = 60 * hub + 5, cy = 37.3 * hub + 11, r = hub % 2 == 0 ? 0.05 : 8;
    std::vector<int> spokes;
    for (int k = 0; k < 12; ++k) {
      const double a = 2 * M_PI * (k + 0.3 * u(rng)) / 12, ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
      spokes.push_back(boxes.count);
      boxes.add(PairBox(std::min(cx, ex), std::max(cx, ex), std::min(cy, ey), std::max(cy, ey)));
    }
    hubs.push_back(spokes);
  }
  const BoxPairs pairs(boxes);
  const Order order = visited(pairs);
  for (size_t h = 0; h < hubs.size(); ++h) {
    qrArrayClass<bool> marked;
    marked.expandTo(boxes.count);
    for (int b = 0; b < boxes.count; ++b) marked.data[b] = false;
    for (int b : hubs[h]) marked.data[b] = true;
    Order filtered;
    for (const auto& p : order)
      if (marked.data[p.first] || marked.data[p.second]) filtered.push_back(p);
    const std::string what = "hub " + std::to_string(h);
    expectUnorderedPairs(boxes, marked, filtered, what);
    qrArrayClass<BoxPairs::MarkedPair> found;
    ASSERT_TRUE(pairs.findMarkedPairsUnordered(marked, found)) << what;
    EXPECT_EQ(visited(pairs, &marked, &found), filtered) << what << ", after a whole sweep";
  }
}

TEST(BoxPairs, NothingToPair) {
  qrArrayClass<PairBox> boxes;
  int visits = 0;
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; });
  boxes.add(PairBox::none());
  boxes.add(PairBox(0, 1, 0, 1));
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; });
  // Marked too: an empty box beside a lone one, and no usable box at all.
  qrArrayClass<bool> marked;
  marked.add(true);
  marked.add(true);
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; }, &marked);
  boxes.data[1] = PairBox(1, 0, 0, 1);
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; }, &marked);
  EXPECT_EQ(visits, 0);
}

// More boxes than one cell takes, whose bounds lie further apart than a
// double reaches: the grid would have no size.
TEST(BoxPairs, BoundsFurtherApartThanADoubleReaches) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0, 100);
  qrArrayClass<PairBox> boxes;
  boxes.add(PairBox(-1e308, 0, 10, 20));
  boxes.add(PairBox(0, 1e308, 30, 40));
  for (int k = 0; k < 4200; ++k) {
    const double x = u(rng), y = u(rng);
    boxes.add(PairBox(x, x + 1, y, y + 1));
  }
  expectSamePairs(boxes, "far apart");
}
