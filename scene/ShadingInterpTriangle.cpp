/*
 * Evaluates a triangle's interpolation record at the weights of one sample and writes the results
 * into a ShadingInfo. keepFlatNormal runs once, after the normal's base and edges are filled, and
 * stores a shared normal that getInfo then copies instead of interpolating. The wanted bits decide
 * which optional values getInfo works out, and readsCorners tests the same bits to tell a caller
 * whether the corner weights matter.
 */
#include "scene/ShadingInterpTriangle.h"

#include <algorithm>
#include <cmath>

#include "scene/ShadingInfo.h"

namespace {

Vector3 at(const Vector3& base, const Vector3& edge0, const Vector3& edge1, double a, double b) {
  return base + edge0 * a + edge1 * b;
}

}  // namespace

bool ShadingInterpTriangle::readsCorners() const {
  return (wanted & (ShadingInfo::kWantFootprint | ShadingInfo::kWantCorners)) != 0;
}

void ShadingInterpTriangle::getInfo(ShadingInfo& sample, double a, double b, const double* cornerA,
                                    const double* cornerB) const {
  sample.backFacing = backFacing ? 1 : 0;
  sample.position = at(posBase, posEdge0, posEdge1, a, b);
  // The weights must be finite because zero edges times an infinity or NaN give NaN, which the
  // stored normal would hide.
  if (flatNormal && std::isfinite(a) && std::isfinite(b)) {
    sample.normal = unitNormal;
    sample.normalOfUnit = unitNormal;
    sample.unitOfNormal = unitOfUnitNormal;
  } else {
    // Blending shortens normals: halfway between (1, 0, 0) and (0, 1, 0) lies (0.5, 0.5, 0), about
    // 0.71 long.
    sample.normal = unit(at(normBase, normEdge0, normEdge1, a, b));
  }
  if (wanted & ShadingInfo::kWantGradients) {
    sample.texCoord = at(uGradBase, uGradEdge0, uGradEdge1, a, b);
    sample.texCoord2 = at(vGradBase, vGradEdge0, vGradEdge1, a, b);
  }
  if (wanted & ShadingInfo::kWantFootprint) {
    // The box starts inside out so that the first corner sets both ends; u values 0.2, 0.5, 0.3
    // and 0.4 end as 0.2 to 0.5.
    Vector3 lo(1e20, 1e20, 0), hi(-1e20, -1e20, 0);
    for (int c = 0; c < 4; ++c) {
      const Vector3 uv = at(uvBase, uvEdge0, uvEdge1, cornerA[c], cornerB[c]);
      lo.x = std::min(lo.x, uv.x);
      lo.y = std::min(lo.y, uv.y);
      hi.x = std::max(hi.x, uv.x);
      hi.y = std::max(hi.y, uv.y);
    }
    sample.uvMin = lo;
    sample.uvMax = hi;
  }
  if (wanted & ShadingInfo::kWantCorners) {
    for (int c = 0; c < 4; ++c) {
      sample.cornerPositions[c] = at(posBase, posEdge0, posEdge1, cornerA[c], cornerB[c]);
      sample.cornerNormals[c] = unit(at(normBase, normEdge0, normEdge1, cornerA[c], cornerB[c]));
    }
  }
}

void ShadingInterpTriangle::keepFlatNormal() {
  // Edges of zeros times finite weights are zeros, which leave each of the
  // base's components as it is but a -0 (which +0 would turn to +0).
  const auto zero = [](const Vector3& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; };
  const auto kept = [](double c) { return std::isfinite(c) && !(c == 0.0 && std::signbit(c)); };
  flatNormal = zero(normEdge0) && zero(normEdge1) && kept(normBase.x) && kept(normBase.y) && kept(normBase.z);
  if (!flatNormal) return;
  unitNormal = unit(normBase);
  unitOfUnitNormal = unit(unitNormal);
}
