#include "core/zRand.h"

#include <cstdint>

namespace {

const int32_t kBig = 1000000000;
const int32_t kSeed = 161803398;

// |v| of a 32-bit value with the wrap of the 32-bit processors the stored seeds were
// made on (the most negative value stays itself), without signed overflow.
uint32_t magnitude(int32_t v) { return v < 0 ? 0u - uint32_t(v) : uint32_t(v); }

}  // namespace

float zRand(long seed) {
  static bool started = false;
  static int32_t continuation = 0;  // the seed that a call with seed 0 takes

  int32_t s = int32_t(uint32_t(uint64_t(seed)));  // seeds are 32-bit values
  if (s == 0 && started) s = continuation;
  started = true;

  // mj = | |seed| + kSeed | mod kBig, the sum wrapping as on a 32-bit processor.
  int32_t sum = int32_t(magnitude(s) + uint32_t(kSeed));
  int32_t mj = int32_t(magnitude(sum) % uint32_t(kBig));

  int32_t table[56];
  table[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i <= 54; ++i) {
    int ii = (21 * i) % 55;
    table[ii] = mk;
    int32_t next = mj - mk;
    if (next < 0) next += kBig;
    mj = mk;
    mk = next;
  }
  for (int round = 0; round < 4; ++round) {
    for (int k = 1; k <= 55; ++k) {
      table[k] -= table[1 + (k + 30) % 55];
      if (table[k] < 0) table[k] += kBig;
    }
  }
  mj = table[1] - table[32];
  if (mj < 0) mj += kBig;

  double r = mj * 1e-9;
  continuation = int32_t(r * 1000000.0);
  return float(r);
}
