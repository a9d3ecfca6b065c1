#include "geometry/BoxPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using PairSet = std::set<std::pair<int, int>>;

PairSet bruteForce(const qrArrayClass<PairBox>& boxes) {
  PairSet pairs;
  for (int a = 0; a < boxes.count; ++a)
    for (int b = a + 1; b < boxes.count; ++b)
      if (!boxes.data[a].isEmpty() && !boxes.data[b].isEmpty() && boxes.data[a].meets(boxes.data[b]))
        pairs.insert({a, b});
  return pairs;
}

// Every meeting pair exactly once, whatever the layout: one cell or a grid;
// with marks, exactly those with a marked box, in the order of the unmarked
// sweep.
void expectSamePairs(const qrArrayClass<PairBox>& boxes, const std::string& what) {
  const BoxPairs pairs(boxes);
  std::vector<std::pair<int, int>> order;
  pairs.forEachPair([&](int a, int b) { order.push_back({a, b}); });
  const PairSet found(order.begin(), order.end());
  EXPECT_EQ(order.size(), found.size()) << what << ": a pair met twice";
  PairSet unordered;
  for (const auto& p : found) unordered.insert({std::min(p.first, p.second), std::max(p.first, p.second)});
  EXPECT_EQ(unordered, bruteForce(boxes)) << what;

  for (int every : {1, 3, 50}) {
    qrArrayClass<bool> marked;
    marked.expandTo(boxes.count);
    for (int b = 0; b < boxes.count; ++b) marked.data[b] = b % every == 1 % every;
    std::vector<std::pair<int, int>> markedOrder, filtered;
    pairs.forEachPair([&](int a, int b) { markedOrder.push_back({a, b}); }, &marked);
    for (const auto& p : order)
      if (marked.data[p.first] || marked.data[p.second]) filtered.push_back(p);
    EXPECT_EQ(markedOrder, filtered) << what << ", every " << every << " box marked";
  }
}

}  // namespace

TEST(BoxPairs, FindsEveryMeetingPairOnceInEveryLayout) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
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
      }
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

TEST(BoxPairs, NothingToPair) {
  qrArrayClass<PairBox> boxes;
  int visits = 0;
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; });
  boxes.add(PairBox::none());
  boxes.add(PairBox(0, 1, 0, 1));
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; });
  EXPECT_EQ(visits, 0);
}
