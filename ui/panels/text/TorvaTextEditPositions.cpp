// Placement: each line's offset from its alignment, justification, and every
// character's position (drawn when asked).
#include <algorithm>

#include "platform/quickdraw/InstalledFamilies.h"
#include "platform/quickdraw/Pen.h"
#include "platform/quickdraw/Ports.h"
#include "platform/quickdraw/Text.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/qrFontRec.h"
#include "ui/panels/text/TextLayoutSupport.h"

using textlayout::truncToInt;

namespace {

// Turns the line table into a position for each character and, when asked, draws it. RecalcText
// has UpdateTextInfo measure and break the text, then CalcTextPosition walks the characters once
// with a running baseline, a running x and a line index. Placement starts each line before its
// characters are placed, because justifying changes their stored widths and the walk adds those
// widths up. The enum gives the values that an attribute's alignment is compared with.
enum eAlignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignJustify = 3, kAlignJustifyAll = 4 };

// Refers to the caller's text and lines and points at the text's own characters, so a width
// changed by JustifyLine is the one the walk reads next.
struct Placement {
  TextBlock& text;
  qrArrayClass<LineInfo>& lines;
  qrArrayClass<TextChar*> chars;
  int maxWidth;

  // Line k's left offset from the alignment of the attribute that opens it;
  // justifies it where the alignment asks.
  void startLine(int k, int alignment) {
    LineInfo& line = lines.data[k];
    const int width = line.measures[kLineWidth];
    const bool last = k == lines.count - 1;
    // One past the line's last character, so nextStart - 1 is the return or the space that closes
    // it.
    const int nextStart = last ? chars.count : lines.data[k + 1].firstChar;
    int offset = 0;
    if (alignment == kAlignCentre)
      offset = truncToInt((double(maxWidth) - width - 5) * 0.5);
    else if (alignment == kAlignRight)
      offset = truncToInt(double(maxWidth) - width - 5);
    // Five units of the wrap width are kept free. With maxWidth 205 and a line of 100, centre
    // gives 50 and right gives 100; a right-aligned line of 240 gives -40 and sticks out on the
    // left.
    line.measures[kLineLeftOffset] = offset;
    if (alignment == kAlignJustify) {
      const bool endsParagraph =
          nextStart >= 1 && nextStart - 1 < chars.count && textlayout::isLineEnd(chars.data[nextStart - 1]->code);
      // Plain justification leaves the text's last line and any line closed by a return at their
      // natural width; the other mode below stretches those too.
      if (!last && !endsParagraph) TorvaTextEdit::JustifyLine(maxWidth, chars, line.firstChar, nextStart - 1, false);
    } else if (alignment == kAlignJustifyAll) {
      TorvaTextEdit::JustifyLine(maxWidth, chars, line.firstChar, (last ? chars.count : nextStart) - 1, true);
    }
  }

  // The x of a character on a line, from where the line's run has got to.
  int xOf(int alignment, const LineInfo& line, int runX) const {
    // The alignment is that of the character being placed, while the line's stored offset came
    // from the attribute that opens the line. For maxWidth 205, width 100 and runX 10, right
    // alignment gives 110.
    const double width = line.measures[kLineWidth];
    if (alignment == kAlignCentre) return truncToInt((maxWidth - width - 5) * 0.5 + runX);
    if (alignment == kAlignRight) return truncToInt(double(runX) - 5 + maxWidth - width);
    return runX;
  }
};

void drawChar(const TextChar& c, const TextAttr& a, int64_t h, int64_t v) {
  // The position arrives in 64 bits and is clamped before it is narrowed: 40000 becomes 32767
  // instead of wrapping round to a negative coordinate.
  MoveTo(int16_t(std::clamp<int64_t>(h, -32768, 32767)), int16_t(std::clamp<int64_t>(v, -32768, 32767)));
  if (const qrFontRec* font = textlayout::fontAt(a.fontIndex)) {
    TextFont(platform::portFamilyOfInstalled(font->family));
    TextFace(font->style);
    TextSize(int16_t(std::clamp(truncToInt(a.size), 0, 32767)));
  }
  ForeColor(blackColor);
  const uint8_t byte = uint8_t(c.code & 0xFF);
  // A QuickDraw Point holds the vertical part first, so the height scale leads. Against the
  // denominator of 100 both scales are percentages.
  const Point numer{int16_t(std::clamp(truncToInt(a.heightScale), 0, 32767)),
                    int16_t(std::clamp(truncToInt(a.widthScale), 0, 32767))};
  StdText(1, &byte, numer, Point{100, 100});
}

}  // namespace

void TorvaTextEdit::RecalcText(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth, TextAttr& defaultAttr,
                               bool draw, int yOffset, int scrollX, int scrollY) {
  UpdateTextInfo(text, lines, maxWidth, defaultAttr);
  CalcTextPosition(text, lines, maxWidth, defaultAttr, draw, yOffset, scrollX, scrollY);
}

void TorvaTextEdit::CalcTextPosition(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth,
                                     TextAttr& defaultAttr, bool draw, int yOffset, int scrollX, int scrollY) {
  if (!text || lines.count == 0) return;
  textlayout::LayoutPort port;
  Placement place{*text, lines, {}, maxWidth};
  const int count = text->charCount();
  for (int i = 0; i < count; ++i) place.chars.add(text->getChar(i));

  // The first baseline lies one line height below the top, and each later one adds its own line's
  // height: heights 14 and 16 give 14 and 30.
  int baseY = truncToInt(lines.data[0].height);
  place.startLine(0, (count > 0 ? textlayout::attrOf(*text, 0, defaultAttr) : defaultAttr).alignment);
  int runX = 0, L = 0;
  // Reads line L + 1 without a check, so callers must first make sure that it exists.
  const auto enterLine = [&](int alignment) {
    baseY = truncToInt(double(baseY) + lines.data[L + 1].height);
    place.startLine(L + 1, alignment);
    runX = 0;
    ++L;
  };

  for (int i = 0; i < count; ++i) {
    TextChar* c = text->getChar(i);
    const TextAttr& a = textlayout::attrOf(*text, i, defaultAttr);
    const int alignment = a.alignment;
    const bool lineEnd = textlayout::isLineEnd(c->code);
    // A wrapped line begins.
    if (!lineEnd && L + 1 < lines.count && i == lines.data[L + 1].firstChar) enterLine(alignment);

    const LineInfo& line = lines.data[L];
    const int x = place.xOf(alignment, line, runX);
    const int y = truncToInt(baseY + (-0.01 * a.baseShift) * line.measures[kLineHeight]);
    // The text is centred on the middle of the wrap width.
    c->x = x + 2.5 - maxWidth * 0.5;
    c->y = y;
    c->baseY = baseY - line.height;
    c->baseShift = double(baseY) - y;

    if (lineEnd) {
      // The line after a return takes its alignment from the character
      // after it, or from the return when it ends the text.
      if (L + 1 < lines.count && lines.data[L + 1].firstChar == i + 1)
        enterLine(textlayout::attrOf(*text, i + 1 < count ? i + 1 : i, defaultAttr).alignment);
      // A return gets a position but is not drawn and adds no width to the run.
      continue;
    }
    if (draw) drawChar(*c, a, int64_t(x) - scrollX + 5, int64_t(y) + 5 + yOffset - scrollY);
    runX = truncToInt(double(runX) + c->width);
  }
}

// Both ends are inclusive. White space at the end is left out first, so the last visible character
// meets the margin.
void TorvaTextEdit::JustifyLine(int maxWidth, qrArrayClass<TextChar*>& chars, int first, int last, bool spreadLetters) {
  if (first < 0) first = 0;
  if (last >= chars.count) last = chars.count - 1;
  while (last >= first && chars.data[last]->IsWhitespace()) --last;

  int total = 0, spaces = 0, letters = 0;
  for (int k = first; k <= last; ++k) {
    total = truncToInt(double(total) + chars.data[k]->width);
    if (chars.data[k]->IsWhitespace())
      ++spaces;
    else
      ++letters;
  }
  // An empty line, or one of white space alone, has nothing to stretch.
  if (total == 0) return;
  const double extra = double(maxWidth) - total - 5;
  const double perSpace = spaces > 0 ? extra / spaces : 0;
  // Letters are spread only on a line without spaces, over the gaps between them: five letters
  // share the extra in four parts.
  const double perLetter = spreadLetters && spaces == 0 && letters > 1 ? extra / (letters - 1) : 0;

  // Each accumulator hands out whole pixels as its sum passes them, so the
  // remainders land on later characters; the last one is never widened.
  double spaceSum = 0, letterSum = 0;
  int spaceGiven = 0, letterGiven = 0;
  for (int k = first; k <= last; ++k) {
    TextChar* c = chars.data[k];
    if (c->IsWhitespace()) {
      spaceSum += perSpace;
      // With maxWidth 205 and a total of 190 the extra is 10; four spaces get 2.5 each, handed out
      // as 2, 3, 2 and 3.
      c->width += truncToInt(spaceSum - spaceGiven);
      spaceGiven = truncToInt(spaceSum);
    } else if (k < last && perLetter > 0) {
      letterSum += perLetter;
      c->width += truncToInt(letterSum - letterGiven);
      letterGiven = truncToInt(letterSum);
    }
  }
}
