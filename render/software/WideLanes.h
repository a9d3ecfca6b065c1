// Whether this processor has 256-bit lanes, asked once: the software
// renderer's hot loops that gain from them (the shadow lookups, the
// depths of a row's samples in scan conversion) are compiled for them as
// well and take them where they exist, giving the bits their narrow form
// gives.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define HALVOREN_WIDE_LANES 1
#define HALVOREN_WIDE_TARGET __attribute__((target("avx2")))

inline bool wideLanes() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#endif
