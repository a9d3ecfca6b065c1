/*
 * Builds text blocks from short strings and turns what the layout leaves in them into plain values
 * that tests can compare and print. Expected numbers come from metricsOf, which measures a listed
 * font in a small off-screen world, and actual ones from lineOf and charOf. The font list of the
 * shared TorvaTextManager must be loaded before measuring, or no font is found.
 */
#include "TextLayoutTestSupport.h"

#include <cmath>

#include "platform/quickdraw/InstalledFamilies.h"
#include "platform/quickdraw/QuickDraw.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "scene/qrFontRec.h"

namespace layouttest {

void apply(const AttrSpec& spec, TextAttr& a) {
  a.setFontName(spec.font);
  a.size = spec.size;
  a.alignment = spec.alignment;
  a.leading = spec.leading;
  a.spacing = spec.spacing;
  a.kerning = spec.kerning;
  a.widthScale = spec.widthScale;
  a.heightScale = spec.heightScale;
  a.baseShift = spec.baseShift;
  a.emWidth = spec.emWidth;
}

// An index outside the list or a world that can't be made returns found false with zeros, so
// callers check found before using the numbers. The world can be tiny because text is only
// measured in it, not drawn.
FontMetrics metricsOfListIndex(int index, int size, unsigned char code) {
  FontMetrics m;
  qrArrayClass<qrFontRec*>& list = TorvaTextManager::shared().GetFontList();
  if (index < 0 || index >= list.count) return m;
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 4, 4};
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr) return m;
  {
    GWorldSaver saver(world);
    // The list's family number is translated into the port's own before it is selected.
    TextFont(platform::portFamilyOfInstalled(list.data[index]->family));
    TextFace(list.data[index]->style);
    TextSize(int16_t(size));
    FontInfo info;
    GetFontInfo(&info);
    m.found = true;
    m.width = CharWidth(code);
    m.ascent = info.ascent;
    m.descent = info.descent;
    m.leading = info.leading;
  }
  DisposeGWorld(world);
  return m;
}

// The found flag decides, not the index, so an unlisted name can't pass off another font's
// measures as its own.
FontMetrics metricsOf(const char* font, int size, unsigned char code) {
  bool found = false;
  const int index = TorvaTextManager::shared().GetIndexOfFontWithName(font, &found);
  return found ? metricsOfListIndex(index, size, code) : FontMetrics{};
}

// Records are added in order, so digit k points at attrs[k]. Digits are not checked against the
// number of records, which lets a test ask for a missing one, and characters beyond the end of
// runs get record 0.
TextBlock* makeBlock(SceneX& scene, const std::string& text, const std::string& runs,
                     const std::vector<AttrSpec>& attrs) {
  auto* block = new TextBlock(&scene, "T1");
  for (const AttrSpec& spec : attrs) apply(spec, *block->AddAttr());
  for (size_t i = 0; i < text.size(); ++i) {
    TextChar* c = block->AddChar();
    const char t = text[i];
    c->code = t == '|' ? 13 : t == '/' ? 10 : t == '_' ? 1 : static_cast<unsigned char>(t);
    c->attrIndex = i < runs.size() ? runs[i] - '0' : 0;
  }
  return block;
}

LineExp lineOf(const LineInfo& line) {
  return LineExp{line.measures[0], line.measures[1], line.measures[2], line.measures[3],
                 line.measures[4], line.firstChar,   line.height,      line.flag != 0};
}

void PrintTo(const LineExp& l, std::ostream* os) {
  *os << "{left " << l.left << " width " << l.width << " height " << l.height << " ascent " << l.ascent << " descent "
      << l.descent << " start " << l.start << " leading " << l.maxLeading << (l.paragraph ? " paragraph}" : "}");
}

// Undoes the centring, so maxWidth must be the width the block was laid out with: at 500, a stored
// x of -247.5 gives 0.
CharExp charOf(const TextBlock& block, int i, int maxWidth) {
  const TextChar* c = block.getChar(i);
  return CharExp{c->x - 2.5 + maxWidth * 0.5, c->y, c->width, c->baseY, c->baseShift};
}

bool CharExp::operator==(const CharExp& o) const {
  const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
  return near(x, o.x) && near(y, o.y) && near(advance, o.advance) && near(baseY, o.baseY) && near(shift, o.shift);
}

void PrintTo(const CharExp& c, std::ostream* os) {
  *os << "{x " << c.x << " y " << c.y << " advance " << c.advance << " top " << c.baseY << " shift " << c.shift << "}";
}

}  // namespace layouttest
