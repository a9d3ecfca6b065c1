#include "materials/ImageSAT.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Failure.h"
#include "materials/Image.h"

namespace {

inline int T(double x) { return static_cast<int>(x); }

// The source's texel as RGBA bytes: straight from 8-bit pixels, else
// converted through Color (the table's sums are of 8-bit values).
RGBA8Bit texel(Image& image, int x, int y) {
  if (auto* s = image.storageAs<RGBA8Bit>()) {
    RGBA8Bit p;
    s->getPixel(x, y, &p);
    return p;
  }
  if (auto* s3 = image.storageAs<RGB8Bit>()) {
    RGB8Bit p;
    s3->getPixel(x, y, &p);
    return {p.r, p.g, p.b, 255};
  }
  Color c;
  image.getPixel(x, y, &c);
  RGBA8Bit p;
  c.CvtToRGB(&p);
  return p;
}

// The parts of a box's side: first partial texel, whole texels, last
// partial texel.
struct BoxPart {
  int lo, hi;
  double size;
};

// The parts of side a to b whose texels are ia = floor(a) and ib = floor(b);
// how many.
int splitSide(double a, double b, int ia, int ib, BoxPart* parts) {
  if (ia == ib) {
    parts[0] = {ia, ia, b - a};
    return 1;
  }
  parts[0] = {ia, ia, (ia + 1) - a};
  if (ib == ia + 1) {
    parts[1] = {ib, ib, b - ib};
    return 2;
  }
  parts[1] = {ia + 1, ib - 1, 1.0};
  parts[2] = {ib, ib, b - ib};
  return 3;
}

int splitSide(double a, double b, BoxPart* parts) {
  return splitSide(a, b, static_cast<int>(std::floor(a)), static_cast<int>(std::floor(b)), parts);
}

// The corners of the boxes of the parts, row after row: visit(j, i, sums)
// for corner row j and column i, with the table's kChannels sums there, or
// none outside the table (or without one). kInside: the table exists and
// the parts lie inside it, so a corner is outside only on the row or column
// before the first texel.
template <int kChannels, bool kInside, class Visit>
void visitCorners(const uint32_t* table, int width, int height, const BoxPart* columns, int nc, const BoxPart* rows,
                  int nr, Visit visit) {
  int gx[4], gy[4];
  gx[0] = columns[0].lo - 1;
  for (int i = 0; i < nc; ++i) gx[i + 1] = columns[i].hi;
  gy[0] = rows[0].lo - 1;
  for (int j = 0; j < nr; ++j) gy[j + 1] = rows[j].hi;
  for (int j = 0; j <= nr; ++j) {
    const int y = gy[j];
    const bool rowInside = kInside ? y >= 0 : table && y >= 0 && y < height;
    for (int i = 0; i <= nc; ++i) {
      const int x = gx[i];
      const bool inside = kInside ? x >= 0 : x >= 0 && x < width;
      visit(j, i, rowInside && inside ? table + (static_cast<size_t>(y) * width + x) * kChannels : nullptr);
    }
  }
}

// The mean of kChannels channels over the boxes of the parts, as bytes:
// each box's sum times its parts' shares and the weight, box after box,
// columns outer. The parts of a side follow one another, so the boxes
// share their corners: the table's sums at the corners' grid (0 outside
// the table, or without one), each read once. A box's sum from them is the
// one its four corners give alone (unsigned sums wrap alike).
#if defined(__SSE2__)
// Two channels to a pair of lanes: each lane makes its channel's products
// and sums in the order above, so the bytes are the same. Without alpha the
// fourth lane holds the next texel's first sum (or the table's spare word)
// and is never stored. kSmallSums: every box sum is below 2^31, so its
// bits as a signed int are its value.
template <int kChannels, bool kInside = false, bool kSmallSums = false>
void partsMean(const uint32_t* table, int width, int height, const BoxPart* columns, int nc, const BoxPart* rows,
               int nr, double weight, uint8_t* out) {
  __m128i grid[4][4];  // [row][column], a channel a lane
  visitCorners<kChannels, kInside>(table, width, height, columns, nc, rows, nr, [&](int j, int i, const uint32_t* s) {
    grid[j][i] = s ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)) : _mm_setzero_si128();
  });
  // An unsigned sum as a double: its bits flipped at the top make it a
  // signed one 2^31 below, converted and raised again exactly.
  const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128d raise = _mm_set1_pd(2147483648.0);
  const __m128d w = _mm_set1_pd(weight);
  __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
  for (int i = 0; i < nc; ++i)
    for (int j = 0; j < nr; ++j) {
      const __m128d columnSize = _mm_set1_pd(columns[i].size), rowSize = _mm_set1_pd(rows[j].size);
      const __m128i sum =
          _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(grid[j + 1][i + 1], grid[j][i + 1]), grid[j + 1][i]), grid[j][i]);
      __m128d first, second;
      if constexpr (kSmallSums) {
        first = _mm_cvtepi32_pd(sum);
        second = _mm_cvtepi32_pd(_mm_unpackhi_epi64(sum, sum));
      } else {
        const __m128i box = _mm_xor_si128(sum, flip);
        first = _mm_add_pd(_mm_cvtepi32_pd(box), raise);
        second = _mm_add_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(box, box)), raise);
      }
      low = _mm_add_pd(low, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(first, columnSize), rowSize), w));
      high = _mm_add_pd(high, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(second, columnSize), rowSize), w));
    }
  // The byte of floor(v + 0.5) clamped to 0..255 on the lanes: clamping
  // first and then truncating gives the same for every v, and a NaN, which
  // the cast made byte 0, the max makes 0.
  const __m128d half = _mm_set1_pd(0.5), zero = _mm_setzero_pd(), top = _mm_set1_pd(255.0);
  const __m128i lowInts = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(_mm_add_pd(low, half), zero), top));
  const __m128i highInts = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(_mm_add_pd(high, half), zero), top));
  const __m128i ints = _mm_unpacklo_epi64(lowInts, highInts);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(ints, ints), ints);
  const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
  std::memcpy(out, &bytes, kChannels);
}
#else
template <int kChannels, bool kInside = false, bool kSmallSums = false>
void partsMean(const uint32_t* table, int width, int height, const BoxPart* columns, int nc, const BoxPart* rows,
               int nr, double weight, uint8_t* out) {
  uint32_t grid[4][4][kChannels];  // [row][column][channel]
  visitCorners<kChannels, kInside>(table, width, height, columns, nc, rows, nr, [&](int j, int i, const uint32_t* s) {
    for (int c = 0; c < kChannels; ++c) grid[j][i][c] = s ? s[c] : 0;
  });
  double acc[kChannels] = {};
  for (int i = 0; i < nc; ++i)
    for (int j = 0; j < nr; ++j) {
      const double columnSize = columns[i].size, rowSize = rows[j].size;
      for (int c = 0; c < kChannels; ++c) {
        const uint32_t box = grid[j + 1][i + 1][c] - grid[j][i + 1][c] - grid[j + 1][i][c] + grid[j][i][c];
        acc[c] += box * columnSize * rowSize * weight;
      }
    }
  for (int c = 0; c < kChannels; ++c) out[c] = static_cast<uint8_t>(std::clamp(std::floor(acc[c] + 0.5), 0.0, 255.0));
}

#endif

// A texel's bytes read as Color reads 8-bit pixels (alpha 1 without it).
constexpr float k8BitIn = 0.00392157f;

#if defined(__SSE2__)
// The colour of four channel values 0..255 in the low lanes' bytes'
// places as ints: each lane the product Color's own conversion makes.
inline Color colorOfLanes(__m128i channels, bool alpha) {
  float f[4];
  _mm_storeu_ps(f, _mm_mul_ps(_mm_cvtepi32_ps(channels), _mm_set1_ps(k8BitIn)));
  return Color(f[0], f[1], f[2], alpha ? f[3] : 1.0f);
}

// The four bytes at p as ints, a lane each.
inline __m128i bytesAsInts(const uint8_t* p) {
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), zero);
}

// Lanes 0, 1 and lanes 2, 3 of ints as doubles.
inline __m128d lowAsDoubles(__m128i v) { return _mm_cvtepi32_pd(v); }
inline __m128d highAsDoubles(__m128i v) { return _mm_cvtepi32_pd(_mm_unpackhi_epi64(v, v)); }

// T(from + (to - from) * f) of two pairs of lanes, as four ints: the
// difference of two ints is exact as a double, and truncation is T's.
inline __m128i mixLanes(__m128d fromLow, __m128d fromHigh, __m128d toLow, __m128d toHigh, __m128d f) {
  const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(fromLow, _mm_mul_pd(_mm_sub_pd(toLow, fromLow), f)));
  const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(fromHigh, _mm_mul_pd(_mm_sub_pd(toHigh, fromHigh), f)));
  return _mm_unpacklo_epi64(low, high);
}
#endif

}  // namespace

ImageSAT::ImageSAT(Image* image, const char* name, bool keepImage, bool premultiply) {
  Initialize(image, name, keepImage, premultiply);
  if (keepImage) m_keptImage = image;
}

ImageSAT::ImageSAT(const AFileSpec& file, bool keepImage, bool premultiply) {
  Image* image = nullptr;
  try {
    image = new Image(file);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("image of a file");
  }
  // A file cut short is no texture: the map shows it as missing rather
  // than sampling the grey that stands for the lost rows.
  if (image->incomplete()) {
    delete image;
    throw Failure::unsupportedImage("image file cut short");
  }
  try {
    Initialize(image, file.name, keepImage, premultiply);
  } catch (...) {
    delete image;
    throw;
  }
  if (keepImage)
    m_keptImage = image;
  else
    delete image;
}

ImageSAT::~ImageSAT() { delete m_keptImage; }

void ImageSAT::Initialize(Image* image, const char* name, bool keepImage, bool premultiply) {
  m_hasAlpha = false;
  m_premultiplied = premultiply;
  if (premultiply && image) image->premultiply();
  m_width = m_height = 0;
  m_name.clear();
  m_table = nullptr;
  if (!image) return;
  const auto f = image->format();
  m_hasAlpha = f == Image::kRGBA8Bit || f == Image::kRGBA16Bit || f == Image::kRGBA32Bit || f == Image::kRGBAFloat;
  if (f != Image::kNoPixels) {
    m_width = image->width;
    m_height = image->height;
  }
  m_name = name ? name : image->name();
  if (!keepImage) createSummedAreaTable(image);
}

void ImageSAT::createSummedAreaTable(Image* image) {
  if (!image || m_width == 0 || m_height == 0 || image->format() == Image::kNoPixels) return;
  const int ch = channels();
  // One word past the last texel's sums: the box means read four words of
  // each corner.
  auto* table = static_cast<uint32_t*>(m_tableMemory.Calloc(static_cast<long>(m_width) * m_height * ch + 1, 4L));
  if (!table) throw Failure::allocation("summed-area table");
  std::vector<uint8_t> texels;
  try {
    // One byte past the last texel: a lookup reads four bytes of each.
    texels.resize(static_cast<size_t>(m_width) * m_height * ch + 1);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("texels of a summed-area table");
  }
  m_table = table;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      const RGBA8Bit p = texel(*image, x, y);
      const uint8_t v[4] = {p.r, p.g, p.b, p.a};
      const size_t at = (static_cast<size_t>(y) * m_width + x) * ch;
      uint32_t* s = m_table + at;
      for (int c = 0; c < ch; ++c) {
        s[c] = v[c] + sum(x - 1, y, c) + sum(x, y - 1, c) - sum(x - 1, y - 1, c);
        // A one-texel box sum is the texel's own byte, whatever the sums
        // wrapped to.
        texels[at + c] = v[c];
      }
    }
  m_texels = std::move(texels);
}

inline uint32_t ImageSAT::sum(int x, int y, int c) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || !m_table) return 0;
  return m_table[(static_cast<size_t>(y) * m_width + x) * channels() + c];
}

inline uint32_t ImageSAT::boxSum(int x0, int y0, int x1, int y1, int c) const {
  return sum(x1, y1, c) - sum(x1, y0 - 1, c) - sum(x0 - 1, y1, c) + sum(x0 - 1, y0 - 1, c);
}

inline const uint8_t* ImageSAT::texelBytes(int x, int y) const {
  return m_texels.data() + (static_cast<size_t>(y) * m_width + x) * channels();
}

const uint32_t* ImageSAT::evaluateSAT(int x, int y) {
  buildIfPending();
  if (!m_table || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
  return m_table + (static_cast<size_t>(y) * m_width + x) * channels();
}

void ImageSAT::evaluateSAT(int x0, int y0, int x1, int y1, void* out) {
  buildIfPending();
  if (!out) return;
  const double scale = 1.0 / ((static_cast<double>(x1) - x0 + 1) * (static_cast<double>(y1) - y0 + 1));
  for (int c = 0; c < channels(); ++c)
    static_cast<uint8_t*>(out)[c] = static_cast<uint8_t>(static_cast<long long>(boxSum(x0, y0, x1, y1, c) * scale));
}

void ImageSAT::evaluateSAT(double x0, double y0, double x1, double y1, void* out) {
  buildIfPending();
  if (!out) return;
  const double weight = (x0 == x1 || y0 == y1) ? 1.0 : 1.0 / ((x1 - x0) * (y1 - y0));
  BoxPart columns[3], rows[3];
  const int nc = splitSide(x0, x1, columns), nr = splitSide(y0, y1, rows);
  auto* bytes = static_cast<uint8_t*>(out);
  if (m_hasAlpha)
    partsMean<4>(m_table, m_width, m_height, columns, nc, rows, nr, weight, bytes);
  else
    partsMean<3>(m_table, m_width, m_height, columns, nc, rows, nr, weight, bytes);
}

void ImageSAT::insideMean(double x0, double y0, double x1, double y1, uint8_t* out) {
  // Below 2^31 / 255 texels no box sums to 2^31 (the table's sums wrap,
  // its boxes' sums do not); a side running backwards makes boxes of
  // negative sums, which wrap. Anything else (a NaN side among them) goes
  // the general way.
  const bool inside = x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 < m_width && y1 < m_height && m_table;
  if (!inside || static_cast<long long>(m_width) * m_height > 0x7FFFFFFF / 255) {
    evaluateSAT(x0, y0, x1, y1, out);
    return;
  }
  const double weight = (x0 == x1 || y0 == y1) ? 1.0 : 1.0 / ((x1 - x0) * (y1 - y0));
  // The box's sides are not negative: floor is truncation.
  BoxPart columns[3], rows[3];
  const int nc = splitSide(x0, x1, T(x0), T(x1), columns), nr = splitSide(y0, y1, T(y0), T(y1), rows);
  if (m_hasAlpha)
    partsMean<4, true, true>(m_table, m_width, m_height, columns, nc, rows, nr, weight, out);
  else
    partsMean<3, true, true>(m_table, m_width, m_height, columns, nc, rows, nr, weight, out);
}

int ImageSAT::getFloatPixel(double x0, double y0, double x1, double y1, Color* out) {
  *out = Color(0, 0, 0, 0);
  buildIfPending();
  if (m_width < 1 || m_height < 1 || !m_table) return -1;  // no texels: nothing to filter
  const double xm = std::max(0, m_width - 1), ym = std::max(0, m_height - 1);
  x0 = std::clamp(x0, 0.0, xm), x1 = std::clamp(x1, 0.0, xm);
  y0 = std::clamp(y0, 0.0, ym), y1 = std::clamp(y1, 0.0, ym);
  if (x0 == x1) x1 += 0.001;
  if (y0 == y1) y1 += 0.001;
  const double dx = x1 - x0, dy = y1 - y0;
  auto nearest = [](double v, int last) { return std::clamp(T(v + 0.5), 0, std::max(last, 0)); };
  const int ix0 = nearest(x0, m_width - 1), iy0 = nearest(y0, m_height - 1);
  const int ix1 = nearest(x1, m_width - 1), iy1 = nearest(y1, m_height - 1);
  const double m = std::max(dx, dy) - 1.0;
  const bool mixed = (dx >= 1.0) != (dy >= 1.0);
  const bool bilinearOnly = dx < 1.0 && dy < 1.0;
  const bool blend = mixed && m <= 1.0;
  auto toColor = [this](const uint8_t* v) {
    return Color(v[0] * k8BitIn, v[1] * k8BitIn, v[2] * k8BitIn, m_hasAlpha ? v[3] * k8BitIn : 1.0f);
  };

  Color bilinear(0, 0, 0, 0);
  if (bilinearOnly || blend) {
    // The two texels on each axis around the footprint's centre.
    auto pick = [](double centre, int i, int last, int* lo, int* hi, double* f) {
      if (centre >= 0.5) {
        *lo = i, *hi = i >= last ? i : i + 1, *f = centre - 0.5;
      } else {
        *lo = i <= 0 ? 0 : i - 1, *hi = i, *f = centre + 0.5;
      }
      *f = std::clamp(*f, 0.0, 1.0);
    };
    int left, right, lower, upper;
    double fx, fy;
    pick((x0 - ix0) + dx * 0.5, ix0, m_width - 1, &left, &right, &fx);
    pick((y0 - iy0) + dy * 0.5, iy0, m_height - 1, &lower, &upper, &fy);
    // The texels lie inside the table, which exists.
    const uint8_t* a = texelBytes(left, lower);
    const uint8_t* b = texelBytes(left, upper);
    const uint8_t* c = texelBytes(right, lower);
    const uint8_t* d = texelBytes(right, upper);
#if defined(__SSE2__)
    // Every channel at once, a lane each (the bytes past a texel's three
    // are read and left out): T(a + (b - a) fy) and T(c + (d - c) fy), then
    // T(l + (r - l) fx), clamped to 0..255 by the packs' saturation.
    const __m128i ai = bytesAsInts(a), bi = bytesAsInts(b), ci = bytesAsInts(c), di = bytesAsInts(d);
    const __m128d vy = _mm_set1_pd(fy), vx = _mm_set1_pd(fx);
    const __m128i l = mixLanes(lowAsDoubles(ai), highAsDoubles(ai), lowAsDoubles(bi), highAsDoubles(bi), vy);
    const __m128i r = mixLanes(lowAsDoubles(ci), highAsDoubles(ci), lowAsDoubles(di), highAsDoubles(di), vy);
    const __m128i across = mixLanes(lowAsDoubles(l), highAsDoubles(l), lowAsDoubles(r), highAsDoubles(r), vx);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(across, zero), zero);
    bilinear = colorOfLanes(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero), m_hasAlpha);
#else
    uint8_t v[4] = {0, 0, 0, 0};
    for (int k = 0; k < channels(); ++k) {
      const int l = T(a[k] + (b[k] - a[k]) * fy), r = T(c[k] + (d[k] - c[k]) * fy);
      v[k] = static_cast<uint8_t>(std::clamp(T(l + (r - l) * fx), 0, 255));
    }
    bilinear = toColor(v);
#endif
    if (bilinearOnly) {
      *out = bilinear;
      return 0;
    }
  }
  if (ix0 < 0 || iy0 < 0 || ix1 >= std::max(m_width, 1) || iy1 >= std::max(m_height, 1) || m_width < 1 || m_height < 1)
    return -1;
  uint8_t v[4] = {0, 0, 0, 0};
  insideMean(x0, y0, x1, y1, v);
  const Color box = toColor(v);
  if (!blend) {
    *out = box;
    return 0;
  }
  const float mf = static_cast<float>(m), rest = static_cast<float>(1.0 - m);
  *out = Color(box.r * mf + bilinear.r * rest, box.g * mf + bilinear.g * rest, box.b * mf + bilinear.b * rest,
               box.a * mf + bilinear.a * rest);
  return 0;
}

int ImageSAT::getChan(const Color& c, int channel, float* out) const {
  switch (channel) {
    case 0: *out = c.r; return 0;
    case 1: *out = c.g; return 0;
    case 2: *out = c.b; return 0;
    case 3: *out = m_hasAlpha ? c.a : static_cast<float>(0.299 * c.r + 0.587 * c.g + 0.114 * c.b); return 0;
    default: return -1;
  }
}

Image* ImageSAT::remakeImageFromSAT(const Color& background, bool opaque) {
  if (m_keptImage) return m_keptImage;
  if (!m_table || m_width == 0 || m_height == 0) return nullptr;
  Image* image = nullptr;
  try {
    image = new Image(m_width, m_height, m_hasAlpha ? Image::kRGBA8Bit : Image::kRGB8Bit, nullptr, 0);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("image from a summed-area table");
  }
  auto* bytes = static_cast<uint8_t*>(image->getPixelBuffer());
  const int ch = channels();
  const float bg[3] = {background.r * 255.0f, background.g * 255.0f, background.b * 255.0f};
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      uint8_t* p = bytes + (static_cast<size_t>(y) * m_width + x) * ch;
      evaluateSAT(x, y, x, y, p);
      if (!m_hasAlpha) continue;
      if (p[3] < 255) {
        const double a = p[3] / 255.0;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(T(p[c] * a + bg[c] * (1.0 - a)));
      }
      if (opaque) p[3] = 255;
    }
  m_keptImage = image;
  return image;
}

Image* ImageSAT::createScaledImage(Image* source, int width, int height) {
  Image* result =
      new Image(width, height, source->format() == Image::kNoPixels ? Image::kRGB8Bit : source->format(), nullptr, 0);
  const bool eightBit = source->format() == Image::kRGB8Bit || source->format() == Image::kRGBA8Bit;
  if (!eightBit || result->width < 1 || result->height < 1) return result;
  ImageSAT table(source, nullptr, false, false);
  const double sx = static_cast<double>(source->width) / result->width;
  const double sy = static_cast<double>(source->height) / result->height;
  const bool same = result->width == source->width && result->height == source->height;
  const int ch = table.channels();
  auto* bytes = static_cast<uint8_t*>(result->getPixelBuffer());
  for (int y = 0; y < result->height; ++y)
    for (int x = 0; x < result->width; ++x) {
      uint8_t* p = bytes + (static_cast<size_t>(y) * result->width + x) * ch;
      if (same)
        table.evaluateSAT(x, y, x, y, p);
      else
        table.evaluateSAT(x * sx, y * sy, (x + 1) * sx, (y + 1) * sy, p);
    }
  return result;
}

void ImageSAT::clearShortcutData() {
  buildIfPending();
  delete m_keptImage;
  m_keptImage = nullptr;
}

int ImageSAT::getResolution(int* width, int* height) const {
  if (m_keptImage) {
    const bool pixels = m_keptImage->format() != Image::kNoPixels;
    *width = pixels ? m_keptImage->width : -1;
    *height = pixels ? m_keptImage->height : -1;
    return 0;
  }
  if (!m_table) return -1;
  *width = m_width;
  *height = m_height;
  return 0;
}
