// The text box's keyboard: caret moves with the anchor rule, paragraph
// moves, typing, deleting, and the Option-arrow steps of kerning, spacing
// and leading.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/toolbox/MacKeyCodes.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "ui/panels/text/TextLayoutSupport.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/toolkit/qrEvent.h"

// Turns key events into caret moves, selection changes and edits of the text block. The selection
// runs from m_CaretPos, its left end, over m_SelSize characters, and m_SelForward tells which end
// moves: the right one when true, with the left as anchor, and the reverse when false. OnKeyDown
// picks a branch by key and modifiers; moves to a computed position go through moveCaret, which
// holds the anchor still, and typing goes through typeChar to insertChar. The moves read m_Lines
// and m_CaretLine as they stand, so a change is followed by Relayout.
void TorvaTextEdit::moveCaret(int to, bool shift) {
  const int count = m_TextBlock ? m_TextBlock->charCount() : 0;
  const int P = std::clamp(to, 0, count);
  const int old = m_CaretPos, size = m_SelSize;
  if (!shift) {
    m_CaretPos = P;
    m_SelSize = 0;
    return;
  }
  // The target is at or left of the selection's left end. A forward selection is anchored there,
  // so it flips: 5 to 8 moved to 2 becomes caret 2, size 3, backward. A backward one keeps its
  // right end, old + size, and grows.
  if (P <= old) {
    if (m_SelForward) {
      m_CaretPos = P;
      m_SelSize = old - P;
      m_SelForward = false;
    } else {
      m_CaretPos = P;
      m_SelSize = old + size - P;
    }
  } else if (m_SelForward) {
    m_SelSize = P - old;
  } else if (P >= old + size) {
    // The move has reached or passed a backward selection's anchor, its right end, which now
    // becomes the caret: 2 to 5 moved to 9 gives caret 5, size 4, forward.
    m_CaretPos = old + size;
    m_SelSize = P - (old + size);
    m_SelForward = true;
  } else {
    m_CaretPos = P;
    m_SelSize = old + size - P;
  }
}

int TorvaTextEdit::lineEndPos(int line) const {
  const int count = m_TextBlock ? m_TextBlock->charCount() : 0;
  if (line >= m_Lines.count - 1) return count;
  return m_Lines.data[line + 1].firstChar - 1;
}

void TorvaTextEdit::pageUp(bool shift) {
  if (m_Lines.count == 0) return;
  if (shift && m_SelForward) {
    m_CaretPos += m_SelSize;
    m_CaretLine = 0;
    for (int L = 1; L < m_Lines.count; ++L)
      if (m_Lines.data[L].firstChar <= m_CaretPos) m_CaretLine = L;
  }
  int line = std::clamp(m_CaretLine, 0, m_Lines.count - 1);
  // A caret just after a return already stands at its paragraph's start, so the search begins one
  // line up and finds the paragraph before.
  if (m_CaretPos > 0 && isLineEndAt(m_CaretPos - 1) && line > 0) --line;
  int start = m_Lines.data[line].firstChar;
  while (line > 0 && !isLineEndAt(start - 1)) start = m_Lines.data[--line].firstChar;
  m_CaretLine = line;
  if (shift && m_SelForward) {
    // The caret was moved to the selection's end only to find the line.
    const int end = m_CaretPos;
    m_CaretPos -= m_SelSize;
    moveCaret(start, true);
    if (m_SelForward && end == start && m_SelSize > 0) --m_SelSize;
    return;
  }
  moveCaret(start, shift);
}

void TorvaTextEdit::pageDown(bool shift) {
  const int count = m_TextBlock ? m_TextBlock->charCount() : 0;
  if (count == 0 || m_Lines.count == 0) {
    moveCaret(m_CaretPos, shift);
    return;
  }
  const int last = m_Lines.count - 1;
  const int selEnd = m_CaretPos + m_SelSize;
  if (shift && m_SelForward && selEnd < count) {
    if (m_CaretPos > 0 && isLineEndAt(selEnd)) {
      int L = m_CaretLine;
      while (L < last && m_Lines.data[L].firstChar < selEnd) ++L;
      m_CaretLine = L;
    }
  } else if (shift) {
    m_CaretLine = std::min(m_CaretLine + 1, last);
  }
  int line = std::clamp(m_CaretLine, 0, last);
  const auto endOf = [&](int L) {
    if (L >= last) return count;
    return isLineEndAt(m_CaretPos) ? m_Lines.data[L + 1].firstChar : m_Lines.data[L + 1].firstChar - 1;
  };
  // Wrapped lines are passed over until the position falls on a return or the last line is
  // reached. With "ab", a return and "cd", and the caret at 0, endOf(0) is 3 - 1 = 2, the return,
  // and the search stops.
  int P = endOf(line);
  while (line < last && !isLineEndAt(P)) P = endOf(++line);
  m_CaretLine = line;
  moveCaret(P, shift);
}

void TorvaTextEdit::shiftRight() {
  const int count = m_TextBlock->charCount();
  if (m_SelForward) {
    if (m_CaretPos + m_SelSize < count) ++m_SelSize;
  } else if (m_SelSize == 0) {
    if (m_CaretPos < count) m_SelSize = 1;
    m_SelForward = true;
  } else {
    // A backward selection gives up its leftmost character; moving the caret and the size together
    // keeps the right end, the anchor, where it is.
    ++m_CaretPos;
    --m_SelSize;
  }
}

void TorvaTextEdit::shiftLeft() {
  if (m_SelForward) {
    // The direction turns only on the step after the selection is empty: caret 4 with one
    // character selected forward goes to size 0, then to caret 3, size 1, backward.
    if (m_SelSize == 0) {
      if (m_CaretPos > 0) {
        --m_CaretPos;
        m_SelSize = 1;
      }
      m_SelForward = false;
    } else {
      --m_SelSize;
    }
  } else if (m_CaretPos > 0) {
    --m_CaretPos;
    ++m_SelSize;
  }
}

void TorvaTextEdit::deleteSelection() {
  if (m_SelSize <= 0) return;
  m_TextBlock->DeleteSelectionRange(m_CaretPos, m_SelSize);
  m_SelSize = 0;
}

int TorvaTextEdit::originBeforeCaret() const {
  // At the start of the text the first character is used instead; -1 means there was none to ask.
  const TextChar* c = m_TextBlock->getChar(m_CaretPos > 0 ? m_CaretPos - 1 : 0);
  return c ? c->origIndex : -1;
}

void TorvaTextEdit::insertChar(unsigned short code, bool newRun, int origin) {
  if (!m_TextBlock->InsertChar(m_CaretPos, code, &m_TypingAttr, newRun)) return;
  // An origin of -1 or more is stored as -100 - origin, so 5 becomes -105 and -1 becomes -99. A
  // value below -1 is kept as it is, so characters typed one after another carry the same index.
  if (TextChar* c = m_TextBlock->getChar(m_CaretPos)) c->origIndex = origin >= -1 ? -100 - origin : origin;
  ++m_CaretPos;
}

void TorvaTextEdit::typeChar(unsigned short code) {
  int origin = originBeforeCaret();
  if (m_SelSize > 0) {
    // Read before the delete, since the character that lends its index is the first of those
    // removed.
    origin = m_TextBlock->getChar(m_CaretPos)->origIndex;
    deleteSelection();
  }
  const bool newRun = code == kReturnCharCode || (m_CaretPos > 0 && isLineEndAt(m_CaretPos - 1));
  insertChar(code, newRun, origin);
}

bool TorvaTextEdit::OnKeyDown(qrEvent& event) {
  if (!m_TextBlock) return false;
  m_CaretOn = true;
  const long key = event.m_Key;
  const bool command = event.m_CommandDown;
  const bool shift = event.m_ShiftDown;
  const bool option = event.m_OptionDown;
  const int count = m_TextBlock->charCount();
  // The Option-arrow steps: kerning at the caret, spacing of a selection.
  const auto stepTracking = [&](int sign) {
    const int step = sign * (command ? 100 : 20);
    if (m_SelSize == 0)
      SetKerning(GetKerning(nullptr) + step);
    else
      SetSpacing(GetSpacing(nullptr) + step);
  };
  const auto stepLeading = [&](int sign) {
    // The sign of the current leading is dropped before the step: -14 counts as 14, and
    // Option-Down makes it 16.
    SetLeading(std::abs(textlayout::truncToInt(GetLeading(nullptr))) + sign * (command ? 10 : 2));
  };

  if (command && (key == 'v' || key == 'V')) {
    paste();
  } else if (command && (key == 'c' || key == 'C')) {
    copy(false);
  } else if (command && (key == 'x' || key == 'X')) {
    copy(true);
  } else if (command && (key == 'a' || key == 'A')) {
    m_CaretPos = 0;
    m_SelSize = count;
  } else if (command && (key == 'z' || key == 'Z')) {
    Undo();
  } else if (command && (key == 'y' || key == 'Y')) {
    Redo();
  } else if (key == kPageDownCharCode) {
    pageDown(shift);
  } else if (key == kRightArrowCharCode && option) {
    stepTracking(1);
  } else if (key == kRightArrowCharCode && shift) {
    shiftRight();
  } else if (key == kRightArrowCharCode) {
    if (m_SelSize > 0)
      m_CaretPos += m_SelSize;
    else
      m_CaretPos = std::min(m_CaretPos + 1, count);
    m_SelSize = 0;
  } else if (key == kDownArrowCharCode && option) {
    stepLeading(1);
  } else if (key == kUpArrowCharCode && option) {
    stepLeading(-1);
  } else if (key == kDownArrowCharCode || key == kUpArrowCharCode) {
    if (shift && m_SelForward && m_SelSize > 0) {
      // The move starts from the moving end.
      const int saved = m_CaretPos;
      m_CaretPos += m_SelSize;
      const int p = key == kDownArrowCharCode ? CaretPosOneLineDown() : CaretPosOneLineUp();
      m_CaretPos = saved;
      moveCaret(p, true);
    } else {
      moveCaret(key == kDownArrowCharCode ? CaretPosOneLineDown() : CaretPosOneLineUp(), shift);
    }
  } else if (key == kReturnCharCode && command) {
    notify(kMsgAccept);
    return true;
  } else if (key == kReturnCharCode) {
    AddToUndo(true);
    typeChar(kReturnCharCode);
  } else if (key == kLeftArrowCharCode && option) {
    stepTracking(-1);
  } else if (key == kLeftArrowCharCode && shift) {
    shiftLeft();
  } else if (key == kLeftArrowCharCode) {
    // With a selection the caret is already at its left end, so clearing the size is the whole
    // move.
    if (m_SelSize == 0) m_CaretPos = std::max(m_CaretPos - 1, 0);
    m_SelSize = 0;
  } else if (key == kEndCharCode) {
    moveCaret(lineEndPos(m_CaretLine), shift);
  } else if (key == kTabCharCode) {
    // Nothing is inserted.
  } else if (key == kPageUpCharCode) {
    pageUp(shift);
  } else if (key == kBackspaceCharCode) {
    if (count > 0) {
      AddToUndo(true);
      if (m_SelSize > 0) {
        deleteSelection();
      } else {
        m_TextBlock->DeleteChar(m_CaretPos);
        if (m_CaretPos > 0) --m_CaretPos;
      }
    }
  } else if (key == kHomeCharCode) {
    if (m_CaretLine >= 0 && m_CaretLine < m_Lines.count) moveCaret(m_Lines.data[m_CaretLine].firstChar, shift);
  } else if (key == kEnterCharCode) {
    notify(kMsgAccept);
    return true;
  } else if (key >= kSpaceCharCode) {
    // The snapshot comes before the insertion, so it holds the text without the space. Other
    // characters typed here take none of their own.
    if (key == kSpaceCharCode) AddToUndo(true);
    typeChar(static_cast<unsigned short>(key & 0xFF));
  }
  // Every branch except the two accept keys ends here, Tab and unhandled codes included.
  takeAttrBeforeCaret();
  Relayout();
  notify(kMsgKey);
  repaint();
  return true;
}
