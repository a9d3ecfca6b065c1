#include "render/software/Tile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/Diagnostics.h"
#include "geometry/GeometryInterface.h"
#include "materials/MaterialX.h"
#include "render/software/EdgeHash.h"
#include "render/software/RenderContext.h"
#include "render/software/SurfaceStyle.h"
#include "render/software/Visibility.h"
#include "render/software/WideLanes.h"
#include "scene/Object.h"

namespace {

// The samples of a row whose depths the wide lanes work out at once; rows
// are padded to a whole number of them.
constexpr int kLanes = 4;

// The depths of n samples of a row, the plane's value at the first given
// and stepped by `step` from sample to sample (one add after another, so
// that every sample's value is the same whoever works it out), and whether
// the rule keeps each. True when it keeps every one. `depths` and `kept`
// have room for n rounded up to whole lanes.
using RowDepthFunction = bool (*)(double value, double step, int n, const TileDepthRule& rule, double* depths,
                                  unsigned char* kept);

bool narrowRowDepths(double value, double step, int n, const TileDepthRule& rule, double* depths, unsigned char* kept) {
  bool every = true;
  for (int i = 0; i < n; ++i, value += step) {
    const double depth = rule.perspective ? 1.0 / value : value;
    const bool keep =
        !(rule.zeroTest && value == 0.0) && !(rule.clip && (depth < rule.nearDepth || depth > rule.farDepth));
    depths[i] = depth;
    kept[i] = keep;
    every &= keep;
  }
  return every;
}

#if defined(HALVOREN_WIDE_LANES)
// The same four samples at a time: a division and a compare are the same
// on every lane as on the narrow ones (no product is summed here, so no
// fused multiply-add can change a bit). The rule's lanes are made once, for
// every row of a triangle.
struct WideDepths {
  bool perspective;
  __m256d one, zero, zeroTest, nearDepth, farDepth;

  HALVOREN_WIDE_TARGET explicit WideDepths(const TileDepthRule& rule) : perspective(rule.perspective) {
    one = _mm256_set1_pd(1.0);
    zero = _mm256_setzero_pd();
    zeroTest = rule.zeroTest ? _mm256_castsi256_pd(_mm256_set1_epi64x(-1)) : zero;
    // No depth lies before -infinity or past +infinity, NaN included: an
    // open range drops what the rule without clipping drops.
    const double infinity = std::numeric_limits<double>::infinity();
    nearDepth = _mm256_set1_pd(rule.clip ? rule.nearDepth : -infinity);
    farDepth = _mm256_set1_pd(rule.clip ? rule.farDepth : infinity);
  }

  // As RowDepthFunction.
  HALVOREN_WIDE_TARGET __attribute__((always_inline)) bool row(double value, double step, int n, double* depths,
                                                               unsigned char* kept) const {
    // The bytes of kept for each mask of four lanes.
    static constexpr std::uint32_t kBytes[16] = {0x00000000, 0x00000001, 0x00000100, 0x00000101, 0x00010000, 0x00010001,
                                                 0x00010100, 0x00010101, 0x01000000, 0x01000001, 0x01000100, 0x01000101,
                                                 0x01010000, 0x01010001, 0x01010100, 0x01010101};
    // Four samples from i on, of which `valid` count: their drops.
    const auto block = [&](int i, int valid) HALVOREN_WIDE_TARGET {
      const double second = value + step, third = second + step, fourth = third + step;
      const __m256d values = _mm256_set_pd(fourth, third, second, value);
      value = fourth + step;
      const __m256d depth = perspective ? _mm256_div_pd(one, values) : values;
      const __m256d drop = _mm256_or_pd(
          _mm256_and_pd(zeroTest, _mm256_cmp_pd(values, zero, _CMP_EQ_OQ)),
          _mm256_or_pd(_mm256_cmp_pd(depth, nearDepth, _CMP_LT_OQ), _mm256_cmp_pd(depth, farDepth, _CMP_GT_OQ)));
      _mm256_storeu_pd(depths + i, depth);
      const int mask = _mm256_movemask_pd(drop);
      std::memcpy(kept + i, &kBytes[~mask & 15], sizeof(std::uint32_t));
      return mask & ((1 << valid) - 1);
    };
    int dropped = 0, i = 0;
    for (; i + kLanes <= n; i += kLanes) dropped |= block(i, kLanes);
    if (i < n) dropped |= block(i, n - i);
    return dropped == 0;
  }
};

HALVOREN_WIDE_TARGET bool wideRowDepths(double value, double step, int n, const TileDepthRule& rule, double* depths,
                                        unsigned char* kept) {
  return WideDepths(rule).row(value, step, n, depths, kept);
}

// The weights of a triangle's first and second vertex at the four corners
// of a pixel (see PixelCoverage), as planeAt gives them one corner after
// another: each lane makes the same products and sums in the same order.
HALVOREN_WIDE_TARGET void wideCornerWeights(const TileTriangle& tri, bool perspective, double x0, double y0, double x1,
                                            double y1, double* s, double* t) {
  const __m256d xs = _mm256_set_pd(x1, x1, x0, x0), ys = _mm256_set_pd(y0, y1, y1, y0);
  const auto plane = [&](const Vector3& c) HALVOREN_WIDE_TARGET {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c.x), xs), _mm256_mul_pd(_mm256_set1_pd(c.y), ys)),
                         _mm256_set1_pd(c.z));
  };
  __m256d ss = plane(tri.uCoefs), ts = plane(tri.vCoefs);
  if (perspective) {
    const __m256d w = plane(tri.depthCoefs);
    // Divided where w != 0 (NaN included).
    const __m256d divided = _mm256_cmp_pd(w, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    ss = _mm256_blendv_pd(ss, _mm256_div_pd(ss, w), divided);
    ts = _mm256_blendv_pd(ts, _mm256_div_pd(ts, w), divided);
  }
  _mm256_storeu_pd(s, ss);
  _mm256_storeu_pd(t, ts);
}
#endif

// The front fragments of a pixel's samples: how many samples hold one and
// the sums of their rows and columns (small whole numbers, exact as ints or
// doubles alike), the first one's id in row order, and whether each holds
// that one fragment alone, all of one triangle.
struct FrontSums {
  int id = 0, count = 0, sumRow = 0, sumColumn = 0;
  bool alone = true;
  // Whether every sample holds one fragment at most (of any triangles).
  bool single = true;
};

// `corner` is the head of the pixel's first sample, `stride` the heads of a
// tile row.
FrontSums narrowFrontSums(SubPixelCoverage* const* corner, std::size_t stride, int samples) {
  // Most pixels of a tile are empty: a look at the heads is enough.
  std::uintptr_t anyHead = 0;
  for (int r = 0; r < samples && anyHead == 0; ++r)
    for (int c = 0; c < samples; ++c) anyHead |= reinterpret_cast<std::uintptr_t>(corner[r * stride + c]);
  FrontSums out;
  if (anyHead == 0) return out;
  int otherIds = 0;
  std::uintptr_t anyBehind = 0;
  for (int r = 0; r < samples; ++r) {
    SubPixelCoverage* const* row = corner + r * stride;
    for (int c = 0; c < samples; ++c) {
      const SubPixelCoverage* head = row[c];
      if (!head) continue;
      if (out.count == 0) out.id = head->id;
      anyBehind |= reinterpret_cast<std::uintptr_t>(head->next);
      otherIds |= head->id ^ out.id;
      ++out.count;
      out.sumRow += r;
      out.sumColumn += c;
    }
  }
  out.single = anyBehind == 0;
  out.alone = out.single && otherIds == 0;
  return out;
}

#if defined(HALVOREN_WIDE_LANES)
// The same four heads of a row at a time: their links and ids fetched
// together, the counts and column sums of each set of four looked up. The
// samples per side known here (kSamples, else 0) unroll the rows. Without
// kLinks no list holds more than one fragment: the links are not fetched.
template <int kSamples, bool kLinks>
HALVOREN_WIDE_TARGET FrontSums wideFrontSums(SubPixelCoverage* const* corner, std::size_t stride, int givenSamples) {
  const int samples = kSamples > 0 ? kSamples : givenSamples;
  static constexpr int kCounts[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  static constexpr int kColumns[16] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6};
  const __m256i zero = _mm256_setzero_si256(), lane = _mm256_setr_epi64x(0, 1, 2, 3);
  const __m256i nextAt = _mm256_set1_epi64x(offsetof(SubPixelCoverage, next));
  const __m256i idAt = _mm256_set1_epi64x(offsetof(SubPixelCoverage, id));
  // The lanes of a row's first four samples, and of its fifth.
  const __m256i firstLanes = _mm256_cmpgt_epi64(_mm256_set1_epi64x(std::min(samples, kLanes)), lane);
  const __m256i fifthLane = _mm256_cmpgt_epi64(_mm256_set1_epi64x(samples - kLanes), lane);
  int firstId = 0, count = 0, sumRow = 0, sumColumn = 0;
  __m256i id = zero, differ = zero, behind = zero;
  for (int r = 0; r < samples; ++r) {
    SubPixelCoverage* const* row = corner + r * stride;
    for (int c = 0; c < samples; c += kLanes) {
      const __m256i inRow = c == 0 ? firstLanes : fifthLane;
      // A row of four is read whole.
      const __m256i heads = kSamples == kLanes
                                ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row))
                                : _mm256_maskload_epi64(reinterpret_cast<const long long*>(row + c), inRow);
      const __m256i held = _mm256_andnot_si256(_mm256_cmpeq_epi64(heads, zero), inRow);
      const int bits = _mm256_movemask_pd(_mm256_castsi256_pd(held));
      if (bits == 0) continue;
      if (count == 0) {
        firstId = row[c + std::countr_zero(static_cast<unsigned>(bits))]->id;
        id = _mm256_set1_epi64x(firstId);
      }
      if (kLinks)
        behind = _mm256_or_si256(behind, _mm256_mask_i64gather_epi64(zero, static_cast<const long long*>(nullptr),
                                                                     _mm256_add_epi64(heads, nextAt), held, 1));
      // The id is the low half of its word: the other half is shifted out.
      const __m256i ids = _mm256_mask_i64gather_epi64(zero, static_cast<const long long*>(nullptr),
                                                      _mm256_add_epi64(heads, idAt), held, 1);
      differ = _mm256_or_si256(differ, _mm256_and_si256(held, _mm256_slli_epi64(_mm256_xor_si256(ids, id), 32)));
      const int n = kCounts[bits];
      count += n;
      sumRow += r * n;
      sumColumn += kColumns[bits] + c * n;
    }
  }
  FrontSums out;
  out.id = firstId;
  out.count = count;
  out.sumRow = sumRow;
  out.sumColumn = sumColumn;
  out.single = _mm256_testz_si256(behind, behind);
  out.alone = out.single && _mm256_testz_si256(differ, differ);
  return out;
}
#endif

#if defined(HALVOREN_WIDE_LANES)
// The triangles of a pixel whose samples hold one fragment at most (see
// Tile::recordsOfFronts), for kSamples (3 or 4) a side: each row's ids
// fetched once, each triangle's samples then told by a compare per row,
// its counts and column sums looked up. Calls made(id, count, sumRow,
// sumColumn) for each, in the order of their first samples.
template <int kSamples, class Made>
HALVOREN_WIDE_TARGET void wideSurfaces(SubPixelCoverage* const* corner, std::size_t stride, Made&& made) {
  static_assert(kSamples <= kLanes);
  static constexpr int kCounts[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  static constexpr int kColumns[16] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6};
  const __m256i zero = _mm256_setzero_si256();
  const __m256i inRow = _mm256_cmpgt_epi64(_mm256_set1_epi64x(kSamples), _mm256_setr_epi64x(0, 1, 2, 3));
  const __m256i idAt = _mm256_set1_epi64x(offsetof(SubPixelCoverage, id));
  // Each row's ids in the high halves of its lanes (the low halves
  // cleared), and its samples not yet given to a triangle.
  __m256i ids[kSamples];
  int left[kSamples];
  for (int r = 0; r < kSamples; ++r) {
    SubPixelCoverage* const* row = corner + r * stride;
    const __m256i heads = kSamples == kLanes ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row))
                                             : _mm256_maskload_epi64(reinterpret_cast<const long long*>(row), inRow);
    const __m256i held = _mm256_andnot_si256(_mm256_cmpeq_epi64(heads, zero), inRow);
    left[r] = _mm256_movemask_pd(_mm256_castsi256_pd(held));
    ids[r] = _mm256_slli_epi64(_mm256_mask_i64gather_epi64(zero, static_cast<const long long*>(nullptr),
                                                           _mm256_add_epi64(heads, idAt), held, 1),
                               32);
  }
  for (int from = 0; from < kSamples;) {
    if (left[from] == 0) {
      ++from;
      continue;
    }
    const int id = corner[from * stride + std::countr_zero(static_cast<unsigned>(left[from]))]->id;
    const __m256i wanted =
        _mm256_set1_epi64x(static_cast<long long>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32));
    int count = 0, sumRow = 0, sumColumn = 0;
    for (int r = from; r < kSamples; ++r) {
      const int bits = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(ids[r], wanted))) & left[r];
      left[r] &= ~bits;
      const int n = kCounts[bits];
      count += n;
      sumRow += r * n;
      sumColumn += kColumns[bits];
    }
    made(id, count, sumRow, sumColumn);
  }
}
#endif

RowDepthFunction rowDepthsFor(bool narrow) {
#if defined(HALVOREN_WIDE_LANES)
  if (!narrow && wideLanes()) return wideRowDepths;
#endif
  (void)narrow;
  return narrowRowDepths;
}

}  // namespace

#if defined(HALVOREN_WIDE_LANES)
// The rows of a triangle without lines on the wide lanes: each row's ends
// cut to the window, the samples' depths and their insertion in one pass
// over the rows, the depth rule's lanes made once a triangle.
struct TileRows {
  // floorToInt with the processor's rounding: the same clamp (a NaN kept,
  // as std::clamp keeps it, and converted as the narrow one converts it).
  HALVOREN_WIDE_TARGET static int floorOf(double v) {
    const __m128d c = _mm_max_sd(_mm_set_sd(-1e9), _mm_min_sd(_mm_set_sd(1e9), _mm_set_sd(v)));
    return _mm_cvttsd_si32(_mm_floor_sd(c, c));
  }

  // Tile::scanConvert for a triangle without lines.
  HALVOREN_WIDE_TARGET static void convert(Tile& tile, int index) {
    const TileTriangle& tri = tile.scanned->data[index];
    // As sampleRowsOf.
    const int rowLow = std::max(tile.rowsFrom, floorOf(tri.yMin + 0.5));
    const int rowHigh = std::min(tile.rowsTo, floorOf(tri.yMax - 0.5));
    if (rowLow > rowHigh) return;
    Tile::Span* const spans = tile.rowSpans.data() - tile.rowsFrom;
    for (int y = rowLow; y <= rowHigh; ++y) spans[y] = Tile::Span{1e20, -1e20};
    for (int e = 0; e < 3; ++e) {
      Vector2 lo = tri.points[e], hi = tri.points[(e + 1) % 3];
      if (lo.y > hi.y) std::swap(lo, hi);
      if (lo.y == hi.y) continue;
      const double slope = (hi.x - lo.x) / (hi.y - lo.y);
      const double offset = lo.x - lo.y * slope;
      const int from = std::max(rowLow, floorOf(lo.y + 0.5));
      const int to = std::min(rowHigh, floorOf(hi.y - 0.5));
      for (int y = from; y <= to; ++y) {
        const double x = (y + 0.5) * slope + offset;
        Tile::Span& span = spans[y];
        span.low = std::min(span.low, x);
        span.high = std::max(span.high, x);
      }
    }
    SubPixelCoverage fragment;
    fragment.id = index;
    fragment.opaque = (tri.origins.flags & Origins::kOpaque) ? 1 : 0;
    fragment.fading = (tri.origins.flags & Origins::kFading) ? 1 : 0;
    fragment.objectIndex = tri.origins.objectIndex;
    insert(tile, tri, rowLow, rowHigh, fragment, tile.depthRule);
  }

  HALVOREN_WIDE_TARGET static void insert(Tile& tile, const TileTriangle& tri, int rowLow, int rowHigh,
                                          const SubPixelCoverage& fragment, const TileDepthRule& rule) {
    const WideDepths depthsOf(rule);
    // Read once: the fragments written below might alias the triangle.
    const Vector3 plane = tri.depthCoefs;
    const int x0 = tile.window.x0, x1 = tile.window.x1;
    // A row's first and last sample, floorToInt(low + 0.5) and
    // floorToInt(high - 0.5), held to the window's columns (and one past
    // them, so that a row beside the window stays empty): whole numbers
    // clamped before the floor or after give the same.
    const __m128d half = _mm_set_pd(-0.5, 0.5);
    const __m128d least = _mm_set_pd(x0 - 1, x0), most = _mm_set_pd(x1, x1 + 1);
    double* const depths = tile.rowDepths.data();
    unsigned char* const kept = tile.rowKept.data();
    const bool solid = fragment.opaque && !fragment.fading;
    // The rows' spans, touched columns and heads, walked row by row: the
    // tile's fields are read once, not again after every fragment written.
    const std::size_t width = static_cast<std::size_t>(x1 - x0) + 1;
    const std::size_t first = static_cast<std::size_t>(rowLow - tile.rowsFrom);
    const Tile::Span* span = tile.rowSpans.data() + first;
    Tile::Touched* touched = tile.touched.data() + first;
    SubPixelCoverage** heads = tile.lists.data() + first * width;
    // As Tile::touch: the rows' union of touched columns is worked out again.
    tile.spanCorner = Tile::kNoSpan;
    for (int y = rowLow; y <= rowHigh; ++y, ++span, ++touched, heads += width) {
      if (!(span->low <= span->high)) continue;
      const __m128d ends =
          _mm_floor_pd(_mm_min_pd(_mm_max_pd(_mm_add_pd(_mm_loadu_pd(&span->low), half), least), most));
      const __m128i whole = _mm_cvttpd_epi32(ends);
      const int from = _mm_cvtsi128_si32(whole), to = _mm_extract_epi32(whole, 1);
      if (from > to) continue;
      touched->low = std::min(touched->low, from - x0);
      touched->high = std::max(touched->high, to - x0);
      // Depth is a plane in sub-pixel space: stepped along the row.
      const int n = to - from + 1;
      const bool every = depthsOf.row(planeAt(plane, from + 0.5, y + 0.5), plane.x, n, depths, kept);
      SubPixelCoverage** row = heads + (from - x0);
      if (solid) {
        if (every)
          solidRow<false>(tile, row, n, depths, kept, fragment);
        else
          solidRow<true>(tile, row, n, depths, kept, fragment);
      } else {
        for (int i = 0; i < n; ++i)
          if (every || kept[i]) tile.insertSorted(row[i], depths[i], fragment);
      }
    }
  }

  // Tile::insertSorted for a fragment that hides what lies behind it
  // (opaque, not fading), made without reading its flags: a sample's first
  // fragment, one in front of its list's head (which it takes the place
  // of) and one behind a head that hides it; the rest as insertSorted makes
  // them.
  template <bool kSomeDropped>
  HALVOREN_WIDE_TARGET __attribute__((always_inline)) static void solidRow(Tile& tile, SubPixelCoverage** row, int n,
                                                                           const double* depths,
                                                                           const unsigned char* kept,
                                                                           const SubPixelCoverage& fragment) {
    // The fragment's id and flags, written whole.
    std::uint64_t tail;
    static_assert(offsetof(SubPixelCoverage, id) + sizeof tail == sizeof(SubPixelCoverage));
    std::memcpy(&tail, reinterpret_cast<const char*>(&fragment) + offsetof(SubPixelCoverage, id), sizeof tail);
    const auto fill = [tail](SubPixelCoverage* at, double depth) {
      at->depth = depth;
      at->next = nullptr;
      std::memcpy(reinterpret_cast<char*>(at) + offsetof(SubPixelCoverage, id), &tail, sizeof tail);
    };
    // The chunk's free fragments in registers: the tile's own are written
    // back only around the calls that take from the chunk themselves.
    SubPixelCoverage* free = tile.nextFree;
    SubPixelCoverage* end = tile.chunkEnd;
    for (int i = 0; i < n; ++i) {
      if (kSomeDropped && !kept[i]) continue;
      const double depth = depths[i];
      SubPixelCoverage* const head = row[i];
      if (!head) {
        if (free != end) {
          SubPixelCoverage* const slot = free++;
          fill(slot, depth);
          row[i] = slot;
        } else {
          tile.nextFree = free;
          row[i] = tile.newFragment(depth, fragment, nullptr);
          free = tile.nextFree;
          end = tile.chunkEnd;
        }
      } else if (depth < head->depth) {
        fill(head, depth);
      } else if (!(head->opaque && !head->fading)) {
        tile.nextFree = free;
        tile.insertSorted(row[i], depth, fragment);
        free = tile.nextFree;
        end = tile.chunkEnd;
      }
    }
    tile.nextFree = free;
  }
};
#endif

Tile::Tile(const TileSetup* s, const VWindow& w, int n)
    : memory(s->memory), setup(s), window(w), samples(std::clamp(n, 1, 5)), rowsFrom(w.y0), rowsTo(w.y1) {
  pixelWindow.x0 = window.x0 / samples;
  pixelWindow.x1 = window.x1 / samples;
  pixelWindow.y0 = window.y0 / samples;
  pixelWindow.y1 = window.y1 / samples;
  triangles.step = 10;
#if defined(HALVOREN_WIDE_LANES)
  wideRecords = wideLanes();
#endif
}

Tile::Tile(RowsOf rows) : Tile(rows.whole.setup, rows.whole.window, rows.whole.samples) {
  scanned = &rows.whole.triangles;
}

Tile::~Tile() {
  KeptTriangleLists::give(&triangles);
  if (!memory) return;
  memory->giveChunks(fragmentChunks);
  if (lists.empty()) return;
  emptyTouched();
  memory->giveLists(lists);
}

void Tile::emptyTouched() {
  // Only the samples the rows held touched hold heads.
  const std::size_t width = window.x1 - window.x0 + 1;
  for (std::size_t r = 0; r < touched.size(); ++r) {
    const Touched& t = touched[r];
    if (t.low <= t.high) std::fill(lists.begin() + r * width + t.low, lists.begin() + r * width + t.high + 1, nullptr);
  }
}

void Tile::clearLists() {
  const std::size_t width = window.x1 - window.x0 + 1, height = rowsTo - rowsFrom + 1;
  if (lists.empty()) {
    // A finished tile's table has every head empty.
    if (memory) lists = memory->takeLists();
    touched.clear();
  }
  emptyTouched();
  // Heads past the rows at hand stay empty and unread.
  if (lists.size() < width * height) lists.resize(width * height, nullptr);
  touched.assign(height, Touched{});
  spanCorner = kNoSpan;
  rowSpans.assign(height, Span{1e20, -1e20});
  readyDepthRule();
}

inline void Tile::touch(int x0, int x1, int y) {
  Touched& t = touched[y - rowsFrom];
  t.low = std::min(t.low, x0 - window.x0);
  t.high = std::max(t.high, x1 - window.x0);
  spanCorner = kNoSpan;
}

inline SubPixelCoverage*& Tile::listAt(int x, int y) {
  const int width = window.x1 - window.x0 + 1;
  return lists[static_cast<std::size_t>(y - rowsFrom) * width + (x - window.x0)];
}

const SubPixelCoverage* Tile::fragmentsAt(int x, int y) const {
  if (lists.empty() || x < window.x0 || x > window.x1 || y < rowsFrom || y > rowsTo) return nullptr;
  const int width = window.x1 - window.x0 + 1;
  return lists[static_cast<std::size_t>(y - rowsFrom) * width + (x - window.x0)];
}

inline SubPixelCoverage* Tile::newFragment(double depth, const SubPixelCoverage& f, SubPixelCoverage* next) {
  if (nextFree == chunkEnd) {
    // The chunks of an earlier band of rows first.
    if (chunksUsed == fragmentChunks.size())
      fragmentChunks.push_back(memory ? memory->takeChunk() : std::make_unique<SubPixelCoverage[]>(TileMemory::kChunk));
    nextFree = fragmentChunks[chunksUsed].get();
    chunkEnd = nextFree + TileMemory::kChunk;
    ++chunksUsed;
  }
  SubPixelCoverage* slot = nextFree++;
  *slot = f;
  slot->depth = depth;
  slot->next = next;
  return slot;
}

void Tile::renderTriangles(TileMemory* from) { renderPixelRows(from, pixelWindow.y0, pixelWindow.y1); }

void Tile::renderPixelRows(TileMemory* from, int first, int last, const SampleRows* triangleRows,
                           const unsigned char* triangleLines) {
  // Memory already taken goes back where it came from.
  if (from && fragmentChunks.empty() && lists.empty()) {
    memory = from;
    records = &from->records;
  }
  rowsFrom = std::clamp(first * samples, window.y0, window.y1);
  rowsTo = std::clamp(last * samples + samples - 1, rowsFrom, window.y1);
  // The fragments of the rows before are done with.
  chunksUsed = 0;
  linked = false;
  nextFree = chunkEnd = nullptr;
  clearLists();
  // Materials are looked up afresh for every band.
  stateObject = nullptr;
  // The flags answer for the set-up's context alone.
  const bool lineless = triangleLines && setup->context;
  // As scanConvert chooses, the lanes asked once for the rows: the lists
  // are ready.
#if defined(HALVOREN_WIDE_LANES)
  const bool wide = !narrowLanes && wideLanes();
#endif
  const auto convert = [&](int t) {
#if defined(HALVOREN_WIDE_LANES)
    if (wide && !wireframe && !hiddenLine) {
      TileRows::convert(*this, t);
      return;
    }
#endif
    scanConvert(t);
  };
  for (int t = 0; t < scanned->count; ++t) {
    // A triangle that covers no row here leaves no fragment and no state
    // that another triangle reads: the lines of a polygon are the same
    // whichever of its triangles makes them.
    const SampleRows covered = triangleRows ? triangleRows[t] : sampleRowsOf(scanned->data[t]);
    if (std::max(rowsFrom, covered.low) > std::min(rowsTo, covered.high)) continue;
    if (lineless && !triangleLines[t]) {
      // Its scan conversion reads no other line state, nor changes any
      // that a later triangle's lines read.
      wireframe = hiddenLine = false;
      convert(t);
      continue;
    }
    const Origins& origins = scanned->data[t].origins;
    setLineMaterial(origins);
    if ((wireframe || hiddenLine) && (origins.element != lineElement || origins.object != lineObject))
      makeLines(origins);
    convert(t);
  }
}

bool Tile::drawsLines(const RenderMaterial* own) {
  const int style = own && own->material ? own->material->getStyle() : kStyleStandard;
  return style == kStyleWireframe || style == kStyleHiddenLine;
}

void Tile::setLineMaterial(const Origins& origins) {
  // Neighbouring triangles mostly come from one element: the rest of the
  // state is as that element's material left it.
  if (origins.object && origins.object == stateObject && origins.objectIndex == stateIndex &&
      origins.element == stateElement) {
    wireframe = stateWireframe;
    hiddenLine = stateHiddenLine;
    return;
  }
  bool withFill = false;
  if (setup->context) {
    const RenderMaterial* own = setup->context->ownMaterial(origins);
    lineMaterial = own ? own->material : nullptr;
    withFill = own && own->fill;
  } else {
    lineMaterial =
        origins.object ? dynamic_cast<MaterialX*>(origins.object->getElementMtl(origins.element, true)) : nullptr;
    withFill = lineMaterial && lineMaterial->getStyle() == kStyleHiddenLine && lineMaterial->getFillMaterial();
  }
  const int style = lineMaterial ? lineMaterial->getStyle() : kStyleStandard;
  wireframe = style == kStyleWireframe;
  hiddenLine = style == kStyleHiddenLine;
  hiddenFill = hiddenLine && withFill;
  lineHalfWidth = lineMaterial ? samples * 0.5 * lineMaterial->getLineWidth() : 0.0;
  stateObject = origins.object;
  stateIndex = origins.objectIndex;
  stateElement = origins.element;
  stateWireframe = wireframe;
  stateHiddenLine = hiddenLine;
}

void Tile::makeLines(const Origins& origins) {
  Object* object = origins.object;
  if (object != lineObject) {
    lineMesh = nullptr;
    if (setup->visibility) {
      // As the set-up placed it: tiles on other threads read the same object.
      const Visibility::Placement placement = setup->visibility->placementOf(object);
      lineMesh = placement.mesh;
      lineToCamera = placement.toCamera;
    }
  }
  lineObject = object;
  lineElement = origins.element;
  lineStencil.clear();
  if (!lineMesh || origins.element < 0 || origins.element >= lineMesh->elementCount()) return;
  int type = 0, property = 0, n = 0, nt = 0, nn = 0, group = -1;
  int *v = nullptr, *t = nullptr, *normals = nullptr;
  lineMesh->getElement2(origins.element, &type, &property, &n, &v, &nt, &t, &nn, &normals, &group);
  const int vertexCount = lineMesh->vertexCount();
  if (!v || n < 1) return;
  for (int k = 0; k < n; ++k)
    if (v[k] < 0 || v[k] >= vertexCount) return;
  const auto project = [&](int i) {
    return setup->visibility->subPixelCoordinate(lineToCamera * lineMesh->getVertex(i));
  };
  // Edges on the silhouette are pushed outwards by the half-width, so that
  // the outline reads thicker than the edges inside it.
  const EdgeHash* silhouette =
      lineMaterial->getThickenSilhouette() ? dynamic_cast<const EdgeHash*>(object->getEdgeHash()) : nullptr;
  const auto makeLine = [&](int i, int j, EdgeLine* line) {
    const Vector3 a = project(i), b = project(j);
    if (a.x == b.x && a.y == b.y && a.z == b.z) return false;
    *line = EdgeLine(a, b, lineHalfWidth);
    if (silhouette && silhouette->contains(i, j)) line->origin = line->origin + line->normal * lineHalfWidth;
    return true;
  };
  EdgeLine line;
  if (group < 0) {
    for (int k = 0; k < n; ++k)
      if (makeLine(v[k == 0 ? n - 1 : k - 1], v[k], &line)) lineStencil.push_back(line);
    return;
  }
  if (group >= object->wireGroupCount()) return;
  std::vector<Vector2> corners(n);
  for (int k = 0; k < n; ++k) {
    const Vector3 p = project(v[k]);
    corners[k] = Vector2(p.x, p.y);
  }
  const qrArrayClass<WireEdge>& edges = object->getWireGroup(group).edges;
  for (int e = 0; e < edges.count; ++e) {
    const WireEdge& edge = edges.data[e];
    if (edge.from < 0 || edge.to < 0 || edge.from >= vertexCount || edge.to >= vertexCount) continue;
    if (makeLine(edge.from, edge.to, &line) && !line.excludes(n, corners.data())) lineStencil.push_back(line);
  }
}

bool Tile::insideLines(double x, double y) const {
  for (const EdgeLine& line : lineStencil)
    if (line.contains(x, y)) return true;
  return false;
}

void Tile::readyDepthRule() {
  const bool perspective = setup->perspective;
  // Read once: the fragments written after might alias the set-up.
  const bool clip = setup->farDistance > 0.0;
  const double nearDepth = setup->nearDistance, farDepth = setup->farDistance;
  // A sample where the plane's value is 0 has no depth; within a finite
  // depth range its reciprocal (an infinity) leaves it out anyway.
  const bool zeroTest = perspective && !(clip && std::isfinite(nearDepth) && std::isfinite(farDepth));
  // Room for a window's row and a few lanes past it.
  const std::size_t room = static_cast<std::size_t>(window.x1 - window.x0 + 1) + kLanes;
  if (rowDepths.size() < room) {
    rowDepths.resize(room);
    rowKept.resize(room);
  }
  depthRule = TileDepthRule{perspective, zeroTest, clip, nearDepth, farDepth};
}

void Tile::scanConvert(int index) {
  if (lists.empty()) clearLists();
#if defined(HALVOREN_WIDE_LANES)
  if (!narrowLanes && !wireframe && !hiddenLine && wideLanes()) {
    TileRows::convert(*this, index);
    return;
  }
#endif
  const TileTriangle& tri = scanned->data[index];
  // A sample row or column is covered when its centre lies above the lower
  // end and not above the upper one, so that neighbours sharing an edge
  // never both cover a sample.
  const SampleRows covered = sampleRowsOf(tri);
  const int rowLow = std::max(rowsFrom, covered.low);
  const int rowHigh = std::min(rowsTo, covered.high);
  if (rowLow > rowHigh) return;
  for (int y = rowLow; y <= rowHigh; ++y) rowSpans[y - rowsFrom] = Span{1e20, -1e20};
  for (int e = 0; e < 3; ++e) {
    Vector2 lo = tri.points[e], hi = tri.points[(e + 1) % 3];
    if (lo.y > hi.y) std::swap(lo, hi);
    if (lo.y == hi.y) continue;
    const double slope = (hi.x - lo.x) / (hi.y - lo.y);
    const double offset = lo.x - lo.y * slope;
    const int from = std::max(rowLow, floorToInt(lo.y + 0.5));
    const int to = std::min(rowHigh, floorToInt(hi.y - 0.5));
    for (int y = from; y <= to; ++y) {
      const double x = (y + 0.5) * slope + offset;
      Span& span = rowSpans[y - rowsFrom];
      span.low = std::min(span.low, x);
      span.high = std::max(span.high, x);
    }
  }
  SubPixelCoverage fragment;
  fragment.id = index;
  fragment.opaque = (tri.origins.flags & Origins::kOpaque) ? 1 : 0;
  fragment.fading = (tri.origins.flags & Origins::kFading) ? 1 : 0;
  fragment.objectIndex = tri.origins.objectIndex;
  // Line materials keep the samples under their lines; a hidden-line
  // material fills the rest of its polygon with an opaque surface that
  // hides what lies behind: its fill material's, or one that shades as
  // nothing.
  SubPixelCoverage fillFragment;
  fillFragment.id = hiddenFill ? SubPixelCoverage::kFillBase - index : SubPixelCoverage::kHiddenInterior;
  fillFragment.opaque = 1;
  fillFragment.fading = 0;
  fillFragment.objectIndex = tri.origins.objectIndex;
  const bool useLines = wireframe || hiddenLine;
  const bool fillRest = hiddenLine;
  const TileDepthRule rule = depthRule;
  const RowDepthFunction depthsOfRow = rowDepthsFor(narrowLanes);
  for (int y = rowLow; y <= rowHigh; ++y) {
    const Span& span = rowSpans[y - rowsFrom];
    if (!(span.low <= span.high)) continue;
    const int from = std::max(window.x0, floorToInt(span.low + 0.5));
    const int to = std::min(window.x1, floorToInt(span.high - 0.5));
    if (from > to) continue;
    touch(from, to, y);
    // Depth is a plane in sub-pixel space: stepped along the row.
    const int n = to - from + 1;
    const bool every = depthsOfRow(planeAt(tri.depthCoefs, from + 0.5, y + 0.5), tri.depthCoefs.x, n, rule,
                                   rowDepths.data(), rowKept.data());
    SubPixelCoverage** row = &listAt(from, y);
    if (!useLines) {
      if (every)
        insertRow<false>(row, n, fragment);
      else
        insertRow<true>(row, n, fragment);
      continue;
    }
    for (int i = 0; i < n; ++i) {
      if (!rowKept[i]) continue;
      const int x = from + i;
      if (insideLines(x + 0.5, y + 0.5)) {
        insertSorted(row[i], rowDepths[i], fragment);
      } else if (fillRest) {
        insertSorted(row[i], rowDepths[i], fillFragment);
      }
    }
  }
}

template <bool kSomeDropped>
void Tile::insertRow(SubPixelCoverage** row, int n, const SubPixelCoverage& fragment) {
  const double* depths = rowDepths.data();
  const unsigned char* kept = rowKept.data();
  for (int i = 0; i < n; ++i)
    if (!kSomeDropped || kept[i]) insertSorted(row[i], depths[i], fragment);
}

void Tile::keepNearestOfObject(SubPixelCoverage* head, int objectIndex) {
  bool seen = false;
  for (SubPixelCoverage* prev = nullptr; head; head = head->next) {
    if (head->objectIndex != objectIndex) {
      prev = head;
      continue;
    }
    if (!seen) {
      seen = true;
      prev = head;
      continue;
    }
    prev->next = head->next;  // the head of a list is never unlinked: it is the first of its object
  }
}

void Tile::insertCoverage(int x, int y, const SubPixelCoverage& f) {
  touch(x, x, y);
  insertInto(listAt(x, y), f);
}

void Tile::insertInto(SubPixelCoverage*& head, const SubPixelCoverage& f) {
  if (setup->farDistance > 0.0 && (f.depth < setup->nearDistance || f.depth > setup->farDistance)) return;
  insertSorted(head, f.depth, f);
}

inline void Tile::insertSorted(SubPixelCoverage*& head, double depth, const SubPixelCoverage& f) {
  if (!head) {
    head = newFragment(depth, f, nullptr);
    return;
  }
  if (depth < head->depth) {
    if (f.opaque && !f.fading) {
      // In front of everything and hiding it: the head is reused.
      *head = f;
      head->depth = depth;
      head->next = nullptr;
      return;
    }
    linked = true;
    head = newFragment(depth, f, head);
    if (f.opaque) keepNearestOfObject(head, f.objectIndex);
    return;
  }
  if (head->opaque && !head->fading && !f.fading) return;
  // Whatever follows links a fragment behind the head, or finds one there.
  linked = true;
  SubPixelCoverage* prev = head;
  SubPixelCoverage* stop = head->next;
  for (; stop; prev = stop, stop = stop->next) {
    if (stop->depth > depth) break;
    if (stop->opaque && !f.fading) return;
  }
  if (!stop) {
    prev->next = newFragment(depth, f, nullptr);
    if (f.fading) keepNearestOfObject(head, f.objectIndex);
    return;
  }
  if (!f.opaque) {
    prev->next = newFragment(depth, f, stop);
  } else if (f.fading) {
    prev->next = newFragment(depth, f, stop);
    keepNearestOfObject(head, f.objectIndex);
  } else {
    *stop = f;
    stop->depth = depth;
    stop->next = nullptr;
  }
}

inline const Tile::Touched& Tile::touchedOf(int cornerY) {
  if (cornerY != spanCorner) {
    touchedSpan = Touched{};
    for (int r = 0; r < samples; ++r) {
      const Touched& t = touched[cornerY + r - rowsFrom];
      touchedSpan.low = std::min(touchedSpan.low, t.low);
      touchedSpan.high = std::max(touchedSpan.high, t.high);
    }
    spanCorner = cornerY;
  }
  return touchedSpan;
}

Tile::Columns Tile::coveredPixels(int py) {
  const int cornerY = py * samples;
  if (lists.empty() || cornerY < rowsFrom || cornerY + samples - 1 > rowsTo) return {0, -1};
  const Touched& span = touchedOf(cornerY);
  if (span.low > span.high) return {0, -1};
  // The pixels whose samples reach the touched columns: getPixelCoverage
  // passes over every other one.
  const auto pixelOf = [&](int column) {
    const int x = window.x0 + column;
    return x >= 0 ? x / samples : -((samples - 1 - x) / samples);
  };
  return {pixelOf(span.low), pixelOf(span.high)};
}

inline void Tile::setWeights(PixelCoverage* r, double cx, double cy, int cornerX, int cornerY) const {
  int k = r->id;
  if (k < 0 && k != SubPixelCoverage::kHiddenInterior) k = SubPixelCoverage::kFillBase - k;
  if (k == SubPixelCoverage::kHiddenInterior || k < 0 || k >= scanned->count) [[unlikely]] {
    // Weights not made are 0, as a fresh record's.
    r->s = r->t = 0.0;
    for (int c = 0; c < 4; ++c) r->sCorners[c] = r->tCorners[c] = 0.0;
    return;
  }
  const TileTriangle& tri = scanned->data[k];
  double s = planeAt(tri.uCoefs, cx, cy), t = planeAt(tri.vCoefs, cx, cy);
  if (setup->perspective) {
    const double w = planeAt(tri.depthCoefs, cx, cy);
    if (w != 0.0) {
      s /= w;
      t /= w;
    }
  }
  r->s = s;
  r->t = t;
  if (cornersWanted && !cornersWanted[k]) {
    for (int c = 0; c < 4; ++c) r->sCorners[c] = r->tCorners[c] = 0.0;
    return;
  }
  setCornerWeights(r, tri, cornerX, cornerY);
}

void Tile::setCornerWeights(PixelCoverage* r, const TileTriangle& tri, int cornerX, int cornerY) const {
  const double x0 = cornerX, y0 = cornerY, x1 = cornerX + samples, y1 = cornerY + samples;
#if defined(HALVOREN_WIDE_LANES)
  if (wideRecords) {
    wideCornerWeights(tri, setup->perspective, x0, y0, x1, y1, r->sCorners, r->tCorners);
    return;
  }
#endif
  const double xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
  for (int c = 0; c < 4; ++c) {
    double s = planeAt(tri.uCoefs, xs[c], ys[c]), t = planeAt(tri.vCoefs, xs[c], ys[c]);
    if (setup->perspective) {
      const double w = planeAt(tri.depthCoefs, xs[c], ys[c]);
      if (w != 0.0) {
        s /= w;
        t /= w;
      }
    }
    r->sCorners[c] = s;
    r->tCorners[c] = t;
  }
}

PixelCoverage* Tile::getPixelCoverage(int px, int py) {
  if (lists.empty()) return nullptr;
  const int cornerX = px * samples, cornerY = py * samples;
  if (cornerX < window.x0 || cornerX + samples - 1 > window.x1 || cornerY < rowsFrom || cornerY + samples - 1 > rowsTo)
    return nullptr;
  // Most pixels of a tile are empty, and most of those lie outside the
  // columns their sample rows touched, where every head is empty.
  const Touched& span = touchedOf(cornerY);
  const int left = cornerX - window.x0;
  if (left > span.high || left + samples - 1 < span.low) return nullptr;
  SubPixelCoverage* const* corner = &listAt(cornerX, cornerY);
  const std::size_t stride = window.x1 - window.x0 + 1;
  FrontSums sums;
#if defined(HALVOREN_WIDE_LANES)
  if (wideRecords)
    // The sizes the title renders at: 3 and 4 samples a side.
    sums = !linked        ? (samples == 4   ? wideFrontSums<4, false>(corner, stride, samples)
                             : samples == 3 ? wideFrontSums<3, false>(corner, stride, samples)
                                            : wideFrontSums<0, false>(corner, stride, samples))
           : samples == 4 ? wideFrontSums<4, true>(corner, stride, samples)
           : samples == 3 ? wideFrontSums<3, true>(corner, stride, samples)
                          : wideFrontSums<0, true>(corner, stride, samples);
  else
#endif
    sums = narrowFrontSums(corner, stride, samples);
  // Most pixels with a fragment are one surface alone: every covered sample
  // holds one fragment, all of one triangle. Their one record is made here
  // from the sums the general walk would make, in its order.
  const int count = sums.count;
  if (count == 0) return nullptr;
  records->rewind();
  // Pixels on the edges between surfaces (two triangles of a face, a face
  // and its neighbour) mostly hold one fragment a sample: their records
  // chain side by side, one per triangle, none behind another.
  if (!sums.alone && sums.single && !narrowLanes) return recordsOfFronts(cornerX, cornerY, corner, stride);
  if (!sums.alone) return recordsOfLists(cornerX, cornerY);
  PixelCoverage* record = newRecord();
  record->id = sums.id;
  record->coverage = static_cast<double>(count) / (samples * samples);
  setWeights(record, cornerX + static_cast<double>(sums.sumColumn) / count + 0.5,
             cornerY + static_cast<double>(sums.sumRow) / count + 0.5, cornerX, cornerY);
  return record;
}

PixelCoverage* Tile::recordsOfLists(int cornerX, int cornerY) {
  SubPixelCoverage* heads[25];
  for (int r = 0; r < samples; ++r) {
    SubPixelCoverage* const* row = &listAt(cornerX, cornerY + r);
    for (int c = 0; c < samples; ++c) {
      SubPixelCoverage* head = row[c];
      heads[r * samples + c] = head;
      // Lists are cut to their longest.
      SubPixelCoverage* e = head;
      for (int k = 1; e && k < kMaxListLength; ++k) e = e->next;
      if (e) e->next = nullptr;
    }
  }
  return recordPixelCoverage(cornerX, cornerY, heads);
}

PixelCoverage* Tile::recordsOfFronts(int cornerX, int cornerY, SubPixelCoverage* const* corner, std::size_t stride) {
  // The triangles in the order their first samples come, row by row, as
  // recordsOfSamples splits them off one after another; the sums are whole
  // numbers, exact as ints.
  const int n = samples * samples;
  PixelCoverage* first = nullptr;
  PixelCoverage** slot = &first;
  const auto made = [&](int id, int count, int sumRow, int sumColumn) {
    PixelCoverage* record = newRecord();
    record->id = id;
    record->coverage = static_cast<double>(count) / n;
    setWeights(record, cornerX + static_cast<double>(sumColumn) / count + 0.5,
               cornerY + static_cast<double>(sumRow) / count + 0.5, cornerX, cornerY);
    *slot = record;
    slot = &record->next;
  };
#if defined(HALVOREN_WIDE_LANES)
  // The sizes the title renders at.
  if (samples == 4 && wideRecords) {
    wideSurfaces<4>(corner, stride, made);
    return first;
  }
  if (samples == 3 && wideRecords) {
    wideSurfaces<3>(corner, stride, made);
    return first;
  }
#endif
  struct Surface {
    int id, count, sumRow, sumColumn;
  };
  Surface found[25];
  int surfaces = 0;
  for (int r = 0; r < samples; ++r) {
    SubPixelCoverage* const* row = corner + r * stride;
    for (int c = 0; c < samples; ++c) {
      const SubPixelCoverage* head = row[c];
      if (!head) continue;
      const int id = head->id;
      int k = 0;
      while (k < surfaces && found[k].id != id) ++k;
      if (k == surfaces) found[surfaces++] = Surface{id, 0, 0, 0};
      ++found[k].count;
      found[k].sumRow += r;
      found[k].sumColumn += c;
    }
  }
  for (int k = 0; k < surfaces; ++k) made(found[k].id, found[k].count, found[k].sumRow, found[k].sumColumn);
  return first;
}

PixelCoverage* Tile::recordPixelCoverage(int cornerX, int cornerY, SubPixelCoverage** firstHeads) {
  // The sizes the title renders at, 3 and 4 samples a side, with their
  // loops unrolled; the narrow lanes' plain path takes any count.
  if (!narrowLanes && samples == 4) return recordsOfSamples<4>(cornerX, cornerY, firstHeads);
  if (!narrowLanes && samples == 3) return recordsOfSamples<3>(cornerX, cornerY, firstHeads);
  return recordsOfSamples<0>(cornerX, cornerY, firstHeads);
}

template <int kSamples>
PixelCoverage* Tile::recordsOfSamples(int cornerX, int cornerY, SubPixelCoverage** firstHeads) {
  // Every record splits its samples into those of another surface (next) and
  // the rest of its own lists (behind). Lists may be hundreds deep, so the
  // groups wait on a work list instead of the call stack.
  const int side = kSamples > 0 ? kSamples : samples;
  const int n = side * side;
  PixelCoverage* first = nullptr;
  pending.clear();
  Group start;
  std::copy(firstHeads, firstHeads + n, start.heads);
  start.slot = &first;
  pending.push_back(start);
  while (!pending.empty()) {
    // Only the group's samples are copied.
    SubPixelCoverage* heads[25];
    std::copy_n(pending.back().heads, n, heads);
    PixelCoverage** const slot = pending.back().slot;
    pending.pop_back();
    int k = 0;
    while (k < n && !heads[k]) ++k;
    if (k == n) continue;
    const int id = heads[k]->id;
    Group other, behind;
    bool anyOther = false, anyBehind = false;
    int count = 0, sumRow = 0, sumColumn = 0;  // whole numbers, exact as ints
    for (int i = 0; i < n; ++i) {
      SubPixelCoverage* head = heads[i];
      other.heads[i] = nullptr;
      behind.heads[i] = nullptr;
      if (!head) continue;
      if (head->id == id) {
        ++count;
        sumRow += i / side;
        sumColumn += i % side;
        behind.heads[i] = head->next;
        anyBehind |= head->next != nullptr;
      } else {
        other.heads[i] = head;
        anyOther = true;
      }
    }
    PixelCoverage* record = newRecord();
    record->id = id;
    record->coverage = static_cast<double>(count) / n;
    setWeights(record, cornerX + static_cast<double>(sumColumn) / count + 0.5,
               cornerY + static_cast<double>(sumRow) / count + 0.5, cornerX, cornerY);
    *slot = record;
    if (anyOther) {
      other.slot = &record->next;
      pending.push_back(other);
    }
    if (anyBehind) {
      behind.slot = &record->behind;
      pending.push_back(behind);
    }
  }
  return first;
}
