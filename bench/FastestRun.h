// The fastest of three runs of a piece of work, in seconds: the benches'
// figure least disturbed by whatever else the machine does.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace benchtiming {

inline double fastestOfThree(const std::function<void()>& work) {
  double fastest = 1e300;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return fastest;
}

}  // namespace benchtiming
