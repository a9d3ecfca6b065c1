#include "geometry/SweepEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The winding question answered the slow way: every other record spanning
// the asker's middle, above or below its value there.
void countAround(const qrArrayClass<WindingRecord>& records, int e, bool skipCoincident, int* up, int* down) {
  const WindingRecord& er = records.data[e];
  const double m = 0.5 * (er.lo + er.hi), vm = er.valueAt(m);
  *up = *down = 0;
  for (int a = 0; a < records.count; ++a) {
    const WindingRecord& r = records.data[a];
    if (a == e || !(r.lo <= m && m < r.hi)) continue;
    const double v = r.valueAt(m);
    if (skipCoincident && std::fabs(v - vm) < 0.001 && std::fabs(r.slope - er.slope) < 0.001 &&
        std::fabs(r.intercept - er.intercept) < 0.001)
      continue;
    (v > vm ? *up : *down) += r.weight;
  }
}

}  // namespace

// However many records ask and however long the records are (the sweep
// picks its way by both), every asker gets exactly the slow count.
TEST(SweepWindings, EveryWayCountsTheRecordsSpanningTheMiddle) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 100);
  struct Setup {
    int records;
    double askShare;   // fraction of records that ask
    double longShare;  // fraction of records spanning most of the range
  };
  const Setup setups[] = {{150, 0.05, 0.1}, {150, 0.5, 0.0}, {150, 1.0, 0.05}, {150, 0.6, 0.9}, {3, 1.0, 0.0}};
  for (const Setup& setup : setups) {
    for (int round = 0; round < 20; ++round) {
      qrArrayClass<WindingRecord> records;
      qrArrayClass<bool> ask;
      for (int r = 0; r < setup.records; ++r) {
        double a = u(rng), b = a + 0.5 + 3 * u(rng) / 100;
        if (u(rng) < 100 * setup.longShare) a = u(rng) / 10, b = 90 + u(rng) / 10;
        const double va = u(rng), vb = u(rng);
        WindingRecord w;
        // Every tenth record repeats the one before it: a coincident edge.
        if (r % 10 == 9)
          w = records.data[r - 1];
        else
          ASSERT_TRUE(w.set(a, va, b, vb, static_cast<int>(rng() % 5) - 2, r));
        records.add(w);
        ask.add(u(rng) < 100 * setup.askShare);
      }
      for (bool skip : {false, true}) {
        qrArrayClass<int> above, below;
        sweepWindings(records, ask, skip, above, below);
        for (int r = 0; r < records.count; ++r) {
          if (!ask.data[r]) continue;
          int up, down;
          countAround(records, r, skip, &up, &down);
          EXPECT_EQ(above.data[r], up) << "record " << r;
          EXPECT_EQ(below.data[r], down) << "record " << r;
        }
      }
    }
  }
}
