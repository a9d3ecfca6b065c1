// Change counters and time stamps: a holder keeps the value of its last
// build and rebuilds when it differs, so 0 stays free to mean "never built".
#pragma once

// Steps a counter by one; the value after the largest is 1, never 0.
inline void stepChangeCounter(unsigned& counter) {
  if (++counter == 0) counter = 1;
}
