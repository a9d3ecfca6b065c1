#include "geometry/BoxPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>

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

// Every meeting pair exactly once, whatever the layout: one cell or a grid.
void expectSamePairs(const qrArrayClass<PairBox>& boxes, const std::string& what) {
  PairSet found;
  int visits = 0;
  BoxPairs(boxes).forEachPair([&](int a, int b) {
    ++visits;
    found.insert({std::min(a, b), std::max(a, b)});
  });
  EXPECT_EQ(visits, static_cast<int>(found.size())) << what << ": a pair met twice";
  EXPECT_EQ(found, bruteForce(boxes)) << what;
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

TEST(BoxPairs, NothingToPair) {
  qrArrayClass<PairBox> boxes;
  int visits = 0;
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; });
  boxes.add(PairBox::none());
  boxes.add(PairBox(0, 1, 0, 1));
  BoxPairs(boxes).forEachPair([&](int, int) { ++visits; });
  EXPECT_EQ(visits, 0);
}
