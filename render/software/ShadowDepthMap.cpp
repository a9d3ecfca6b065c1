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

// A depth buffer kept with the cells its map left anything but 0 in, in
// that map's rows of `width` cells.
struct KeptDepths {
  std::vector<double> cells;
  int width = 0;
  Bounds2 held;
};

KeptShelf<KeptDepths>& depthShelf() {
  static KeptShelf<KeptDepths> shelf(8);
  return shelf;
}

int paddedSide(int kernelSize) { return (kernelSize + kLanes - 1) / kLanes * kLanes; }

// Every cell of a map.
Bounds2 wholeMap(int width, int height) { return Bounds2(0, 0, width - 1, height - 1); }

// The cells, and after them room for the padded taps of the last row's
// last kernel, which read past it and hold 0; *held gets the cells that
// may hold anything else: those a kept buffer of the same shape names, a
// buffer of another shape every cell, a new one none.
std::vector<double> takeDepths(int width, int height, Bounds2* held) {
  const std::size_t cells = static_cast<std::size_t>(width) * height;
  KeptDepths kept;
  depthShelf().take(&kept);
  std::vector<double>& depths = kept.cells;
  const bool same = depths.size() == cells + kLanes - 1 && kept.width == width;
  *held = same ? kept.held : depths.empty() ? Bounds2() : wholeMap(width, height);
  depths.resize(cells + kLanes - 1);
  std::fill(depths.begin() + static_cast<std::ptrdiff_t>(cells), depths.end(), 0.0);
  return std::move(depths);
}

void giveDepths(std::vector<double>& depths, int width, const Bounds2& held) {
  if (depths.capacity() > 0 && depths.capacity() <= kLargestKept + kLanes)
    depthShelf().give(KeptDepths{std::move(depths), width, held});
}

// At most this many doubles of bounds and ranges a map: those of a map of
// 1024 cells a side at the default softness fit. A larger map's lookups
// tap its stored depths.
constexpr std::size_t kMostRangeValues = std::size_t{4} * 1024 * 1024;

// The depth ranges of maps gone, kept as their depths are, each with its
// room in bytes: a map takes one that holds its own without growing,
// where growing one of another's size moved and zeroed megabytes for every
// map of every frame.
KeptShelf<std::vector<double>>& rangeShelf() {
  static KeptShelf<std::vector<double>> shelf(8);
  return shelf;
}

// Side by side in a pair: the least depth and the negated greatest, so that
// one lesser-of finds both.
constexpr std::size_t kPair = 2;

// Into `out`, the lesser of each side of the pairs at `a` and `b` (any of
// them may be the same).
inline void leastOf(const double* a, const double* b, double* out) {
#if defined(__SSE2__)
  _mm_storeu_pd(out, _mm_min_pd(_mm_loadu_pd(a), _mm_loadu_pd(b)));
#else
  out[0] = std::min(a[0], b[0]);
  out[1] = std::min(a[1], b[1]);
#endif
}

// The same over rows of `pairs` pairs.
void leastOfRows(const double* a, const double* b, double* out, std::size_t pairs) {
  for (std::size_t i = 0; i < pairs * kPair; i += kPair) leastOf(a + i, b + i, out + i);
}

// Into out[i], the lesser-of over the `k` pairs from in[i], for each i of
// `count` windows (in holds count + k - 1 pairs), by the least of each
// run of k pairs from the front (prefix) and from the back (suffix): any
// window of k is the back of one run joined to the front of the next, at
// three lesser-ofs a pair whatever k is.
void leastOfWindows(const double* in, std::size_t count, std::size_t k, double* prefix, double* suffix, double* out) {
  const std::size_t n = count + k - 1;
  for (std::size_t b = 0; b < n; b += k) {
    const std::size_t e = std::min(n, b + k);
    std::copy(in + b * kPair, in + (b + 1) * kPair, prefix + b * kPair);
    for (std::size_t i = b + 1; i < e; ++i) leastOf(prefix + (i - 1) * kPair, in + i * kPair, prefix + i * kPair);
    std::copy(in + (e - 1) * kPair, in + e * kPair, suffix + (e - 1) * kPair);
    for (std::size_t i = e - 1; i > b; --i) leastOf(suffix + i * kPair, in + (i - 1) * kPair, suffix + (i - 1) * kPair);
  }
  for (std::size_t i = 0; i < count; ++i) leastOf(suffix + i * kPair, prefix + (i + k - 1) * kPair, out + i * kPair);
}

// What the lookups read: the stored depths, or each cell's bound (see
// ShadowDepthMap::buildDepthRanges), a depth beyond which the cell counts.
enum class eTapCells { stored, bounds };

#if defined(HALVOREN_WIDE_LANES)
// Adds to `sum` the weights of the four taps at `at` whose cells lie in
// front of `limit`.
template <eTapCells kCells>
HALVOREN_WIDE_TARGET __attribute__((always_inline)) inline void addQuad(__m256d& sum, const double* at, const double* w,
                                                                        const __m256d& limit) {
  const __m256d stored = _mm256_loadu_pd(at);
  __m256d occludes;
  if constexpr (kCells == eTapCells::bounds)
    occludes = _mm256_cmp_pd(stored, limit, _CMP_LT_OQ);
  else
    occludes =
        _mm256_and_pd(_mm256_cmp_pd(stored, _mm256_set1_pd(ShadowDepthMap::kNoSurface), _CMP_GT_OQ),
                      _mm256_cmp_pd(_mm256_add_pd(stored, _mm256_set1_pd(ShadowDepthMap::kBias)), limit, _CMP_LT_OQ));
  sum = _mm256_add_pd(sum, _mm256_and_pd(_mm256_loadu_pd(w), occludes));
}

// The weights of the taps in front of depth over `rows` kernel rows of
// `side` padded taps each (a multiple of kLanes), the first at `cells`,
// rows `stride` cells apart. Three running sums, so that no one sum waits
// on the last add of its row. A side known here (kSide, else 0) unrolls
// each row.
template <int kSide, eTapCells kCells = eTapCells::stored>
HALVOREN_WIDE_TARGET double wideShare(const double* cells, std::size_t stride, const double* weights, int rows,
                                      int givenSide, double depth) {
  const int side = kSide > 0 ? kSide : givenSide;
  const __m256d limit = _mm256_set1_pd(depth);
  __m256d first = _mm256_setzero_pd(), second = _mm256_setzero_pd(), third = _mm256_setzero_pd();
  for (int j = 0; j < rows; ++j, cells += stride, weights += side) {
    int i = 0;
    for (; i + 2 * kLanes <= side; i += 2 * kLanes) {
      addQuad<kCells>(first, cells + i, weights + i, limit);
      addQuad<kCells>(second, cells + i + kLanes, weights + i + kLanes, limit);
    }
    if (i < side) addQuad<kCells>(third, cells + i, weights + i, limit);
  }
  double lanes[4];
  _mm256_storeu_pd(lanes, _mm256_add_pd(_mm256_add_pd(first, second), third));
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}
#endif

#if defined(HALVOREN_WIDE_LANES)
// Processors with eight-lane registers and compare masks: a row of twelve
// padded taps is one compare and one masked add of eight lanes and the
// same of four. The sums are exact (see exactSums), so the lanes' order of
// adding gives the bits of any other.
#define HALVOREN_WIDEST_TARGET __attribute__((target("avx512f,avx512vl")))

bool widestLanes() {
  static const bool widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return widest;
}

// The mask of the eight taps from `at` whose cells lie in front of the
// limit (the taps' own test, as addQuad makes it); frontOf4 the same of
// four.
template <eTapCells kCells>
HALVOREN_WIDEST_TARGET __attribute__((always_inline)) inline __mmask8 frontOf8(const double* at, const __m512d& limit) {
  const __m512d stored = _mm512_loadu_pd(at);
  if constexpr (kCells == eTapCells::bounds) return _mm512_cmp_pd_mask(stored, limit, _CMP_LT_OQ);
  const __mmask8 surface = _mm512_cmp_pd_mask(stored, _mm512_set1_pd(ShadowDepthMap::kNoSurface), _CMP_GT_OQ);
  return _mm512_mask_cmp_pd_mask(surface, _mm512_add_pd(stored, _mm512_set1_pd(ShadowDepthMap::kBias)), limit,
                                 _CMP_LT_OQ);
}

template <eTapCells kCells>
HALVOREN_WIDEST_TARGET __attribute__((always_inline)) inline __mmask8 frontOf4(const double* at, const __m256d& limit) {
  const __m256d stored = _mm256_loadu_pd(at);
  if constexpr (kCells == eTapCells::bounds) return _mm256_cmp_pd_mask(stored, limit, _CMP_LT_OQ);
  const __mmask8 surface = _mm256_cmp_pd_mask(stored, _mm256_set1_pd(ShadowDepthMap::kNoSurface), _CMP_GT_OQ);
  return _mm256_mask_cmp_pd_mask(surface, _mm256_add_pd(stored, _mm256_set1_pd(ShadowDepthMap::kBias)), limit,
                                 _CMP_LT_OQ);
}

// The lanes of one kernel row of `side` padded taps whose cells lie in
// front of the limit, added to two running sums: eight lanes at a time, and
// the four left of a row padded to a multiple of four.
template <eTapCells kCells>
HALVOREN_WIDEST_TARGET __attribute__((always_inline)) inline void addRow(const double* cells, const double* weights,
                                                                         int side, const __m512d& limit,
                                                                         const __m256d& limit4, __m512d& eights,
                                                                         __m256d& fours) {
  int i = 0;
  for (; i + 2 * kLanes <= side; i += 2 * kLanes)
    eights = _mm512_mask_add_pd(eights, frontOf8<kCells>(cells + i, limit), eights, _mm512_loadu_pd(weights + i));
  if (i < side)
    fours = _mm256_mask_add_pd(fours, frontOf4<kCells>(cells + i, limit4), fours, _mm256_loadu_pd(weights + i));
}

// wideShare's sum on those lanes, rows in pairs on sums of their own so
// that no sum waits on the add of the row before. A side known here (kSide,
// else 0) unrolls each row.
template <int kSide, eTapCells kCells = eTapCells::stored>
HALVOREN_WIDEST_TARGET double widestShare(const double* cells, std::size_t stride, const double* weights, int rows,
                                          int givenSide, double depth) {
  const int side = kSide > 0 ? kSide : givenSide;
  const __m512d limit = _mm512_set1_pd(depth);
  const __m256d limit4 = _mm256_set1_pd(depth);
  __m512d eights = _mm512_setzero_pd(), oddEights = _mm512_setzero_pd();
  __m256d fours = _mm256_setzero_pd(), oddFours = _mm256_setzero_pd();
  int j = 0;
  for (; j + 1 < rows; j += 2, cells += 2 * stride, weights += 2 * side) {
    addRow<kCells>(cells, weights, side, limit, limit4, eights, fours);
    addRow<kCells>(cells + stride, weights + side, side, limit, limit4, oddEights, oddFours);
  }
  if (j < rows) addRow<kCells>(cells, weights, side, limit, limit4, eights, fours);
  // The sums' lanes in pairs.
  double lanes[8], odd[8], rest[4], oddRest[4];
  _mm512_storeu_pd(lanes, eights);
  _mm512_storeu_pd(odd, oddEights);
  _mm256_storeu_pd(rest, fours);
  _mm256_storeu_pd(oddRest, oddFours);
  double quad[4];
  for (int k = 0; k < 4; ++k) quad[k] = ((lanes[k] + lanes[k + 4]) + (odd[k] + odd[k + 4])) + (rest[k] + oddRest[k]);
  return (quad[0] + quad[1]) + (quad[2] + quad[3]);
}
#endif

// The same on the lanes every processor has. The sums are exact (see
// exactSums): taps two at a time on two running sums, without a branch per
// tap, give the bits that adding tap after tap gives. Each kernel row is
// padded with taps of weight 0, which add nothing wherever they read.
template <eTapCells kCells = eTapCells::stored>
double narrowShare(const double* cells, std::size_t stride, const double* weights, int rows, int side, double depth) {
  constexpr bool kBounds = kCells == eTapCells::bounds;
#if defined(__SSE2__)
  const __m128d noSurface = _mm_set1_pd(ShadowDepthMap::kNoSurface), bias = _mm_set1_pd(ShadowDepthMap::kBias),
                limit = _mm_set1_pd(depth);
  __m128d first = _mm_setzero_pd(), second = _mm_setzero_pd();
  // The weights of the two taps at `at` whose stored depths lie in front, else 0.
  const auto pair = [&](const double* at, const double* w) {
    const __m128d stored = _mm_loadu_pd(at);
    const __m128d occludes =
        kBounds ? _mm_cmplt_pd(stored, limit)
                : _mm_and_pd(_mm_cmpgt_pd(stored, noSurface), _mm_cmplt_pd(_mm_add_pd(stored, bias), limit));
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
      if (kBounds ? cells[i] < depth
                  : cells[i] > ShadowDepthMap::kNoSurface && cells[i] + ShadowDepthMap::kBias < depth)
        rest += weights[i];
  return rest;
#endif
}

// The lookup of `cells` for kernel rows of `side` padded taps on the
// widest of this processor's lanes that `lanes` allows.
template <eTapCells kCells>
ShadowDepthMap::ShareFunction shareFor(int side, ShadowDepthMap::Lanes lanes) {
#if defined(HALVOREN_WIDE_LANES)
  // The default softness, 6, pads its kernel rows to 12 taps.
  if (lanes == ShadowDepthMap::Lanes::widest && widestLanes())
    return side == 12 ? widestShare<12, kCells> : widestShare<0, kCells>;
  if (lanes != ShadowDepthMap::Lanes::narrow && wideLanes())
    return side == 12 ? wideShare<12, kCells> : wideShare<0, kCells>;
#endif
  (void)side;
  (void)lanes;
  return narrowShare<kCells>;
}

// The widest this processor has, or the narrow ones.
template <eTapCells kCells>
ShadowDepthMap::ShareFunction shareFor(int side, bool narrow) {
  return shareFor<kCells>(side, narrow ? ShadowDepthMap::Lanes::narrow : ShadowDepthMap::Lanes::widest);
}

}  // namespace

ShadowDepthMap::~ShadowDepthMap() {
  giveDepths(depths, mapWidth, heldKnown ? held : wholeMap(mapWidth, mapHeight));
  for (std::vector<double>* kept : {&bounds, &ranges})
    if (const std::size_t room = kept->capacity(); room > 0 && room <= kMostRangeValues)
      rangeShelf().give(std::move(*kept), room * sizeof(double));
}

ShadowDepthMap::ShadowDepthMap(bool ortho, const Matrix4& cameraWorld, int w, int h, int softness)
    : ShadowDepthMap(ortho, cameraWorld, w, h, softness, true) {}

ShadowDepthMap::ShadowDepthMap(bool ortho, const Matrix4& cameraWorld, int w, int h, int softness, Uncleared)
    : ShadowDepthMap(ortho, cameraWorld, w, h, softness, false) {}

ShadowDepthMap::ShadowDepthMap(bool ortho, const Matrix4& cameraWorld, int w, int h, int softness, bool cleared)
    : orthographic(ortho),
      mapWidth(std::clamp(w, 1, LightX::kMaxShadowMapRes)),
      mapHeight(std::clamp(h, 1, LightX::kMaxShadowMapRes)),
      matrix(inverse(cameraWorld)) {
  depths = takeDepths(mapWidth, mapHeight, &stale);
  if (cleared) {
    clearRows(0, mapHeight - 1);
    stale = Bounds2();
    heldKnown = true;
  }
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
  share = shareFor<eTapCells::stored>(side, false);
  boundShare = shareFor<eTapCells::bounds>(side, false);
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
  // Exact, so in the bits of any order of the taps.
  double all = 0.0;
  for (double weight : taps) all += weight;
  fullShadow = std::clamp(1.0 - all, 0.0, 1.0);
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
  if (!putDepth(x, y, depth)) return;
  if (depth > 0.0) validArea.expand(x, y);
  if (depth != 0.0) held.expand(x, y);
}

bool ShadowDepthMap::storeDepth(int x, int y, double depth) {
  if (!putDepth(x, y, depth)) return false;
  // Read, not written, while tiles fill a map made uncleared at once.
  if (heldKnown) heldKnown = false;
  return true;
}

bool ShadowDepthMap::putDepth(int x, int y, double depth) {
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return false;
  // Read, not written, while tiles fill a new map at once.
  if (ranged) ranged = false;
  depths[static_cast<std::size_t>(y) * mapWidth + x] = depth;
  return true;
}

void ShadowDepthMap::settleWritten(const Bounds2& cells) {
  // Whole cells on the map; a bound that is not a number reaches the
  // map's edge.
  held = cells.isNull() ? Bounds2()
                        : Bounds2(std::max(0.0, std::floor(cells.minX)), std::max(0.0, std::floor(cells.minY)),
                                  std::min(mapWidth - 1.0, std::ceil(cells.maxX)),
                                  std::min(mapHeight - 1.0, std::ceil(cells.maxY)));
  if (held.isNull()) held = Bounds2();
  heldKnown = true;
}

void ShadowDepthMap::addValidArea(const Bounds2& area) {
  ranged = false;
  if (area.isNull()) return;
  validArea.expand(area.minX, area.minY);
  validArea.expand(area.maxX, area.maxY);
}

void ShadowDepthMap::clearRows(int first, int last) {
  if (stale.isNull()) return;
  // The stale cells are whole numbers within the map.
  first = std::max(first, static_cast<int>(stale.minY));
  last = std::min(last, static_cast<int>(stale.maxY));
  if (first > last) return;
  // Read, not written, while several threads clear one map.
  if (ranged) ranged = false;
  const int x0 = static_cast<int>(stale.minX), x1 = static_cast<int>(stale.maxX);
  if (x0 == 0 && x1 == mapWidth - 1) {
    // Whole rows at once.
    std::fill(depths.begin() + static_cast<std::ptrdiff_t>(first) * mapWidth,
              depths.begin() + static_cast<std::ptrdiff_t>(last + 1) * mapWidth, 0.0);
    return;
  }
  for (int y = first; y <= last; ++y) {
    const auto row = depths.begin() + static_cast<std::ptrdiff_t>(y) * mapWidth;
    std::fill(row + x0, row + x1 + 1, 0.0);
  }
}

double ShadowDepthMap::getDepth(int x, int y) const {
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 0.0;
  return depths[static_cast<std::size_t>(y) * mapWidth + x];
}

void ShadowDepthMap::growValidArea(int cells) {
  ranged = false;
  if (validArea.isNull()) return;
  validArea.set(validArea.minX - cells, validArea.minY - cells, validArea.maxX + cells, validArea.maxY + cells);
}

void ShadowDepthMap::buildDepthRanges() {
  const int rows = startDepthRanges();
  if (rows == 0) return;
  // The scratch at the end of the ranges' buffer.
  passRangeRows(0, rows - 1, ranges.data() + ranges.size() - rangeScratch());
  endDepthRanges();
}

int ShadowDepthMap::startDepthRanges() {
  ranged = false;
  const int h = kernelSize / 2;
  if (!exactSums || validArea.isNull()) return 0;
  // The cells the lookups that sum their taps on the map may ask for.
  const double x0 = std::max<double>(h, std::ceil(validArea.minX)), y0 = std::max<double>(h, std::ceil(validArea.minY));
  const double x1 = std::min<double>(mapWidth - 1 - h, std::floor(validArea.maxX));
  const double y1 = std::min<double>(mapHeight - 1 - h, std::floor(validArea.maxY));
  if (x0 > x1 || y0 > y1) return 0;
  const int fromX = static_cast<int>(x0), fromY = static_cast<int>(y0);
  const int across = static_cast<int>(x1) - fromX + 1, down = static_cast<int>(y1) - fromY + 1;
  const std::size_t k = static_cast<std::size_t>(kernelSize), width = static_cast<std::size_t>(across);
  const std::size_t rowsIn = static_cast<std::size_t>(down) + k - 1, cellsIn = width + k - 1;
  const std::size_t row = width * kPair;
  // The padded taps of a row's last kernel read past it.
  const std::size_t stride = cellsIn + kLanes - 1;
  const std::size_t boundValues = stride * rowsIn, rangeValues = row * rowsIn + row * (k + 1) + cellsIn * kPair * 3;
  if (boundValues + rangeValues > kMostRangeValues) return 0;
  rangeX = fromX;
  rangeY = fromY;
  rangeWidth = across;
  rangeHeight = down;
  // Every value is written before any is read: what a kept one holds is
  // never seen.
  if (bounds.capacity() == 0) rangeShelf().takeFitting(&bounds, boundValues * sizeof(double));
  if (ranges.capacity() == 0) rangeShelf().takeFitting(&ranges, rangeValues * sizeof(double));
  boundStride = stride;
  boundSide = paddedSide(kernelSize);
  bounds.resize(boundValues);
  // Each map row's windows along the row, then (in place: a window's row is
  // read before its answer lands on it) each column's windows of those.
  ranges.resize(rangeValues);
  return static_cast<int>(rowsIn);
}

std::size_t ShadowDepthMap::rangeScratch() const {
  return (static_cast<std::size_t>(rangeWidth) + static_cast<std::size_t>(kernelSize) - 1) * kPair * 3;
}

void ShadowDepthMap::passRangeRows(int first, int last, double* scratch) {
  const int h = kernelSize / 2;
  const std::size_t k = static_cast<std::size_t>(kernelSize), width = static_cast<std::size_t>(rangeWidth);
  const std::size_t cellsIn = width + k - 1, row = width * kPair;
  double* const across = ranges.data();
  double* const cells = scratch;
  double* const rowPrefix = cells + cellsIn * kPair;
  double* const rowSuffix = rowPrefix + cellsIn * kPair;
  constexpr double kFar = std::numeric_limits<double>::infinity();
  for (std::size_t j = static_cast<std::size_t>(first); j <= static_cast<std::size_t>(last); ++j) {
    const double* stored = &depths[(static_cast<std::size_t>(rangeY - h) + j) * mapWidth + (rangeX - h)];
    double* bound = &bounds[j * boundStride];
    for (std::size_t i = 0; i < cellsIn; ++i) {
      // A cell counts in a lookup when it holds a surface and the point is
      // more than the bias behind it: when the point lies beyond the bound
      // worked out here by the taps' own expression. Rounding keeps the bound
      // monotone in the stored depth, so the least and the greatest bound
      // under a kernel decide it for all of its cells.
      bound[i] = stored[i] > kNoSurface ? stored[i] + kBias : kFar;
      cells[i * kPair] = bound[i];
      cells[i * kPair + 1] = -bound[i];
    }
    std::fill(bound + cellsIn, bound + boundStride, kFar);
    leastOfWindows(cells, width, k, rowPrefix, rowSuffix, across + j * row);
  }
}

void ShadowDepthMap::endDepthRanges() {
  const std::size_t k = static_cast<std::size_t>(kernelSize), width = static_cast<std::size_t>(rangeWidth);
  const std::size_t rowsIn = static_cast<std::size_t>(rangeHeight) + k - 1;
  const std::size_t row = width * kPair;
  double* const across = ranges.data();
  double* const suffix = across + row * rowsIn;
  double* const prefix = suffix + row * k;
  const auto rowAt = [across, row](std::size_t j) { return across + j * row; };
  for (std::size_t b = 0; b < static_cast<std::size_t>(rangeHeight); b += k) {
    std::copy(rowAt(b + k - 1), rowAt(b + k), suffix + (k - 1) * row);
    for (std::size_t r = k - 1; r > 0; --r)
      leastOfRows(suffix + r * row, rowAt(b + r - 1), suffix + (r - 1) * row, width);
    std::copy(suffix, suffix + row, rowAt(b));
    for (std::size_t r = 1; r < k && b + r < static_cast<std::size_t>(rangeHeight); ++r) {
      if (r == 1)
        std::copy(rowAt(b + k), rowAt(b + k + 1), prefix);
      else
        leastOfRows(prefix, rowAt(b + k + r - 1), prefix, width);
      leastOfRows(suffix + r * row, prefix, rowAt(b + r), width);
    }
  }
  ranged = true;
}

double ShadowDepthMap::occludingShare(int x, int y, double depth) const {
  const int h = kernelSize / 2;
  return share(&depths[static_cast<std::size_t>(y - h) * mapWidth + (x - h)], mapWidth, taps.data(), kernelSize,
               paddedSide(kernelSize), depth);
}

double ShadowDepthMap::shadowFactor(int x, int y, double depth) const {
  // The ranges lie inside the valid area, where the kernels lie on the map.
  const auto column = static_cast<std::size_t>(static_cast<unsigned>(x - rangeX));
  const auto line = static_cast<std::size_t>(static_cast<unsigned>(y - rangeY));
  if (!ranged || column >= static_cast<std::size_t>(rangeWidth) || line >= static_cast<std::size_t>(rangeHeight))
    return validArea.contains(x, y) ? tappedFactor(x, y, depth) : 1.0;
  const double* range = &ranges[(line * static_cast<std::size_t>(rangeWidth) + column) * kPair];
  // No tap can count, or every one does: the taps' own answers.
  if (!(range[0] < depth)) return 1.0;
  if (-range[1] < depth) return fullShadow;
  return std::clamp(
      1.0 - boundShare(&bounds[line * boundStride + column], boundStride, taps.data(), kernelSize, boundSide, depth),
      0.0, 1.0);
}

double ShadowDepthMap::tappedFactor(int x, int y, double depth) const {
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

void ShadowDepthMap::useLanes(Lanes lanes) {
  share = shareFor<eTapCells::stored>(paddedSide(kernelSize), lanes);
  boundShare = shareFor<eTapCells::bounds>(paddedSide(kernelSize), lanes);
}
