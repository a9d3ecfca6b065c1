#include <algorithm>

#include "platform/quickdraw/InstalledFamilies.h"
#include "platform/quickdraw/Text.h"
#include "ui/panels/text/TextLayoutSupport.h"

using textlayout::truncToInt;

void CalcCharInfo(unsigned short code, int fontFamily, int style, int size, int widthScale, int* width,
                  txFontInfo* info) {
  textlayout::LayoutPort port;
  TextFont(platform::portFamilyOfInstalled(fontFamily));
  TextFace(int16_t(style));
  TextSize(int16_t(std::clamp(size, 0, 32767)));
  // Text is single-byte: only the low byte is measured.
  const uint8_t byte = uint8_t(code & 0xFF);
  const int cw = CharWidth(byte);
  Point numer{1, 1}, denom{1, 1};
  FontInfo font{0, 0, 0, 0};
  const int m = StdTxMeas(1, &byte, &numer, &denom, &font);
  // The whole-pixel advance the port gives the character, against the
  // measured one: the metrics follow the same scale.
  const double ratio = m > 0 ? double(cw) / m : 1.0;
  const double ws = widthScale * 0.01 * ratio;
  txFontInfo out;
  out.ascent = int16_t(truncToInt(font.ascent * ratio));
  out.descent = int16_t(truncToInt(font.descent * ratio));
  out.widMax = int16_t(std::clamp(truncToInt(font.widMax * ws), -32768, 32767));
  out.leading = int16_t(truncToInt(font.leading * ratio));
  if (info) *info = out;
  if (width) *width = truncToInt(ws * m);
}
