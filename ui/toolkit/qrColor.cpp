/*
 * Keeps a colour in RGB and HSV at once and converts between them only on demand. A setter stores
 * one form and marks the other stale; the component getters convert when the form they need is
 * stale, then keep the result. So even a const getter may write to the object. The model records
 * which form was set, and conversions leave it alone.
 */
#include "ui/toolkit/qrColor.h"

#include <ostream>

namespace {

struct UIColorEntry {
  unsigned short r, g, b;
};

// Indexed directly by eUIColor, so the rows must stay in the enum's order.
const UIColorEntry kUIColors[qrColor::kUIColorCount] = {
    {0xE600, 0xE600, 0xE600}, {0xEEEE, 0xEEEE, 0xEEEE}, {0xFFFF, 0xFFFF, 0xFFFF}, {0x8000, 0x8000, 0x8000},
    {0x8E8E, 0x8E8E, 0x8E8E}, {0xA000, 0xA000, 0xA000}, {0x0000, 0x0000, 0x0000}, {0x8000, 0x8000, 0x8000},
    {0xEEEE, 0xEEEE, 0xEEEE}, {0xFFFF, 0xFFFF, 0xFFFF}, {0x0000, 0x0000, 0x0000}, {0x8D00, 0x8D00, 0xA900},
    {0xC700, 0xC700, 0xC700}, {0xD600, 0xD600, 0xFE00}, {0xFC00, 0x0000, 0x0000}, {0x0000, 0x0000, 0xFC00},
    {0x0000, 0xFC00, 0x0000}, {0xC2C2, 0xC2C2, 0xC2C2}, {0x6D00, 0x6D00, 0x6D00},
};

// Adding a half rounds to the nearest level: 0.5 becomes 32768. The input must lie within 0 to 1
// to fit 16 bits.
unsigned short toLevel(double x) { return static_cast<unsigned short>(static_cast<long>(x * 65535.0 + 0.5)); }

}  // namespace

// Any other model value stores no components here.
qrColor::qrColor(unsigned short a, unsigned short b, unsigned short c, eColorModel m) {
  if (m == eRGB)
    SetRGB(a, b, c);
  else if (m == eHSV)
    SetHSV(a, b, c);
}

void qrColor::SetRGB(unsigned short r, unsigned short g, unsigned short b) {
  m_Model = eRGB;
  m_RGBCurrent = true;
  m_HSVCurrent = false;
  m_Red = r;
  m_Green = g;
  m_Blue = b;
}

void qrColor::SetHSV(unsigned short h, unsigned short s, unsigned short v) {
  m_Model = eHSV;
  m_HSVCurrent = true;
  m_RGBCurrent = false;
  m_Hue = h;
  m_Saturation = s;
  m_Value = v;
}

void qrColor::Initialize(eUIColor c) {
  m_Model = eRGB;
  m_RGBCurrent = true;
  m_HSVCurrent = false;
  // A number outside the table leaves the components as they were, though they now count as
  // current RGB.
  if (c < 0 || c >= kUIColorCount) return;  // callers use only the listed numbers
  m_Red = kUIColors[c].r;
  m_Green = kUIColors[c].g;
  m_Blue = kUIColors[c].b;
}

unsigned short qrColor::R() const {
  if (!m_RGBCurrent) ConvertHSVToRGB();
  return m_Red;
}
unsigned short qrColor::G() const {
  if (!m_RGBCurrent) ConvertHSVToRGB();
  return m_Green;
}
unsigned short qrColor::B() const {
  if (!m_RGBCurrent) ConvertHSVToRGB();
  return m_Blue;
}
unsigned short qrColor::H() const {
  if (!m_HSVCurrent) ConvertRGBToHSV();
  return m_Hue;
}
unsigned short qrColor::S() const {
  if (!m_HSVCurrent) ConvertRGBToHSV();
  return m_Saturation;
}
unsigned short qrColor::V() const {
  if (!m_HSVCurrent) ConvertRGBToHSV();
  return m_Value;
}

void qrColor::ConvertHSVToRGB() const {
  double h = m_Hue / 65535.0, s = m_Saturation / 65535.0, v = m_Value / 65535.0;
  double r, g, b;
  // Without saturation the hue has no effect, and the result is a grey of level v.
  if (s == 0.0) {
    r = g = b = v;
  } else {
    // A full turn (hue 65535) is red again, so sector 6 is sector 0.
    double sector = 6.0 * h;
    if (sector >= 6.0) sector -= 6.0;
    // The whole part picks one of six sectors, the fraction the place within it. Hue 16384 is
    // about a quarter turn, sector 1.5; with full saturation and value, q is 0.5 and p is 0,
    // giving half red, full green and no blue.
    int i = static_cast<int>(sector);
    double f = sector - i;
    double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    switch (i) {
      case 0: r = v, g = t, b = p; break;
      case 1: r = q, g = v, b = p; break;
      case 2: r = p, g = v, b = t; break;
      case 3: r = p, g = q, b = v; break;
      case 4: r = t, g = p, b = v; break;
      default: r = v, g = p, b = q; break;  // 5
    }
  }
  m_Red = toLevel(r);
  m_Green = toLevel(g);
  m_Blue = toLevel(b);
  m_RGBCurrent = true;
}

void qrColor::ConvertRGBToHSV() const {
  double r = m_Red / 65535.0, g = m_Green / 65535.0, b = m_Blue / 65535.0;
  double mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
  double mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
  double delta = mx - mn;
  double h = 0.0, s = 0.0;
  // Greys keep hue and saturation 0. This also keeps the division by mx away from zero, since
  // black has no spread between its components.
  if (delta != 0.0) {
    s = delta / mx;
    double dr = ((mx - r) / 6.0 + delta / 2.0) / delta;
    double dg = ((mx - g) / 6.0 + delta / 2.0) / delta;
    double db = ((mx - b) / 6.0 + delta / 2.0) / delta;
    // The largest component fixes the base third of the circle and the other two shift it. For
    // pure green dr and db are both 2/3, so h is 1/3, stored as 21845. Exact comparison works
    // because mx is a copy of one of the three.
    if (r == mx)
      h = db - dg;
    else if (g == mx)
      h = 1.0 / 3.0 + dr - db;
    else
      h = 2.0 / 3.0 + dg - dr;
    // Reds leaning to blue come out negative: magenta gives -1/6, which wraps to 5/6.
    if (h < 0.0) h += 1.0;
    if (h > 1.0) h -= 1.0;
  }
  m_Hue = toLevel(h);
  m_Saturation = toLevel(s);
  m_Value = toLevel(mx);
  m_HSVCurrent = true;
}

// The flags are copied along with both forms, so a stale form stays marked stale and no conversion
// is needed.
qrColor& qrColor::operator=(const qrColor& other) {
  m_Model = other.m_Model;
  m_RGBCurrent = other.m_RGBCurrent;
  m_HSVCurrent = other.m_HSVCurrent;
  m_Red = other.m_Red;
  m_Green = other.m_Green;
  m_Blue = other.m_Blue;
  m_Hue = other.m_Hue;
  m_Saturation = other.m_Saturation;
  m_Value = other.m_Value;
  return *this;
}

// The left colour's model picks the three components compared, and they must match exactly. With
// neither model set the answer is false, even against itself.
bool qrColor::operator==(const qrColor& other) const {
  if (m_Model == eRGB)
    return m_RGBCurrent && m_Red == other.m_Red && m_Green == other.m_Green && m_Blue == other.m_Blue;
  if (m_Model == eHSV)
    return m_HSVCurrent && m_Hue == other.m_Hue && m_Saturation == other.m_Saturation && m_Value == other.m_Value;
  return false;
}

// The signature is the one GoogleTest looks for when it prints a value in a failed check. Any
// model but HSV is printed as RGB.
void PrintTo(const qrColor& c, std::ostream* os) {
  if (c.Model() == qrColor::eHSV)
    *os << "qrColor(HSV " << c.H_NoConvert() << ", " << c.S_NoConvert() << ", " << c.V_NoConvert() << ')';
  else
    *os << "qrColor(RGB " << c.R_NoConvert() << ", " << c.G_NoConvert() << ", " << c.B_NoConvert() << ')';
}
