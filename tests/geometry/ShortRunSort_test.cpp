#include "geometry/ShortRunSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The value at k once the values are in order, to the bit.
double sortedAt(std::vector<double> v, int k) {
  std::sort(v.begin(), v.end());
  return v[k];
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Every place of value sets that a histogram of the bits splits unevenly:
// few values, many equal ones, zeros beside tiny ones, magnitudes far apart,
// values differing in their lowest bits only, and spread ones.
TEST(SmallestAt, MatchesTheSortedValueAtEveryPlace) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  struct Case {
    std::string what;
    std::vector<double> values;
  };
  std::vector<Case> cases;
  cases.push_back({"one value", {3.5}});
  cases.push_back({"a few", {2, 0, 7, 7, 1}});
  cases.push_back({"all equal", std::vector<double>(500, 0.25)});
  cases.push_back({"all zero", std::vector<double>(300, 0.0)});
  {
    std::vector<double> v;
    for (int k = 0; k < 1000; ++k) v.push_back(k % 3 == 0 ? 0.0 : (k % 3 == 1 ? 5e-324 : 1e-300));
    cases.push_back({"zeros and the smallest values", v});
  }
  {
    std::vector<double> v;
    for (int k = 0; k < 2000; ++k) v.push_back(std::ldexp(u(rng), static_cast<int>(u(rng) * 400) - 200));
    cases.push_back({"magnitudes far apart", v});
  }
  {
    std::vector<double> v;
    for (int k = 0; k < 1500; ++k) v.push_back(std::nextafter(1.0, 2.0 + (k % 5)) + (k % 7) * 2.220446049250313e-16);
    cases.push_back({"the lowest bits only", v});
  }
  {
    std::vector<double> v;
    for (int k = 0; k < 3000; ++k) v.push_back(k % 10 == 0 ? 1e6 : 3 * u(rng));
    cases.push_back({"spread, with a tenth far larger", v});
  }
  {
    std::vector<double> v;
    for (int k = 0; k < 700; ++k) v.push_back(k < 650 ? 1.0 : 2.0 + k);
    cases.push_back({"most equal", v});
  }
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.values.size());
    const int step = std::max(1, n / 97);
    for (int k = 0; k < n; k += (k + step < n || k == n - 1) ? step : n - 1 - k) {
      const std::vector<double> before = c.values;
      const double got = smallestAt(c.values.data(), n, k);
      EXPECT_TRUE(sameBits(got, sortedAt(c.values, k))) << c.what << ", place " << k << ": " << got;
      EXPECT_EQ(c.values, before) << c.what << ": the values were moved";
    }
  }
}
