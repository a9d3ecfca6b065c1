#include "geometry/PackedVertex.h"

#include <cmath>
#include <cstdint>

namespace {

// A field times its weight in single precision, truncated toward zero; values
// beyond the 32-bit range saturate and NaN counts as 0, so that every vertex,
// however odd its numbers, has a bucket.
int32_t weighted(float field, float weight) {
  const float f = field * weight;
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

}  // namespace

int vertexHash(const PackedVertex& p) {
  const float fields[8] = {p.u, p.v, p.nx, p.ny, p.nz, p.x, p.y, p.z};
  const float weights[8] = {383, 421, 181, 211, 241, 331, 443, 293};
  uint32_t sum = 0;  // wraps around like the 32-bit sum it stands for
  for (int k = 0; k < 8; ++k) sum += static_cast<uint32_t>(weighted(fields[k], weights[k]));
  int bucket = static_cast<int32_t>(sum) % kVertexHashBuckets;
  if (bucket < 0) bucket += kVertexHashBuckets;
  return bucket;
}
