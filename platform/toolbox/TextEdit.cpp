/*
 * Keeps the text, selection and caret of edit fields and draws them in each record's port. Line
 * positions aren't stored: lineStarts finds them again from the carriage returns for each draw,
 * click or vertical move. Keys, paste, insert and delete change the text through replaceSelection
 * and then redraw the view. Cut, copy and paste work on one scrap shared by the records, which
 * meets the clipboard only in TEFromScrap and TEToScrap.
 */
#include "platform/toolbox/TextEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Scrap.h"

namespace {

// The engine's private scrap, shared by every record.
std::string& scrap() {
  static std::string text;
  return text;
}

constexpr char kLineBreak = '\r';

// Start of each line (index into the text); a line ends before the next
// start's break, or at the text's end.
std::vector<int32_t> lineStarts(const TERec& te) {
  // Empty text still has one line, starting at 0. "ab\rc" gives 0 and 3, and a break at the very
  // end opens an empty last line.
  std::vector<int32_t> starts{0};
  for (int32_t i = 0; i < static_cast<int32_t>(te.text.size()); ++i)
    if (te.text[size_t(i)] == kLineBreak) starts.push_back(i + 1);
  return starts;
}

int32_t lineOf(const std::vector<int32_t>& starts, int32_t offset) {
  return static_cast<int32_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

int32_t lineEnd(const TERec& te, const std::vector<int32_t>& starts, int32_t line) {
  return line + 1 < static_cast<int32_t>(starts.size()) ? starts[size_t(line) + 1] - 1
                                                        : static_cast<int32_t>(te.text.size());
}

// Draws with the record's font in its port; the caller's port and font come back after.
class DrawScope {
 public:
  explicit DrawScope(const TERec& te) : m_Port(te.inPort) {
    m_Font = GetPortTextFont(te.inPort);
    m_Face = GetPortTextFace(te.inPort);
    m_Size = GetPortTextSize(te.inPort);
    TextFont(te.txFont);
    TextFace(te.txFace);
    TextSize(te.txSize);
  }
  // This body runs before m_Port is destroyed, so the font goes back into the record's port before
  // the caller's port returns.
  ~DrawScope() {
    TextFont(m_Font);
    TextFace(m_Face);
    TextSize(m_Size);
  }

 private:
  PortSaver m_Port;
  int16_t m_Font, m_Face, m_Size;
};

int16_t widthOf(const TERec& te, int32_t from, int32_t to) {
  if (to <= from) return 0;
  return TextWidth(te.text.data(), static_cast<int16_t>(from), static_cast<int16_t>(to - from));
}

// The pixel position of an offset: its line's top and the x before it.
Point positionOf(const TERec& te, const std::vector<int32_t>& starts, int32_t offset) {
  const int32_t line = lineOf(starts, offset);
  Point p;
  p.v = static_cast<int16_t>(te.destRect.top + line * te.lineHeight);
  p.h = static_cast<int16_t>(te.destRect.left + widthOf(te, starts[size_t(line)], offset));
  return p;
}

// Inverts the selection, or the caret when it is shown, of an active record.
void invertHighlight(const TERec& te) {
  if (!te.active) return;
  const std::vector<int32_t> starts = lineStarts(te);
  if (te.selStart == te.selEnd) {
    if (!te.caretShown) return;
    const Point p = positionOf(te, starts, te.selStart);
    // The caret is one pixel wide, just left of the offset's x, and a full line high.
    const Rect caret{p.v, static_cast<int16_t>(p.h - 1), static_cast<int16_t>(p.v + te.lineHeight), p.h};
    InvertRect(&caret);
    return;
  }
  const int32_t first = lineOf(starts, te.selStart), last = lineOf(starts, te.selEnd);
  for (int32_t line = first; line <= last; ++line) {
    // Cuts the selection to this line: in "ab\rcd" a selection from 1 to 4 covers 1 to 2 on the
    // first line and 3 to 4 on the second.
    const int32_t from = std::max(te.selStart, starts[size_t(line)]);
    const int32_t to = std::min(te.selEnd, lineEnd(te, starts, line));
    const Point a = positionOf(te, starts, from);
    int16_t right = static_cast<int16_t>(te.destRect.left + widthOf(te, starts[size_t(line)], to));
    // A selected line break reaches to the view's right edge.
    if (line < last) right = te.viewRect.right;
    const Rect r{a.v, a.h, static_cast<int16_t>(a.v + te.lineHeight), right};
    InvertRect(&r);
  }
}

// Draws the visible part of the record, clipped to its view.
void draw(const TERec& te, const Rect& within, bool erase) {
  Rect area;
  if (!SectRect(&within, &te.viewRect, &area)) return;
  DrawScope scope(te);
  RgnHandle saved = NewRgn();
  GetClip(saved);
  ClipRect(&area);
  if (erase) EraseRect(&area);
  const std::vector<int32_t> starts = lineStarts(te);
  for (size_t line = 0; line < starts.size(); ++line) {
    const int32_t from = starts[line], to = lineEnd(te, starts, static_cast<int32_t>(line));
    MoveTo(te.destRect.left, static_cast<int16_t>(te.destRect.top + int32_t(line) * te.lineHeight + te.fontAscent));
    if (to > from) DrawText(te.text.data(), static_cast<int16_t>(from), static_cast<int16_t>(to - from));
  }
  // Comes after the text because it inverts the pixels that are already there.
  invertHighlight(te);
  SetClip(saved);
  DisposeRgn(saved);
}

// Erases first, so that the old highlight is gone before the new one is inverted. A record made
// without a port is skipped.
void redraw(const TERec& te) {
  if (te.inPort) draw(te, te.viewRect, true);
}

// An empty string deletes the selection, and an empty selection makes this an insertion. Needs 0
// <= selStart <= selEnd <= text size, as the difference becomes an unsigned count. The caret and
// the anchor end up after the new text; drawing is left to the caller.
void replaceSelection(TERec& te, const std::string& with) {
  te.text.replace(size_t(te.selStart), size_t(te.selEnd - te.selStart), with);
  te.selStart = te.selEnd = te.selStart + static_cast<int32_t>(with.size());
  te.clickAnchor = te.selStart;
}

int32_t clampOffset(const TERec& te, int32_t offset) {
  return std::clamp(offset, int32_t(0), static_cast<int32_t>(te.text.size()));
}

// The offset nearest to a point: the line under it, the closest character boundary.
int32_t offsetAt(const TERec& te, Point pt) {
  const std::vector<int32_t> starts = lineStarts(te);
  // A zero line height must not be divided by. Points above or below the text are moved to the
  // first or last line.
  int32_t line = te.lineHeight > 0 ? (pt.v - te.destRect.top) / te.lineHeight : 0;
  line = std::clamp(line, int32_t(0), static_cast<int32_t>(starts.size()) - 1);
  const int32_t from = starts[size_t(line)], to = lineEnd(te, starts, line);
  DrawScope scope(te);
  int32_t best = from;
  int bestDistance = 1 << 30;
  // Tries each boundary, the line's end included; a tie keeps the earlier one. With characters 10
  // pixels wide, a click 15 pixels in gives the boundary at 10, and one 16 pixels in gives the one
  // at 20.
  for (int32_t k = from; k <= to; ++k) {
    const int distance = std::abs(te.destRect.left + widthOf(te, from, k) - pt.h);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = k;
    }
  }
  return best;
}

}  // namespace

// The handle is a pointer allocated apart from the record, so TEDispose has two things to free.
TEHandle TENew(const Rect* destRect, const Rect* viewRect) {
  if (!destRect || !viewRect) return nullptr;
  auto* te = new TERec;
  te->destRect = *destRect;
  te->viewRect = *viewRect;
  GetPort(&te->inPort);
  if (te->inPort) {
    te->txFont = GetPortTextFont(te->inPort);
    te->txFace = GetPortTextFace(te->inPort);
    te->txSize = GetPortTextSize(te->inPort);
  }
  // Line height and ascent are taken once, here; a later change of the port's font doesn't alter
  // them.
  FontInfo info;
  GetFontInfo(&info);
  te->fontAscent = info.ascent;
  te->lineHeight = static_cast<int16_t>(info.ascent + info.descent + info.leading);
  return new TEPtr(te);
}

void TEDispose(TEHandle te) {
  if (!te) return;
  delete *te;
  delete te;
}

// Null text or a length of zero or less empties the record. The caret goes to the end, and nothing
// is redrawn here.
void TESetText(const void* text, int32_t length, TEHandle te) {
  if (!te) return;
  (*te)->text.assign(static_cast<const char*>(text), text && length > 0 ? size_t(length) : 0);
  (*te)->selStart = (*te)->selEnd = (*te)->clickAnchor = static_cast<int32_t>((*te)->text.size());
}

// A null handle gives a shared empty string, so the reference is good either way.
const std::string& TEGetText(TEHandle te) {
  static const std::string none;
  return te ? (*te)->text : none;
}

// The ends may come in either order and are pulled into the text. The lower one becomes the anchor
// for a later extending click.
void TESetSelect(int32_t selStart, int32_t selEnd, TEHandle te) {
  if (!te) return;
  TERec& r = **te;
  r.selStart = clampOffset(r, std::min(selStart, selEnd));
  r.selEnd = clampOffset(r, std::max(selStart, selEnd));
  r.clickAnchor = r.selStart;
  redraw(r);
}

void TEActivate(TEHandle te) {
  if (!te) return;
  (*te)->active = true;
  (*te)->caretShown = true;
  (*te)->caretTime = TickCount();
  redraw(**te);
}

// caretShown can stay set, since invertHighlight draws nothing for an inactive record.
void TEDeactivate(TEHandle te) {
  if (!te) return;
  (*te)->active = false;
  redraw(**te);
}

void TEKey(int16_t key, TEHandle te) {
  if (!te) return;
  TERec& r = **te;
  const int32_t size = static_cast<int32_t>(r.text.size());
  switch (key) {
    case kBackspaceCharCode:
      // With no selection, the character before the caret is selected first, so that the same
      // replacement removes it. At offset 0 nothing changes.
      if (r.selStart == r.selEnd && r.selStart > 0) --r.selStart;
      replaceSelection(r, "");
      break;
    case kDeleteCharCode:
      if (r.selStart == r.selEnd && r.selEnd < size) ++r.selEnd;
      replaceSelection(r, "");
      break;
    case kLeftArrowCharCode:
      // A selection collapses to its end on the arrow's side: with 2 to 5 selected, Left gives 2
      // and Right gives 5.
      r.selStart = r.selEnd = r.selStart == r.selEnd ? std::max(0, r.selStart - 1) : r.selStart;
      break;
    case kRightArrowCharCode:
      r.selStart = r.selEnd = r.selStart == r.selEnd ? std::min(size, r.selEnd + 1) : r.selEnd;
      break;
    case kUpArrowCharCode:
    case kDownArrowCharCode: {
      const std::vector<int32_t> starts = lineStarts(r);
      Point p = positionOf(r, starts, r.selStart);
      // Moves the point by one line and lets offsetAt find the nearest character there. Its
      // clamping keeps Down on the last line.
      p.v = static_cast<int16_t>(p.v + (key == kUpArrowCharCode ? -r.lineHeight : r.lineHeight));
      if (p.v < r.destRect.top) p.v = r.destRect.top;
      r.selStart = r.selEnd = offsetAt(r, p);
      break;
    }
    default:
      if (key == kReturnCharCode || (key >= 32 && key < 256)) replaceSelection(r, std::string(1, char(key)));
      break;
  }
  // Ignored keys come here too: the caret shows at once and its blink starts over.
  r.clickAnchor = r.selStart;
  r.caretShown = true;
  r.caretTime = TickCount();
  redraw(r);
}

void TEClick(Point pt, bool extend, TEHandle te) {
  if (!te) return;
  TERec& r = **te;
  const int32_t at = offsetAt(r, pt);
  if (extend) {
    // The anchor stays while the ends are ordered around it: with the anchor at 5, extending to 2
    // selects 2 to 5, and then extending to 8 selects 5 to 8.
    r.selStart = std::min(r.clickAnchor, at);
    r.selEnd = std::max(r.clickAnchor, at);
  } else {
    r.selStart = r.selEnd = r.clickAnchor = at;
  }
  r.caretShown = true;
  r.caretTime = TickCount();
  redraw(r);
}

void TEIdle(TEHandle te) {
  if (!te || !(*te)->active || (*te)->selStart != (*te)->selEnd) return;
  TERec& r = **te;
  if (TickCount() - r.caretTime >= GetCaretTime()) {
    r.caretTime = TickCount();
    r.caretShown = !r.caretShown;
    redraw(r);
  }
  // Asks for idle time at the next blink, counted from the last change. Inactive records and those
  // with a selection have returned above, having no caret to blink.
  RequestIdleAt(r.caretTime + GetCaretTime());
}

// Doesn't erase, so the area must already hold plain background: inverting over an old highlight
// would undo it.
void TEUpdate(const Rect* rUpdate, TEHandle te) {
  if (!te || !rUpdate) return;
  draw(**te, *rUpdate, false);
}

// An empty selection empties the scrap too.
void TECopy(TEHandle te) {
  if (!te) return;
  const TERec& r = **te;
  scrap() = r.text.substr(size_t(r.selStart), size_t(r.selEnd - r.selStart));
}

void TECut(TEHandle te) {
  TECopy(te);
  TEDelete(te);
}

void TEDelete(TEHandle te) {
  if (!te) return;
  replaceSelection(**te, "");
  redraw(**te);
}

void TEInsert(const void* text, int32_t length, TEHandle te) {
  if (!te || !text || length <= 0) return;
  TERec& r = **te;
  // The selection is dropped, not replaced: with 2 to 5 selected, the text goes in at 5.
  r.selStart = r.selEnd;
  replaceSelection(r, std::string(static_cast<const char*>(text), size_t(length)));
  redraw(r);
}

// With an empty scrap this just deletes the selection.
void TEPaste(TEHandle te) {
  if (!te) return;
  replaceSelection(**te, scrap());
  redraw(**te);
}

void TEStylePaste(TEHandle te) { TEPaste(te); }

OSErr TEFromScrap() {
  ScrapRef ref = nullptr;
  if (GetCurrentScrap(&ref) != noErr) return noScrapErr;
  int32_t size = 0;
  // A clipboard without text empties the private scrap, while a failed read further down leaves it
  // as it was.
  if (GetScrapFlavorSize(ref, kScrapFlavorTypeText, &size) != noErr || size <= 0) {
    scrap().clear();
    return noTypeErr;
  }
  std::string text(size_t(size), '\0');
  if (GetScrapFlavorData(ref, kScrapFlavorTypeText, &size, text.data()) != noErr) return noTypeErr;
  text.resize(size_t(size));
  scrap() = std::move(text);
  return noErr;
}

// Doesn't clear the clipboard first; that is left to the caller.
OSErr TEToScrap() {
  ScrapRef ref = nullptr;
  if (GetCurrentScrap(&ref) != noErr) return noScrapErr;
  return static_cast<OSErr>(PutScrapFlavor(ref, kScrapFlavorTypeText, kScrapFlavorMaskNone,
                                           static_cast<int32_t>(scrap().size()), scrap().data()));
}

const std::string& TEScrapText() { return scrap(); }

int16_t IdenticalText(const void* a, const void* b, int32_t aLength, int32_t bLength, void*) {
  // Equal lengths keep memcmp inside both texts. Two empty texts are identical without their
  // pointers being read.
  if (aLength != bLength) return 1;
  if (aLength <= 0) return 0;
  return std::memcmp(a, b, size_t(aLength)) == 0 ? 0 : 1;
}
