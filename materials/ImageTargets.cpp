// Image targets: alpha masks from a source picture and a settings record,
// and the names of target types, processings, transfer modes and wipes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "materials/Image.h"

namespace {

inline int T(double x) { return static_cast<int>(x); }

// Names of codes 1 and up; the default word for any other code, and the
// default code for any other name (compared whole, case included).
struct NameTable {
  const char* const* names;
  int count;
  const char* defaultName;
  int defaultCode;

  const char* toString(int code) const { return code >= 1 && code <= count ? names[code - 1] : defaultName; }
  int toInt(const char* name) const {
    for (int k = 0; name && k < count; ++k)
      if (std::strcmp(name, names[k]) == 0) return k + 1;
    return defaultCode;
  }
};

// The place in the list, counted from 1, is the code, so this order must match the cases of
// maskValue, and the counts in the tables below must match the list lengths.
const char* const kTypes[] = {"None",   "Alpha",       "Brightness", "BrightnessAlpha",
                              "Circle", "CircleAlpha", "Square",     "SquareAlpha"};
const char* const kProcessings[] = {"None", "Invert", "EdgesOnly", "InnerGlow", "OuterGlow"};
const char* const kTransfers[] = {"Normal", "Screen",     "Multiply",   "Overlay",
                                  "Add",    "MagicGlue1", "MagicGlue2", "MagicGlue3"};
const char* const kWipes[] = {"None", "WipeOn", "WipeOff", "WipeOnOff", "WipeOffOn"};
constexpr NameTable kTypeNames{kTypes, 8, "Alpha", 2};
constexpr NameTable kProcessingNames{kProcessings, 5, "None", 1};
constexpr NameTable kTransferNames{kTransfers, 8, "Normal", 1};
constexpr NameTable kWipeNames{kWipes, 5, "None", 1};

// The mask value of one source pixel (x, row k from the top).
int maskValue(ImageTarget& t, const ARGB8Bit& p, int x, int k, double hscale, bool fast) {
  switch (t.type) {
    case 1: return 255;
    case 2: return p.a;
    case 3:
    case 4: {
      const int brightness = std::min(T(0.299 * p.r + 0.587 * p.g + 0.114 * p.b), 255);
      // Changes the caller's settings: a brightness mask with no blur gets a blur of 1, which
      // CreateTarget picks up after its pixel loop.
      if (t.blurSize == 0) t.blurSize = 1;
      const bool in = t.brightnessMin <= brightness && brightness <= t.brightnessMax;
      return in ? (t.type == 3 ? 255 : p.a) : 0;
    }
    case 5:
    case 6:
    case 7:
    case 8: {
      const int level = t.type == 5 || t.type == 7 ? 255 : p.a;
      // Skew slides a row sideways in proportion to its distance from the centre row: skew 0.1 at
      // 10 rows below gives 2 columns.
      const double shift = t.skew == 0 ? 0.0 : 2.0 * t.skew * (k - t.centerY);
      if (t.type <= 6) {
        // The shorter axis is stretched so that the ellipse becomes a circle of the larger radius
        // R: radii 50 and 100 give kx = 2, and with hscale 1 a point 50 columns out lies at 100,
        // on the edge.
        double kx = 1, ky = 1, R = t.radiusX;
        if (t.radiusX < t.radiusY)
          kx = t.radiusY / t.radiusX, R = t.radiusY;
        else
          ky = t.radiusX / t.radiusY;
        const double dx = (x + shift - t.centerX) * kx * hscale, dy = (k - t.centerY) * ky;
        const double e = R - std::sqrt(dx * dx + dy * dy);
        // The test is negated so that NaN fails it too: a zero radius makes a factor infinite or
        // NaN, and the mask is then 0.
        if (!(std::fabs(dx) <= R && std::fabs(dy) <= R && e >= 0)) return 0;
        // The last unit inside the edge fades, e = 0.5 giving 127, but not above level; fast mode
        // keeps a hard edge.
        return !fast && e < 1 ? std::min(T(e * 255), level) : level;
      }
      const double ex = t.radiusX - std::fabs((x + shift - t.centerX) * hscale);
      const double ey = t.radiusY - std::fabs(k - t.centerY);
      if (!(ex >= 0 && ey >= 0)) return 0;
      // Near a corner both distances count: 0.5 and 0.5 give 0.25 * 255, cut to 63. The fade on
      // the next line applies only where ex is at least 1.
      if (!fast && ex < 1) return std::min(T(ex * std::min(ey, 1.0) * 255), level);
      if (!fast && ey < 1) return std::min(T(ey * 255), level);
      return level;
    }
    default: return 0;
  }
}

}  // namespace

const char* Image::TargetTypeString(int code) { return kTypeNames.toString(code); }
int Image::TargetTypeInt(const char* name) { return kTypeNames.toInt(name); }
const char* Image::TargetProcessingString(int code) { return kProcessingNames.toString(code); }
int Image::TargetProcessingInt(const char* name) { return kProcessingNames.toInt(name); }
const char* Image::TransferModeString(int code) { return kTransferNames.toString(code); }
int Image::TransferModeInt(const char* name) { return kTransferNames.toInt(name); }
const char* Image::WipeTypeString(int code) { return kWipeNames.toString(code); }
int Image::WipeTypeInt(const char* name) { return kWipeNames.toInt(name); }

int Image::CreateTarget(ImageTarget& t, ARGB8Bit* source, int rowExtra, int w, int h, double hscale, bool fast,
                        Bounds2& targetBounds, Bounds2& sourceBounds, bool (*progress)(int, int, int*),
                        Image* colourPicture, int colourMode, RGBA8Bit* colour) {
  auto* mask = storageAs<RGBA8Bit>();
  if (!mask || !source) return -1;
  w = std::min(w, width), h = std::min(h, height);
  auto* colours = colourPicture ? colourPicture->storageAs<RGBA8Bit>() : nullptr;
  int result = 0;
  for (int k = 0; k < h; ++k) {
    // A true answer stops the work and returns what the callback put in result; the remaining rows
    // and the later processing are left undone.
    if (progress && progress(k, h, &result)) return result;
    // The source runs from the top row down, the mask from the bottom up: row 0 of 100 goes to y =
    // 99. maskValue still gets k, since centerY counts from the top.
    const int y = h - 1 - k;
    const ARGB8Bit* row = source + static_cast<long>(k) * (w + rowExtra);
    for (int x = 0; x < w; ++x) {
      const ARGB8Bit& p = row[x];
      if (p.a != 0) sourceBounds.expand(x, y);
      int m = maskValue(t, p, x, k, hscale, fast);
      if (t.processing == 2) m = 255 - m;
      const RGBA8Bit out{0, 0, 0, static_cast<uint8_t>(m)};
      mask->setPixel(x, y, &out);
      // The mask already has its 0, but the colour picture keeps its old pixel here. Inversion
      // came earlier, so targetBounds describes the inverted mask.
      if (m == 0) continue;
      targetBounds.expand(x, y);
      if (colours) {
        RGBA8Bit c{0, 0, 0, static_cast<uint8_t>(m)};
        if (colourMode == 1 && colour) c = {colour->r, colour->g, colour->b, static_cast<uint8_t>(m)};
        if (colourMode == 2) c = {p.r, p.g, p.b, static_cast<uint8_t>(m)};
        colours->setPixel(x, y, &c);
      }
    }
  }
  // Read after the loop because maskValue may have raised blurSize. Setting size to 0 below marks
  // it as spent on the colour picture, so the last step leaves the mask alone.
  double size = t.blurSize;
  auto blur = [&](Image* image, double by, int flags) {
    if (fast)
      image->blurBox(static_cast<float>(by), &targetBounds, flags, nullptr, nullptr, nullptr, nullptr, 1.0);
    else
      image->blurBoxGauss(static_cast<float>(by), &targetBounds, flags, nullptr, 1.0);
  };
  switch (t.processing) {
    case 3: findEdges(t.edgeWidth, &targetBounds, 8); break;
    case 1:
      if (colourPicture) {
        blur(colourPicture, size, 1 + 2 + 4 + 8);
        size = 0;
      }
      break;
    case 4:
    case 5: {
      const bool outer = t.processing == 5;
      // With no colour picture the glow is made on the mask itself and its result returned,
      // skipping the steps below.
      if (!colourPicture) return createGlow(size, &targetBounds, fast, nullptr, outer);
      colourPicture->createGlow(size, &targetBounds, fast, t.smoothAlpha ? nullptr : this, outer);
      size = 0;
      break;
    }
    default: break;
  }
  if (colourPicture && t.smoothAlpha && (t.type == 3 || t.type == 4)) {
    t.blurSize = 1;
    blur(this, 1.0, 1 + 2 + 4 + 8);
  }
  // Still above 0, if a blur was asked for, after Invert or EdgesOnly, and after None without a
  // colour picture.
  if (size > 0) blur(this, size, 8);
  return result;
}
