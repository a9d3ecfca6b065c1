#include "render/software/ShadowDepthMap.h"

#include <algorithm>
#include <cmath>

#include "scene/LightX.h"

ShadowDepthMap::ShadowDepthMap(bool ortho, const Matrix4& cameraWorld, int w, int h, int softness)
    : orthographic(ortho),
      mapWidth(std::clamp(w, 1, LightX::kMaxShadowMapRes)),
      mapHeight(std::clamp(h, 1, LightX::kMaxShadowMapRes)),
      depths(static_cast<std::size_t>(mapWidth) * mapHeight, 0.0),
      matrix(inverse(cameraWorld)) {
  // Softness below 1 would give no kernel at all: it means a single tap.
  const int s = std::clamp(softness, 1, LightX::kMaxShadowSoftness);
  kernelSize = 2 * s - 1;
  kernel.resize(static_cast<std::size_t>(kernelSize) * kernelSize);
  const float step = kernelSize > 1 ? 1.0f / static_cast<float>(kernelSize / 2) : 0.0f;
  double sum = 0;
  for (int r = 0; r < kernelSize; ++r)
    for (int c = 0; c < kernelSize; ++c) {
      const double u = kernelSize > 1 ? c * step - 1.0 : 0.0, v = kernelSize > 1 ? r * step - 1.0 : 0.0;
      const float weight = static_cast<float>(std::pow(2.0, -2.0 * (u * u + v * v)));
      kernel[static_cast<std::size_t>(r) * kernelSize + c] = weight;
      sum += weight;
    }
  for (float& weight : kernel) weight = static_cast<float>(weight / sum);
}

void ShadowDepthMap::getBBox(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax) const {
  *xmin = bbox[0];
  *ymin = bbox[1];
  *zmin = bbox[2];
  *xmax = bbox[3];
  *ymax = bbox[4];
  *zmax = bbox[5];
}

void ShadowDepthMap::setBBox(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) {
  const double values[6] = {xmin, ymin, zmin, xmax, ymax, zmax};
  std::copy(values, values + 6, bbox);
}

void ShadowDepthMap::setDepth(int x, int y, double depth) {
  if (storeDepth(x, y, depth) && depth > 0.0) validArea.expand(x, y);
}

bool ShadowDepthMap::storeDepth(int x, int y, double depth) {
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return false;
  depths[static_cast<std::size_t>(y) * mapWidth + x] = depth;
  return true;
}

void ShadowDepthMap::addValidArea(const Bounds2& area) {
  if (area.isNull()) return;
  validArea.expand(area.minX, area.minY);
  validArea.expand(area.maxX, area.maxY);
}

double ShadowDepthMap::getDepth(int x, int y) const {
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 0.0;
  return depths[static_cast<std::size_t>(y) * mapWidth + x];
}

void ShadowDepthMap::growValidArea(int cells) {
  if (validArea.isNull()) return;
  validArea.set(validArea.minX - cells, validArea.minY - cells, validArea.maxX + cells, validArea.maxY + cells);
}

double ShadowDepthMap::shadowFactor(int x, int y, double depth) const {
  if (!validArea.contains(x, y)) return 1.0;
  const int h = kernelSize / 2;
  double sum = 0.0;
  if (x - h >= 0 && y - h >= 0 && x + h < mapWidth && y + h < mapHeight) {
    // The whole kernel lies on the map: the same sum, in the same order,
    // without a bounds check per tap.
    const float* weights = kernel.data();
    for (int j = -h; j <= h; ++j) {
      const double* row = &depths[static_cast<std::size_t>(y + j) * mapWidth + (x - h)];
      for (int i = 0; i < kernelSize; ++i, ++weights) {
        const double stored = row[i];
        if (stored > kNoSurface && stored + kBias < depth) sum += *weights;
      }
    }
    // Float weights may sum a hair past 1.
    return std::clamp(1.0 - sum, 0.0, 1.0);
  }
  const double outside = 1.0 / (static_cast<double>(kernelSize) * kernelSize);
  for (int j = -h; j <= h; ++j)
    for (int i = -h; i <= h; ++i) {
      const int tx = x + i, ty = y + j;
      if (tx < 0 || ty < 0 || tx >= mapWidth || ty >= mapHeight) {
        sum += outside;
        continue;
      }
      const double stored = depths[static_cast<std::size_t>(ty) * mapWidth + tx];
      if (stored <= kNoSurface) continue;
      if (stored + kBias < depth) sum += kernelWeight(j + h, i + h);  // every stored cell occludes fully
    }
  // Float weights may sum a hair past 1.
  return std::clamp(1.0 - sum, 0.0, 1.0);
}
