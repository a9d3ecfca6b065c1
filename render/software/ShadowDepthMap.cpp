#include "render/software/ShadowDepthMap.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

#include "render/software/KeptShelf.h"
#include "render/software/WideLanes.h"
#if defined(HALVOREN_WIDE_LANES)
#include <immintrin.h>
#endif
#include "scene/LightX.h"

namespace {

// The lanes a lookup compares at once: the taps of a kernel row are padded
// to a whole number of them with weights of 0.
constexpr int kLanes = 4;

// The depth buffers of maps gone, for the next frame's maps: enough for the
// maps of a few lights on renders at once. Maps larger than 2048 cells a
// side are not kept.
constexpr std::size_t kLargestKept = std::size_t{2048} * 2048;

KeptShelf<std::vector<double>>& depthShelf() {
  static KeptShelf<std::vector<double>> shelf(8);
  return shelf;
}

int paddedSide(int kernelSize) { return (kernelSize + kLanes - 1) / kLanes * kLanes; }

// The cells, and after them room for the padded taps of the last row's
// last kernel, which read past it.
std::vector<double> takeDepths(std::size_t cells) {
  std::vector<double> depths;
  depthShelf().take(&depths);
  depths.assign(cells + kLanes - 1, 0.0);
  return depths;
}

void giveDepths(std::vector<double>& depths) {
  if (depths.capacity() > 0 && depths.capacity() <= kLargestKept + kLanes) depthShelf().give(std::move(depths));
}

#if defined(HALVOREN_WIDE_LANES)
// Adds to `sum` the weights of the four taps at `at` whose stored depths
// lie in front of `limit`.
HALVOREN_WIDE_TARGET __attribute__((always_inline)) inline void addQuad(__m256d& sum, const double* at, const double* w,
                                                                        const __m256d& limit) {
  const __m256d stored = _mm256_loadu_pd(at);
  const __m256d occludes =
      _mm256_and_pd(_mm256_cmp_pd(stored, _mm256_set1_pd(ShadowDepthMap::kNoSurface), _CMP_GT_OQ),
                    _mm256_cmp_pd(_mm256_add_pd(stored, _mm256_set1_pd(ShadowDepthMap::kBias)), limit, _CMP_LT_OQ));
  sum = _mm256_add_pd(sum, _mm256_and_pd(_mm256_loadu_pd(w), occludes));
}

// The weights of the taps in front of depth over `rows` kernel rows of
// `side` padded taps each (a multiple of kLanes), the first at `cells`,
// rows `stride` cells apart. Three running sums, so that no one sum waits
// on the last add of its row. A side known here (kSide, else 0) unrolls
// each row.
template <int kSide>
HALVOREN_WIDE_TARGET double wideShare(const double* cells, std::size_t stride, const double* weights, int rows,
                                      int givenSide, double depth) {
  const int side = kSide > 0 ? kSide : givenSide;
  const __m256d limit = _mm256_set1_pd(depth);
  __m256d first = _mm256_setzero_pd(), second = _mm256_setzero_pd(), third = _mm256_setzero_pd();
  for (int j = 0; j < rows; ++j, cells += stride, weights += side) {
    int i = 0;
    for (; i + 2 * kLanes <= side; i += 2 * kLanes) {
      addQuad(first, cells + i, weights + i, limit);
      addQuad(second, cells + i + kLanes, weights + i + kLanes, limit);
    }
    if (i < side) addQuad(third, cells + i, weights + i, limit);
  }
  double lanes[4];
  _mm256_storeu_pd(lanes, _mm256_add_pd(_mm256_add_pd(first, second), third));
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}
#endif

// The same on the lanes every processor has. The sums are exact (see
// exactSums): taps two at a time on two running sums, without a branch per
// tap, give the bits that adding tap after tap gives. Each kernel row is
// padded with taps of weight 0, which add nothing wherever they read.
double narrowShare(const double* cells, std::size_t stride, const double* weights, int rows, int side, double depth) {
#if defined(__SSE2__)
  const __m128d noSurface = _mm_set1_pd(ShadowDepthMap::kNoSurface), bias = _mm_set1_pd(ShadowDepthMap::kBias),
                limit = _mm_set1_pd(depth);
  __m128d first = _mm_setzero_pd(), second = _mm_setzero_pd();
  // The weights of the two taps at `at` whose stored depths lie in front, else 0.
  const auto pair = [&](const double* at, const double* w) {
    const __m128d stored = _mm_loadu_pd(at);
    const __m128d occludes = _mm_and_pd(_mm_cmpgt_pd(stored, noSurface), _mm_cmplt_pd(_mm_add_pd(stored, bias), limit));
    return _mm_and_pd(_mm_loadu_pd(w), occludes);
  };
  for (int j = 0; j < rows; ++j, cells += stride, weights += side) {
    for (int i = 0; i < side; i += kLanes) {
      first = _mm_add_pd(first, pair(cells + i, weights + i));
      second = _mm_add_pd(second, pair(cells + i + 2, weights + i + 2));
    }
  }
  double both[2];
  _mm_storeu_pd(both, _mm_add_pd(first, second));
  return both[0] + both[1];
#else
  // The kernel is square: as many taps a row as rows.
  double rest = 0.0;
  for (int j = 0; j < rows; ++j, cells += stride, weights += side)
    for (int i = 0; i < rows; ++i)
      if (cells[i] > ShadowDepthMap::kNoSurface && cells[i] + ShadowDepthMap::kBias < depth) rest += weights[i];
  return rest;
#endif
}

// The lookup for kernel rows of `side` padded taps on this processor; the
// narrow one where `narrow` asks for it.
ShadowDepthMap::ShareFunction shareFor(int side, bool narrow) {
#if defined(HALVOREN_WIDE_LANES)
  // The default softness, 6, pads its kernel rows to 12 taps.
  if (!narrow && wideLanes()) return side == 12 ? wideShare<12> : wideShare<0>;
#endif
  (void)side;
  (void)narrow;
  return narrowShare;
}

}  // namespace

ShadowDepthMap::~ShadowDepthMap() { giveDepths(depths); }

ShadowDepthMap::ShadowDepthMap(bool ortho, const Matrix4& cameraWorld, int w, int h, int softness)
    : orthographic(ortho),
      mapWidth(std::clamp(w, 1, LightX::kMaxShadowMapRes)),
      mapHeight(std::clamp(h, 1, LightX::kMaxShadowMapRes)),
      depths(takeDepths(static_cast<std::size_t>(mapWidth) * mapHeight)),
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
  const int side = paddedSide(kernelSize);
  share = shareFor(side, false);
  taps.assign(static_cast<std::size_t>(side) * kernelSize, 0.0);
  for (int r = 0; r < kernelSize; ++r)
    for (int c = 0; c < kernelSize; ++c)
      taps[static_cast<std::size_t>(r) * side + c] = kernel[static_cast<std::size_t>(r) * kernelSize + c];
  // Each weight is a whole number of steps of the least one's last bit, and
  // no sum of them reaches 2: with that step no finer than 2^-52, no sum has
  // more than 53 significant bits. The least weight is at least 2^-4 over
  // the tap count, far above that at any softness.
  const float least = *std::min_element(kernel.begin(), kernel.end());
  exactSums = least > 0.0f && std::ilogb(least) - (std::numeric_limits<float>::digits - 1) >= -52;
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

double ShadowDepthMap::occludingShare(int x, int y, double depth) const {
  const int h = kernelSize / 2;
  return share(&depths[static_cast<std::size_t>(y - h) * mapWidth + (x - h)], mapWidth, taps.data(), kernelSize,
               paddedSide(kernelSize), depth);
}

double ShadowDepthMap::shadowFactor(int x, int y, double depth) const {
  if (!validArea.contains(x, y)) return 1.0;
  const int h = kernelSize / 2;
  double sum = 0.0;
  if (x - h >= 0 && y - h >= 0 && x + h < mapWidth && y + h < mapHeight) {
    if (exactSums) return std::clamp(1.0 - occludingShare(x, y, depth), 0.0, 1.0);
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

void ShadowDepthMap::useNarrowLanes() { share = shareFor(paddedSide(kernelSize), true); }
