// Line breaking: every character measured, words kept whole, lines closed at
// the wrap width and at every return.
#include <algorithm>
#include <vector>

#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "ui/panels/text/TextLayoutSupport.h"

using textlayout::CharMeasure;
using textlayout::truncToInt;

namespace {

// Looks every attribute's font up by name for the length of the layout, and
// puts the stored indices back on every path out.
class FontIndexLookup {
 public:
  explicit FontIndexLookup(TextBlock& block) : text(block) {
    TorvaTextManager& fonts = TorvaTextManager::shared();
    fonts.LoadFontMenu(nullptr);
    for (int k = 0; k < block.attrCount(); ++k) {
      TextAttr* a = block.getAttr(k);
      stored.push_back(a->fontIndex);
      a->fontIndex = fonts.GetIndexOfFontWithName(a->fontName);
    }
  }
  ~FontIndexLookup() {
    for (int k = 0; k < text.attrCount() && size_t(k) < stored.size(); ++k) text.getAttr(k)->fontIndex = stored[k];
  }
  FontIndexLookup(const FontIndexLookup&) = delete;
  FontIndexLookup& operator=(const FontIndexLookup&) = delete;

 private:
  TextBlock& text;
  std::vector<int> stored;
};

void raiseTo(LineInfo& line, int height, int ascent, int descent) {
  line.measures[kLineHeight] = std::max(line.measures[kLineHeight], height);
  line.measures[kLineAscent] = std::max(line.measures[kLineAscent], ascent);
  line.measures[kLineDescent] = std::max(line.measures[kLineDescent], descent);
}

void setMetrics(LineInfo& line, const CharMeasure& m) {
  line.measures[kLineHeight] = m.height();
  line.measures[kLineAscent] = m.ascent();
  line.measures[kLineDescent] = m.descent();
}

LineInfo newLine(int start, double maxLeading, bool paragraph) {
  LineInfo line;
  line.firstChar = start;
  line.height = maxLeading;
  line.flag = paragraph ? 1 : 0;
  return line;
}

// Takes the trailing white space before `end` off the line's width; the
// line's own characters only, so that an empty line never gives back the
// spaces of the line before it.
void closeLine(const TextBlock& text, LineInfo& line, int end) {
  int& width = line.measures[kLineWidth];
  for (int k = end - 1; k >= 0 && k >= line.firstChar && text.getChar(k)->IsWhitespace(); --k)
    width = truncToInt(double(width) - text.getChar(k)->width);
}

}  // namespace

void TorvaTextEdit::UpdateTextInfo(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth,
                                   TextAttr& defaultAttr) {
  lines.count = 0;
  if (!text) return;
  textlayout::LayoutPort port;
  FontIndexLookup lookup(*text);
  const int count = text->charCount();

  lines.add(newLine(0, 0, true));
  TextAttr& a0 = count > 0 ? textlayout::attrOf(*text, 0, defaultAttr) : defaultAttr;
  if (textlayout::fontAt(a0.fontIndex)) {
    setMetrics(lines.data[0], textlayout::measure(32, a0));
    lines.data[0].height = a0.CalcLeading();
  }
  const bool startsWithReturn = count > 0 && textlayout::isLineEnd(text->getChar(0)->code);

  int i = 0;
  while (i < count) {
    // Spaces (and the placeholder) stay on the line whatever its width.
    while (i < count && textlayout::isSpaceLike(text->getChar(i)->code)) {
      TextChar* c = text->getChar(i);
      const TextAttr& a = textlayout::attrOf(*text, i, defaultAttr);
      const CharMeasure m = textlayout::measure(c->code, a);
      LineInfo& line = lines.data[lines.count - 1];
      if (line.measures[kLineWidth] == 0) setMetrics(line, CharMeasure{});
      raiseTo(line, m.height(), m.ascent(), m.descent());
      c->width = textlayout::advanceOf(m, a);
      line.measures[kLineWidth] = truncToInt(double(line.measures[kLineWidth]) + m.width);
      const double leading = a.CalcLeading();
      if (i == line.firstChar || leading >= line.height) line.height = leading;
      ++i;
    }

    // The word: everything up to the next white space.
    int j = i, wordWidth = 0, wordHeight = 0, wordAscent = 0, wordDescent = 0, wordLeading = 0;
    for (; j < count && !text->getChar(j)->IsWhitespace(); ++j) {
      TextChar* c = text->getChar(j);
      const TextAttr& a = textlayout::attrOf(*text, j, defaultAttr);
      const CharMeasure m = textlayout::measure(c->code, a);
      c->width = textlayout::advanceOf(m, a);
      wordWidth = truncToInt(double(wordWidth) + c->width);
      wordHeight = std::max(wordHeight, m.height());
      wordAscent = std::max(wordAscent, m.ascent());
      wordDescent = std::max(wordDescent, m.descent());
      wordLeading = std::max(wordLeading, truncToInt(a.CalcLeading()));
    }

    // Wrap before a word that does not fit, unless it starts its line: a
    // word wider than the wrap width overflows. Only a word wraps: the
    // return after trailing spaces ends the line they are on.
    if (j > i && lines.data[lines.count - 1].firstChar != i &&
        double(maxWidth) - 5 < double(lines.data[lines.count - 1].measures[kLineWidth]) + wordWidth) {
      closeLine(*text, lines.data[lines.count - 1], i);
      lines.add(newLine(i, wordLeading, false));
    }

    LineInfo& line = lines.data[lines.count - 1];
    line.measures[kLineWidth] = truncToInt(double(line.measures[kLineWidth]) + wordWidth);
    raiseTo(line, wordHeight, wordAscent, wordDescent);
    if (line.firstChar == i)
      line.height = (i == 0 && startsWithReturn) ? a0.CalcLeading() : double(wordLeading);
    else
      line.height = std::max(line.height, double(wordLeading));

    // Returns end their line; an empty line takes its return's font.
    while (j < count && textlayout::isLineEnd(text->getChar(j)->code)) {
      TextChar* c = text->getChar(j);
      const TextAttr& a = textlayout::attrOf(*text, j, defaultAttr);
      const CharMeasure m = textlayout::measure(c->code, a);
      c->width = 0;
      closeLine(*text, lines.data[lines.count - 1], j);
      LineInfo next = newLine(j + 1, a.CalcLeading(), true);
      setMetrics(next, m);
      lines.add(next);
      ++j;
    }
    i = j;
  }
}
