// TorvaTextEdit: the 3D-text editor's text box. Its layout operations are
// class-wide: they turn a text block into lines and one position per
// character, the same way for the text box's paint and for the object
// manager's build, so that the text box shows what the 3D text becomes.
#pragma once

#include <cstdint>

#include "core/qrArrayClass.h"
#include "scene/LineInfo.h"

class TextAttr;
class TextBlock;
class TextChar;

// Font metrics of one measured character: ascent, descent, widest
// character, leading.
struct txFontInfo {
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t widMax = 0;
  int16_t leading = 0;
};

// The fields of a LineInfo as the layout names them.
enum eLineMeasure { kLineLeftOffset = 0, kLineWidth = 1, kLineHeight = 2, kLineAscent = 3, kLineDescent = 4 };

// Measures one character (its low byte) in the installed font family (a
// reference of the installed fonts) with the style bits, at the size and
// width scale (percent): its advance into `width`, the font's metrics into
// `info`, both scaled to the whole-pixel advance the port gives it. The
// height scale does not enter.
void CalcCharInfo(unsigned short code, int fontFamily, int style, int size, int widthScale, int* width,
                  txFontInfo* info);

class TorvaTextEdit {
 public:
  // Measures and breaks the block into lines, then places every character
  // (and draws it into the current port when `draw` is set).
  static void RecalcText(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth, TextAttr& defaultAttr, bool draw,
                         int yOffset, int scrollX, int scrollY);
  // Sets every character's advance and rebuilds `lines`; `defaultAttr`
  // serves an empty text and a character whose attribute is missing.
  static void UpdateTextInfo(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth, TextAttr& defaultAttr);
  // Sets each line's left offset, justifies lines and writes every
  // character's position, from the lines of an UpdateTextInfo run on the
  // same text and width.
  static void CalcTextPosition(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth, TextAttr& defaultAttr,
                               bool draw, int yOffset, int scrollX, int scrollY);
  // Widens the advances of the characters first .. last so that the line
  // fills maxWidth - 5; spreads letters of a line without spaces when asked.
  static void JustifyLine(int maxWidth, qrArrayClass<TextChar*>& chars, int first, int last, bool spreadLetters);
};
