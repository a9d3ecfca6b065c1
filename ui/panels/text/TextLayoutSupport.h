// What the layout's steps share: whole-pixel arithmetic that never
// overflows, the measuring of a character in its attribute, and the port the
// layout measures and draws in.
#pragma once

#include <cstdint>

#include "platform/quickdraw/GWorld.h"
#include "ui/panels/text/TorvaTextEdit.h"

struct qrFontRec;

namespace textlayout {

// Truncation toward zero, held inside the int range (NaN gives 0), so that
// values from damaged blocks never overflow.
int truncToInt(double v);

// A return ends its line; so does a line feed, which the editor never types
// but a block read from elsewhere may carry.
inline bool isLineEnd(unsigned short code) { return code == 13 || code == 10; }
// Kept on its line like a space: the space itself and the placeholder 1.
inline bool isSpaceLike(unsigned short code) { return code == 32 || code == 1; }

// The listed font at an index of the installed-font list; null outside it.
const qrFontRec* fontAt(int index);

// One character measured in an attribute; all zeros when the attribute's
// font index lies outside the font list.
struct CharMeasure {
  bool found = false;
  int width = 0;
  txFontInfo info;
  int ascent() const { return info.ascent; }
  int descent() const { return info.descent + info.leading; }
  int height() const { return info.ascent + info.descent + info.leading; }
};
CharMeasure measure(unsigned short code, const TextAttr& attr);
// The advance: the measured width plus spacing and kerning in thousandths
// of the attribute's em width.
double advanceOf(const CharMeasure& m, const TextAttr& attr);

// Character i's own attribute, or `fallback` when it has none.
TextAttr& attrOf(const TextBlock& text, int i, TextAttr& fallback);

// The port the layout works in for one call: the current one, or a small
// scratch world when there is none (the object manager lays text out with
// no window); the port's font, face, size and colour are restored after.
class LayoutPort {
 public:
  LayoutPort();
  ~LayoutPort();
  LayoutPort(const LayoutPort&) = delete;
  LayoutPort& operator=(const LayoutPort&) = delete;

 private:
  GWorldSaver saver;
  GWorldPtr scratch = nullptr;
  int16_t font = 0, face = 0, size = 0;
  RGBColor fore{0, 0, 0};
};

}  // namespace textlayout
