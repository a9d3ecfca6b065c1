// MaterialInterval: one piece of a bevel profile's outline curve, from
// parameter start to end (0 at the curve's start, 1 at its end, by arc
// length), drawn in one material slot of the extrusion style.
#pragma once

#include <ostream>

struct MaterialInterval {
  // Positions closer than this count as the same.
  static constexpr double kTolerance = 0.001;

  double start = 0.0;
  double end = 1.0;
  int mtlIdx = 0;

  MaterialInterval() = default;
  MaterialInterval(double s, double e, int slot) : start(s), end(e), mtlIdx(slot) {}

  // Same place within kTolerance at both ends; the slot is not compared.
  bool equivTest(const MaterialInterval& other) const;
};

inline void PrintTo(const MaterialInterval& m, std::ostream* os) {
  *os << "(" << m.start << ", " << m.end << ", slot " << m.mtlIdx << ")";
}
