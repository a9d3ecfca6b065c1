/*
 * Looks up a block's fonts and attributes, measures single characters, and lends measuring code a
 * port to work in. measure takes the attribute's font index through fontAt to CalcCharInfo, which
 * opens a LayoutPort of its own; advanceOf then widens the measured width by the attribute's
 * spacing.
 */
#include "ui/panels/text/TextLayoutSupport.h"

#include <climits>
#include <cmath>

#include "platform/quickdraw/Ports.h"
#include "platform/quickdraw/Text.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TorvaTextManager.h"
#include "scene/qrFontRec.h"

namespace textlayout {

int truncToInt(double v) {
  if (std::isnan(v)) return 0;
  // The limits are tested before the cast, because converting an out-of-range double to int is
  // undefined.
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

const qrFontRec* fontAt(int index) {
  qrArrayClass<qrFontRec*>& list = TorvaTextManager::shared().GetFontList();
  return index >= 0 && index < list.count ? list.data[index] : nullptr;
}

CharMeasure measure(unsigned short code, const TextAttr& attr) {
  CharMeasure m;
  const qrFontRec* font = fontAt(attr.fontIndex);
  if (!font) return m;
  m.found = true;
  CalcCharInfo(code, font->family, font->style, truncToInt(attr.size), truncToInt(attr.widthScale), &m.width, &m.info);
  return m;
}

double advanceOf(const CharMeasure& m, const TextAttr& attr) {
  const double em = attr.emWidth * 0.001;
  // Width 40 with em width 60, spacing 50 and kerning 0 gives 40 + 0.06 * 50 = 43.
  return m.width + em * attr.spacing + em * attr.kerning;
}

TextAttr& attrOf(const TextBlock& text, int i, TextAttr& fallback) {
  TextAttr* a = text.GetGenuineAttrOf(i);
  return a ? *a : fallback;
}

LayoutPort::LayoutPort() {
  if (!saver.port()) {
    const Rect bounds{0, 0, 1, 1};
    if (NewGWorld(&scratch, 32, &bounds, nullptr, nullptr, 0) == noErr && scratch)
      SetGWorld(scratch, saver.device());
    else
      scratch = nullptr;
  }
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetGWorld(&port, &device);
  font = GetPortTextFont(port);
  face = GetPortTextFace(port);
  size = GetPortTextSize(port);
  GetForeColor(&fore);
}

LayoutPort::~LayoutPort() {
  // The settings go back while the port they were read from is still current; the scratch world is
  // disposed of only after the switch away.
  TextFont(font);
  TextFace(face);
  TextSize(size);
  RGBForeColor(&fore);
  if (scratch) {
    SetGWorld(saver.port(), saver.device());
    DisposeGWorld(scratch);
  }
}

}  // namespace textlayout
