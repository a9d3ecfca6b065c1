// The text box's display and mouse: construction, the paint with its
// selection highlight and caret, the blink, and the mapping between points
// and caret positions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "ui/panels/text/TextLayoutSupport.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/panels/text/TorvaTextEditState.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrShapes.h"

using textlayout::truncToInt;

namespace {

constexpr unsigned short kBoxGrey = 0xEEEE;
constexpr unsigned short kHighlightGrey = 0xC5C5;

// A character's x in text coordinates, taken back from its centred place.
int textX(const TextChar& c, int maxWidth) { return int(std::lround(c.x - 2.5 + maxWidth * 0.5)); }

// Where a run that has got to runX lies on a line of that alignment.
int alignedX(int alignment, const LineInfo& line, int maxWidth, int runX) {
  // Alignment 1 centres the run and 2 puts it against the right margin, both keeping 5 pixels
  // free; other values return runX as it came. With maxWidth 205, a line width of 100 and runX 30,
  // centring gives (205 - 100 - 5) * 0.5 + 30 = 80 and the right margin gives 30 - 5 + 205 - 100 =
  // 130.
  const double width = line.measures[kLineWidth];
  if (alignment == 1) return truncToInt((maxWidth - width - 5) * 0.5 + runX);
  if (alignment == 2) return truncToInt(double(runX) - 5 + maxWidth - width);
  return runX;
}

}  // namespace

// `text` is dereferenced at once, so it must not be null. The box works on its own copy; the scrap
// block is created beside it. defaultAttr goes in first and takeAttrBeforeCaret then overrides it
// if the text supplies an attribute, which leaves the default for an empty text.
TorvaTextEdit::TorvaTextEdit(qrRect& rect, qrWindow* parent, long id, int maxWidth, TextBlock* text,
                             TextAttr* defaultAttr)
    : qrControl(rect, parent, "", id), m_MaxWidth(maxWidth) {
  m_Lines.step = 10;
  m_UndoStates.step = 10;
  m_TextBlock = TorvaTextEditCopyBlock(text, "__TempTorvaTextBlock");
  m_ScrapBlock = TorvaTextEditNewBlock(text, "__TempTorvaTextBlockPrivateScrap");
  m_CaretPos = m_TextBlock->charCount();
  if (defaultAttr) m_TypingAttr = *defaultAttr;
  takeAttrBeforeCaret();
  // The block's own lines are taken over so that width, height and hit tests have something to
  // work with before the first layout.
  for (int i = 0; i < text->lineCount(); ++i) m_Lines.add(*text->getLine(i));
  m_LastBlink = TickCount();
  // Without a text, Reset keeps the copy made above and records it as the first undo state, so the
  // working block must already exist here.
  Reset(nullptr);
}

TorvaTextEdit::~TorvaTextEdit() {
  Close();
  qrEvent::ForgetWindow(this);
}

void TorvaTextEdit::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaTextEdit"); }

void TorvaTextEdit::SetWindowRect(qrRect& rect) {
  qrControl::SetWindowRect(rect);
  // Passing the unchanged width writes it to the block again and repaints; false keeps a mere
  // resize out of the undo list.
  SetMaxWidth(m_MaxWidth, false);
}

void TorvaTextEdit::GetCaretInfo(int* x, int* y, int* ascent) const {
  if (x) *x = m_CaretX;
  if (y) *y = m_CaretY;
  if (ascent) *ascent = m_CaretAscent;
}

int TorvaTextEdit::GetTextBlockWidth() const {
  int widest = 0;
  for (int i = 0; i < m_Lines.count; ++i) widest = std::max(widest, int(m_Lines.data[i].measures[kLineWidth]));
  return widest;
}

int TorvaTextEdit::GetTextBlockHeight() const {
  int sum = 0, descent = 0;
  for (int i = 0; i < m_Lines.count; ++i) {
    // The sum is cut to whole pixels after each line, as layout() does for its baselines, so both
    // agree. Two lines of height 14.6 give 14 and then 28, not 29; the deepest descent of any line
    // is added at the end.
    sum = truncToInt(double(sum) + m_Lines.data[i].height);
    descent = std::max(descent, int(m_Lines.data[i].measures[kLineDescent]));
  }
  return sum + descent;
}

void TorvaTextEdit::SetSelection(int caret, int size, bool forward) {
  const int count = m_TextBlock ? m_TextBlock->charCount() : 0;
  m_CaretPos = std::clamp(caret, 0, count);
  // The caret is clamped first because the room left for the selection depends on it. In a text of
  // 10 characters, caret 8 with size 5 becomes size 2; negative sizes become 0.
  m_SelSize = std::clamp(size, 0, count - m_CaretPos);
  m_SelForward = forward;
  takeAttrBeforeCaret();
}

bool TorvaTextEdit::isLineEndAt(int i) const {
  const TextChar* c = m_TextBlock ? m_TextBlock->getChar(i) : nullptr;
  return c && textlayout::isLineEnd(c->code);
}

void TorvaTextEdit::Relayout() { layout(nullptr); }

// Works in passes: measure and break, position, walk the lines for caret and highlight, then
// position again while drawing. A null device ends it after the walk, with the caret fields set
// and the advances still justified; the next run's UpdateTextInfo sets them afresh.
void TorvaTextEdit::layout(qrDevice* device) {
  if (!m_TextBlock) return;
  TextBlock& text = *m_TextBlock;
  UpdateTextInfo(&text, m_Lines, m_MaxWidth, m_TypingAttr);
  const int count = text.charCount();
  // The drawing pass justifies again: it starts from the natural advances.
  std::vector<double> natural(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) natural[size_t(i)] = text.getChar(i)->width;
  CalcTextPosition(&text, m_Lines, m_MaxWidth, m_TypingAttr, false, 0, m_ScrollX, m_ScrollY);
  if (m_Lines.count == 0) return;

  // The caret before the walk: line 0's start.
  int baseY = truncToInt(m_Lines.data[0].height);
  // These defaults hold when no line in the walk claims the caret, as in an empty text. With
  // characters present, caret 0 takes the placed x of the first one instead.
  m_CaretX = m_Lines.data[0].measures[kLineLeftOffset];
  m_CaretY = baseY;
  m_CaretAscent = m_Lines.data[0].measures[kLineAscent];
  m_CaretLine = 0;
  if (m_CaretPos == 0 && count > 0) m_CaretX = textX(*text.getChar(0), m_MaxWidth);

  const int selEnd = m_CaretPos + m_SelSize;
  for (int L = 0; L < m_Lines.count; ++L) {
    const LineInfo& line = m_Lines.data[L];
    if (L > 0) baseY = truncToInt(double(baseY) + line.height);
    const int first = line.firstChar;
    const int next = L + 1 < m_Lines.count ? m_Lines.data[L + 1].firstChar : count;
    // A caret on a line's first character belongs to that line. This overrides the place the
    // previous line's last character gave it, so at a soft wrap the caret shows at the start of
    // the lower line.
    if (L > 0 && first == m_CaretPos) {
      m_CaretX = line.measures[kLineLeftOffset];
      m_CaretY = baseY;
      m_CaretAscent = line.measures[kLineAscent];
      m_CaretLine = L;
    }
    int runX = 0;
    for (int i = std::max(first, 0); i < next && i < count; ++i) {
      const TextChar& c = *text.getChar(i);
      // Line ends get no highlight and add nothing to runX. A caret right behind one is therefore
      // placed by the line-start case above, not by the case below.
      if (textlayout::isLineEnd(c.code)) continue;
      const int x = textX(c, m_MaxWidth);
      if (device && i >= m_CaretPos && i < selEnd && c.width > 0) {
        const int left = x - m_ScrollX + kMargin;
        const int top = truncToInt(c.y) - m_ScrollY + kMargin - line.measures[kLineAscent];
        // The highlight is cut at the wrap margin, and the extra pixel covers gaps left by
        // truncation. With maxWidth 200, x 190 and advance 12, min(202, 195) - 190 + 1 makes it 6
        // wide.
        const int width = truncToInt(std::min(double(x) + c.width, double(m_MaxWidth) - 5) - x) + 1;
        qrShapes::PaintRect(qrRect(left, top, left + width, top + line.measures[kLineHeight]),
                            qrShapes::Grey(kHighlightGrey));
      }
      runX = truncToInt(double(runX) + c.width);
      if (i + 1 == m_CaretPos && first != m_CaretPos) {
        TextAttr fallback = m_TypingAttr;
        // The caret stands behind character i, so its x comes from the advances summed so far,
        // shifted by that character's alignment. The advances are already justified here, which
        // keeps the caret in step with the drawn text.
        m_CaretX = alignedX(textlayout::attrOf(text, i, fallback).alignment, line, m_MaxWidth, runX);
        m_CaretY = baseY;
        m_CaretAscent = line.measures[kLineAscent];
        m_CaretLine = L;
      }
    }
  }
  if (!device) return;
  for (int i = 0; i < count; ++i) text.getChar(i)->width = natural[size_t(i)];
  // Drawing comes after the walk so that the glyphs lie on top of the highlight rectangles.
  CalcTextPosition(&text, m_Lines, m_MaxWidth, m_TypingAttr, true, 0, m_ScrollX, m_ScrollY);
}

void TorvaTextEdit::Update(qrDevice& device) { layout(&device); }

void TorvaTextEdit::PaintCaret(qrDevice&) {
  const long x = long(m_CaretX) - m_ScrollX + kMargin;
  const long y = long(m_CaretY) - m_ScrollY + kMargin;
  // In the off phase the line is drawn in the box's background grey rather than left out.
  const RGBColor colour = m_CaretOn ? qrShapes::Grey(0) : qrShapes::Grey(kBoxGrey);
  qrShapes::Line(x, y, x, y - m_CaretAscent, colour);
}

bool TorvaTextEdit::hasFocus() { return GetFocusWindow() == this; }

bool TorvaTextEdit::OnPaint(qrEvent&) {
  if (!m_TextBlock || IsHidden()) return false;
  qrOffscreenDevice device(this);
  qrRect client;
  GetClientRect(client);
  const long L = client.Left(), T = client.Top(), R = client.Right(), B = client.Bottom();
  const bool disabled = IsDisabled();
  qrRect inside = client;
  inside.Inset(1, 1);
  // The shading right of the wrap width covers the rest; without a wrap
  // width nothing else would clear it.
  if (m_MaxWidth > 0 && inside.Right() > L + m_MaxWidth + 6)
    inside = qrRect(inside.Left(), inside.Top(), L + m_MaxWidth + 6, inside.Bottom());
  qrShapes::PaintRect(inside, qrShapes::Grey(kBoxGrey));
  const long frame[] = {L, T, L, B - 1, R - 1, B - 1, R - 1, T, L, T};
  qrShapes::Polyline(frame, 5, disabled ? qrShapes::Rgb(qrColor(qrColor::eUIShadow)) : qrShapes::Grey(0));
  const long upper[] = {L + 1, B - 2, L + 1, T + 1, R - 2, T + 1};
  const long lower[] = {R - 2, T + 2, R - 2, B - 2, L + 2, B - 2};
  qrShapes::Polyline(upper, 3, qrShapes::Rgb(qrColor(disabled ? qrColor::eUIShadow : qrColor::eUIDarkFace)));
  qrShapes::Polyline(lower, 3, qrShapes::Rgb(qrColor(qrColor::eUIHighlight)));
  if (m_MaxWidth > 0) {
    const long x = long(m_MaxWidth) - m_ScrollX + 4;
    // The shading's right edge does not depend on wrap width or scroll: x + width comes to the
    // client width less 1. For a client 300 wide, wrap width 200 and no scroll, it runs from 204
    // to 299, with the white line just left of it at 203.
    const long width = (R - L) - m_MaxWidth - 5 + m_ScrollX;
    if (width > 0)
      qrShapes::PaintRect(qrRect(x, 2, x + width, 2 + (B - T) - 3), qrShapes::Rgb(qrColor(qrColor::eUIDisabledText)));
    const long lineX = long(m_MaxWidth) - m_ScrollX + 3;
    qrShapes::Line(lineX, 2, lineX, (B - T) - 3, qrShapes::Rgb(qrColor(qrColor::eUIWhite)));
  }
  // Update must precede PaintCaret, because its layout sets the caret position and ascent that
  // PaintCaret reads.
  Update(device);
  if (hasFocus()) PaintCaret(device);
  device.DrawToDevice(&device);
  return false;
}

void TorvaTextEdit::repaint() { ForceWindowUpdate(); }

void TorvaTextEdit::OnIdle() {
  const unsigned long now = TickCount();
  if (now - m_LastBlink > kBlinkTicks) {
    m_CaretOn = !m_CaretOn;
    m_LastBlink = now;
    // The phase toggles without the focus too, but then costs no repaint.
    if (hasFocus()) repaint();
  }
  // Only a caret that shows needs the next blink on time.
  if (hasFocus()) RequestIdleAt(uint32_t(m_LastBlink + kBlinkTicks + 1));
}

void TorvaTextEdit::KillFocus() {
  m_CaretOn = false;
  repaint();
}

void TorvaTextEdit::notify(long code) {
  if (m_Parent) m_Parent->SendMessage(m_ControlID, code, eEventPlatform);
}

void TorvaTextEdit::takeAttrBeforeCaret() {
  if (!m_TextBlock) return;
  if (const TextAttr* a = m_TextBlock->GetAttrOf(m_CaretPos > 0 ? m_CaretPos - 1 : 0)) m_TypingAttr = *a;
}

// Works on the lines and advances of the last layout, so it needs one after each edit. Points
// above the text give 0 and points below the last line give the end of the text. The line bands
// are summed with the same truncation as the baselines.
int TorvaTextEdit::MousePosToCaretPos(int x, int y, bool pastLineEnd) {
  if (!m_TextBlock || m_Lines.count == 0) return 0;
  const int count = m_TextBlock->charCount();
  const int px = x + m_ScrollX - kMargin, py = y + m_ScrollY - kMargin;
  if (py < 0) return 0;
  int hit = -1;
  for (int L = 0, top = 0; L < m_Lines.count && hit < 0; ++L) {
    const int bottom = truncToInt(double(top) + m_Lines.data[L].height);
    if (top <= py && py < bottom) hit = L;
    top = bottom;
  }
  if (hit < 0) return count;
  const LineInfo& line = m_Lines.data[hit];
  const bool lastLine = hit == m_Lines.count - 1;
  const int start = std::clamp(int(line.firstChar), 0, count);
  const int left = line.measures[kLineLeftOffset];
  // Left of the line the answer is its first character, or the one after it when the line opens
  // with a line end.
  if (px < left) return isLineEndAt(start) ? start + 1 : start;
  const int nextStart = lastLine ? count : std::clamp(int(m_Lines.data[hit + 1].firstChar), 0, count);
  // Dragging passes true, so that a point beyond the right end takes in the rest of the line by
  // returning the next line's start. Presses and double clicks pass false and stay on the line
  // they hit.
  if (pastLineEnd && px >= left + line.measures[kLineWidth] && !lastLine)
    return isLineEndAt(start) ? nextStart - 1 : nextStart;
  int last = lastLine ? count : nextStart - 1;
  // When the next line opens with a line end, the caret may also land directly before that
  // character, which is one index further.
  if (!lastLine && isLineEndAt(last + 1) && last < count - 1) ++last;
  // Each index owns the span between the middles of its two neighbouring characters. With left 0
  // and advances of 10, the middles are 5, 15 and 25, so px 12 falls in 5 to 15 and gives index 1.
  // Beyond the final middle the loop runs out and returns `last`.
  double x0 = left, mid = left;
  for (int k = start;; ++k) {
    if (k > last) return last;
    if (k < count) {
      const double advance = m_TextBlock->getChar(k)->width;
      const double m = x0 + advance / 2;
      if (mid <= px && px < m) return k;
      x0 += advance;
      mid = m;
    }
  }
}

namespace {

double charX(const TextBlock& text, int i) {
  const TextChar* c = text.getChar(i);
  return c ? c->x : 0;
}

// The x the caret stands at: its character's, or after the last one. Kept
// whole rather than cut to pixels: with an even wrap width the centred
// positions lie on half pixels, and a cut column would land one character
// off.
double caretColumn(const TextBlock& text, int caret) {
  const int count = text.charCount();
  if (count == 0) return 0;
  if (caret >= count) {
    const TextChar* last = text.getChar(count - 1);
    return last->x + last->width;
  }
  return charX(text, caret);
}

}  // namespace

int TorvaTextEdit::lineOfCaret() const {
  // Relies on the lines' first characters ascending: the last line starting at or before the caret
  // wins.
  int line = 0;
  for (int L = 1; L < m_Lines.count; ++L)
    if (m_Lines.data[L].firstChar <= m_CaretPos) line = L;
  return line;
}

// Moves m_CaretLine but leaves m_CaretPos to the caller. It trusts the line recorded by the last
// layout; on the top line, or with a line number out of range, it returns 0.
int TorvaTextEdit::CaretPosOneLineUp() {
  if (!m_TextBlock || m_CaretLine <= 0 || m_CaretLine >= m_Lines.count) return 0;
  const TextBlock& text = *m_TextBlock;
  const double X = caretColumn(text, m_CaretPos);
  const int oldStart = m_Lines.data[m_CaretLine].firstChar;
  m_CaretLine -= 1;
  // The search starts at the second character so that p - 1 is still on this line.
  int p = m_Lines.data[m_CaretLine].firstChar + 1;
  bool found = false;
  for (; p < oldStart; ++p) {
    if (charX(text, p) > X) {
      // The nearer neighbour wins and a tie goes right. For X 28 between characters at 24 and 34,
      // 4 < 6 steps back to the left one; for X 30, 6 < 4 fails and the right one stays.
      if (X - charX(text, p - 1) < charX(text, p) - X) --p;
      found = true;
      break;
    }
  }
  if (!found) p = oldStart;
  // Behind a line end the caret would already be on the line it came from, so it stops in front of
  // that character.
  if (p > 0 && isLineEndAt(p - 1)) --p;
  return p;
}

int TorvaTextEdit::CaretPosOneLineDown() {
  if (!m_TextBlock) return 0;
  const TextBlock& text = *m_TextBlock;
  const int count = text.charCount();
  if (m_CaretLine >= m_Lines.count - 1) return count;
  const double X = caretColumn(text, m_CaretPos);
  m_CaretLine += 1;
  const int start = m_Lines.data[m_CaretLine].firstChar;
  int p = start;
  // On an inner line the search stops at its last character, because the index after it already
  // belongs to the next line; on the last line it may reach the end of the text.
  const int end = m_CaretLine + 1 < m_Lines.count ? m_Lines.data[m_CaretLine + 1].firstChar - 1 : count;
  while (p < end && charX(text, p) < X) ++p;
  if (p > start && p < count && X - charX(text, p - 1) < charX(text, p) - X) --p;
  return p;
}

bool TorvaTextEdit::OnMouseDown(qrEvent& event) {
  if (!m_TextBlock) return false;
  qrControl::OnMouseDown(event);
  // Recorded before caret and selection change, so that undo brings back the old ones. A press
  // leaves the text alone, hence a state without it.
  AddToUndo(false);
  m_DownPoint = event.m_Point;
  m_Tracking = true;
  m_WordMode = false;
  m_SelSize = 0;
  m_CaretPos = m_Anchor = MousePosToCaretPos(int(event.m_Point.x()), int(event.m_Point.y()), false);
  takeAttrBeforeCaret();
  // A disabled box still moves its caret but takes no focus and tells the parent nothing.
  if (!IsDisabled()) {
    SetFocusWindow(this);
    m_CaretOn = true;
    notify(eMsgChanged);
  }
  repaint();
  return true;
}

bool TorvaTextEdit::OnMouseMove(qrEvent& event) {
  if (IsHidden() || IsDisabled()) return false;
  if (PtInControl(event.m_Point))
    SetThemeCursor(kThemeIBeamCursor);
  else
    InitCursor();
  if (!m_Tracking || !m_TextBlock) return false;
  const int p = MousePosToCaretPos(int(event.m_Point.x()), int(event.m_Point.y()), true);
  // m_CaretPos is the lower end of the selection whichever way the drag goes; the flag holds the
  // direction. From anchor 5, a drag to 2 gives caret 2, size 3, backward; a drag to 9 gives caret
  // 5, size 4, forward.
  if (!m_WordMode) {
    if (p < m_Anchor)
      SetSelection(p, m_Anchor - p, false);
    else
      SetSelection(m_Anchor, p - m_Anchor, true);
  } else {
    // Word ends are inclusive, hence the + 1. If the double click took characters 4 to 7, dragging
    // back into a word at 0 to 2 selects from 0 with size 7 - 0 + 1 = 8, which keeps the first
    // word whole.
    int ws = 0, we = 0;
    m_TextBlock->CalcWordIndices(p, &ws, &we);
    if (ws < m_Anchor)
      SetSelection(ws, m_AnchorWordEnd - ws + 1, false);
    else
      SetSelection(m_Anchor, we - m_Anchor + 1, true);
  }
  // SetSelection took the attribute before the caret; with characters selected, the first of them
  // decides instead.
  if (m_SelSize > 0)
    if (const TextAttr* a = m_TextBlock->GetAttrOf(m_CaretPos)) m_TypingAttr = *a;
  notify(eMsgChanged);
  repaint();
  return false;
}

bool TorvaTextEdit::OnMouseUp(qrEvent& event) {
  // The flag is up just for the base class's handling, since press and drag have already notified
  // the parent.
  m_SuppressClickMessage = true;
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  m_Tracking = false;
  m_WordMode = false;
  return false;
}

bool TorvaTextEdit::OnDoubleClick(qrEvent& event) {
  if (!m_TextBlock) return false;
  m_DownPoint = event.m_Point;
  m_Tracking = true;
  m_WordMode = true;
  int ws = 0, we = 0;
  m_TextBlock->CalcWordIndices(MousePosToCaretPos(int(event.m_Point.x()), int(event.m_Point.y()), false), &ws, &we);
  // Word start and end are kept as the fixed part that OnMouseMove extends from while m_WordMode
  // is set.
  m_Anchor = m_CaretPos = ws;
  m_AnchorWordEnd = we;
  m_SelSize = std::max(0, we - ws + 1);
  notify(eMsgChanged);
  repaint();
  return true;
}
