// The text box's editing state: attributes read and set over the selection,
// the undo list of snapshots, the two clipboards, and loading and closing
// the working text.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/TorvaApp.h"
#include "platform/toolbox/Scrap.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "ui/panels/text/TextLayoutSupport.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/panels/text/TorvaTextEditState.h"

namespace {

// The preferences' number of undos (5 without an application).
int numberUndos() {
  const TorvaApp* app = GetApp();
  // The floor of 1 matters to AddToUndo: with a limit of 0 its trimming loop would go on deleting
  // from an empty list.
  return std::max(1, app ? app->prefs.GetNumUndos() : TorvaPrefs::kDefaultNumUndos);
}

}  // namespace

double TorvaTextEdit::fieldOf(const TextAttr& a, Field f) {
  switch (f) {
    case Field::kSize: return a.size;
    case Field::kLeading: return a.CalcPosNegLeading();
    case Field::kSpacing: return a.spacing;
    case Field::kKerning: return a.kerning;
    case Field::kWidthScale: return a.widthScale;
    case Field::kHeightScale: return a.heightScale;
    case Field::kBaseShift: return a.baseShift;
  }
  return 0;
}

void TorvaTextEdit::setField(TextAttr& a, Field f, double v) {
  switch (f) {
    case Field::kSize: a.size = v; break;
    // Zero and negative values select the automatic leading, and positive ones are raised to at
    // least 0.1: 0.05 becomes 0.1, while 0 and -1000 become kAutoLeading.
    case Field::kLeading: a.leading = v > 0 ? std::max(v, 0.1) : TextAttr::kAutoLeading; break;
    case Field::kSpacing: a.spacing = v; break;
    case Field::kKerning: a.kerning = v; break;
    case Field::kWidthScale: a.widthScale = v; break;
    case Field::kHeightScale: a.heightScale = v; break;
    case Field::kBaseShift: a.baseShift = v; break;
  }
}

namespace {

// Walks the selection's own attributes: the last one's value, and whether
// every one matched the one before.
template <class T, class Get>
T readSelection(const TextBlock* text, int caret, int size, const TextAttr& typing, bool* uniform, Get get) {
  // `uniform` may be null. Once a mismatch has cleared it, it stays false: sizes 12, 12, 18, 12
  // return 12 but not uniform. Characters without an attribute of their own are skipped, and if
  // that leaves none, the typing attribute's value stands.
  if (uniform) *uniform = true;
  if (!text || size <= 0) return get(typing);
  T value = get(typing);
  bool first = true;
  for (int i = caret; i < caret + size; ++i) {
    const TextAttr* a = text->GetGenuineAttrOf(i);
    if (!a) continue;
    const T v = get(*a);
    if (!first && v != value && uniform) *uniform = false;
    value = v;
    first = false;
  }
  return value;
}

}  // namespace

double TorvaTextEdit::getField(Field f, bool* uniform) {
  return readSelection<double>(m_TextBlock, m_CaretPos, m_SelSize, m_TypingAttr, uniform,
                               [f](const TextAttr& a) { return fieldOf(a, f); });
}

int TorvaTextEdit::GetFont(bool* uniform) {
  return readSelection<int>(m_TextBlock, m_CaretPos, m_SelSize, m_TypingAttr, uniform, [](const TextAttr& a) {
    // Fonts are compared by their index in the manager's list, so two names that resolve to the
    // same index count as uniform.
    return TorvaTextManager::shared().GetIndexOfFontWithName(a.fontName);
  });
}

int TorvaTextEdit::GetAlignment(bool* uniform) {
  return readSelection<int>(m_TextBlock, m_CaretPos, m_SelSize, m_TypingAttr, uniform,
                            [](const TextAttr& a) { return a.alignment; });
}

double TorvaTextEdit::GetSize(bool* uniform) { return getField(Field::kSize, uniform); }
double TorvaTextEdit::GetLeading(bool* uniform) { return getField(Field::kLeading, uniform); }
double TorvaTextEdit::GetSpacing(bool* uniform) { return getField(Field::kSpacing, uniform); }
double TorvaTextEdit::GetKerning(bool* uniform) { return getField(Field::kKerning, uniform); }
double TorvaTextEdit::GetWidthScale(bool* uniform) { return getField(Field::kWidthScale, uniform); }
double TorvaTextEdit::GetHeightScale(bool* uniform) { return getField(Field::kHeightScale, uniform); }
double TorvaTextEdit::GetBaseShift(bool* uniform) { return getField(Field::kBaseShift, uniform); }

void TorvaTextEdit::setFieldValue(Field f, double v, bool atCaret) {
  if (!m_TextBlock) return;
  AddToUndo(true);
  int first = m_CaretPos, n = m_SelSize;
  // Leading, spacing and kerning set without a selection act on the character before the caret;
  // the other fields then change just the typing attribute.
  if (n == 0 && atCaret && m_CaretPos > 0) {
    first = m_CaretPos - 1;
    n = 1;
  }
  if (n > 0) {
    // The split must come before the writes: it gives the range attributes of its own, so that
    // neighbours sharing one with it keep their values.
    m_TextBlock->SplitAttrs(first, n);
    for (int i = first; i < first + n; ++i)
      if (TextAttr* a = m_TextBlock->GetGenuineAttrOf(i)) setField(*a, f, v);
  }
  setField(m_TypingAttr, f, v);
  repaint();
}

void TorvaTextEdit::SetSize(double v) { setFieldValue(Field::kSize, v, false); }
void TorvaTextEdit::SetLeading(double v) { setFieldValue(Field::kLeading, v, true); }
void TorvaTextEdit::SetSpacing(double v) { setFieldValue(Field::kSpacing, v, true); }
void TorvaTextEdit::SetKerning(double v) { setFieldValue(Field::kKerning, v, true); }
void TorvaTextEdit::SetWidthScale(double v) { setFieldValue(Field::kWidthScale, v, false); }
void TorvaTextEdit::SetHeightScale(double v) { setFieldValue(Field::kHeightScale, v, false); }
void TorvaTextEdit::SetBaseShift(double v) { setFieldValue(Field::kBaseShift, v, false); }

void TorvaTextEdit::SetFont(const char* name) {
  if (!m_TextBlock || !name) return;
  AddToUndo(true);
  const auto apply = [name](TextAttr& a) {
    a.setFontName(name);
    // The index and em width are derived from the font, so they are renewed after the name;
    // otherwise they would still describe the old font.
    a.fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(a.fontName);
    a.emWidth = a.CalcEmWidth();
  };
  if (m_SelSize > 0) {
    m_TextBlock->SplitAttrs(m_CaretPos, m_SelSize);
    for (int i = m_CaretPos; i < m_CaretPos + m_SelSize; ++i)
      if (TextAttr* a = m_TextBlock->GetGenuineAttrOf(i)) apply(*a);
  }
  apply(m_TypingAttr);
  repaint();
}

void TorvaTextEdit::SetAlignment(int alignment) {
  if (!m_TextBlock) return;
  AddToUndo(true);
  int start = 0, end = 0, lastStart = 0, lastEnd = 0;
  // Alignment applies to whole paragraphs, from the caret's to the one holding the selection's
  // end. With paragraphs at 0 to 9 and 10 to 20, caret 3 and size 10 align 0 to 20. In an empty
  // text `stop` is -1, and only the typing attribute changes.
  m_TextBlock->CalcParagraphIndices(m_CaretPos, &start, &end);
  m_TextBlock->CalcParagraphIndices(m_CaretPos + m_SelSize, &lastStart, &lastEnd);
  const int stop = std::min(std::max(end, lastEnd), m_TextBlock->charCount() - 1);
  if (stop >= start) {
    m_TextBlock->SplitAttrs(start, stop - start + 1);
    for (int i = start; i <= stop; ++i)
      if (TextAttr* a = m_TextBlock->GetGenuineAttrOf(i)) a->alignment = alignment;
  }
  m_TypingAttr.alignment = alignment;
  repaint();
}

void TorvaTextEdit::SetMaxWidth(int width, bool recordUndo) {
  // Must run before the new width is stored, because the state records m_MaxWidth as it is now.
  if (recordUndo) AddToUndo(false);
  m_MaxWidth = width;
  if (m_TextBlock) m_TextBlock->SetMaxWidth(width);
  repaint();
}

// Call this before a change, since it records the present. States beyond the cursor, the redo
// part, go first: with 4 states and the cursor at 1, states 2 and 3 are deleted and the new one
// lands at 2. Then the oldest go until one more fits the limit, and the cursor ends on the new
// state.
void TorvaTextEdit::AddToUndo(bool withText) {
  if (!m_TextBlock) return;
  while (m_UndoStates.count > m_UndoCursor + 1) {
    delete m_UndoStates.data[m_UndoStates.count - 1];
    m_UndoStates.del(m_UndoStates.count - 1, 1, false);
  }
  while (m_UndoStates.count >= numberUndos()) {
    delete m_UndoStates.data[0];
    m_UndoStates.del(0, 1, false);
    --m_UndoCursor;
  }
  m_UndoStates.add(
      new TorvaTextEditState(withText ? m_TextBlock : nullptr, &m_TypingAttr, m_CaretPos, m_SelSize, m_MaxWidth));
  m_UndoCursor = m_UndoStates.count - 1;
}

void TorvaTextEdit::swapState(int index) {
  TorvaTextEditState* s = m_UndoStates.data[index];
  // The present state is captured before anything is restored and takes over the slot, so the same
  // slot serves undo and then redo. It holds the text only if the stored state does.
  auto* present =
      new TorvaTextEditState(s->text ? m_TextBlock : nullptr, &m_TypingAttr, m_CaretPos, m_SelSize, m_MaxWidth);
  // The text is assigned into the existing block, so a pointer from GetTextBlock stays valid
  // across undo and redo.
  if (s->text) *m_TextBlock = *s->text;
  m_TypingAttr = s->attr;
  m_CaretPos = s->caret;
  m_SelSize = s->selSize;
  m_MaxWidth = s->maxWidth;
  m_TextBlock->SetMaxWidth(m_MaxWidth);
  m_UndoStates.data[index] = present;
  delete s;
}

void TorvaTextEdit::Undo() {
  if (!m_TextBlock || m_UndoCursor < 0) return;
  // Undo swaps the slot at the cursor and steps down; Redo swaps the one above it and steps up.
  // With 3 states and the cursor at 2, Undo swaps slot 2 and leaves 1, and Redo swaps slot 2 back.
  // A cursor of -1 means nothing is left to undo.
  swapState(m_UndoCursor);
  --m_UndoCursor;
  // Laid out before the notification, so that a parent asking for caret or text size gets the
  // restored geometry.
  Relayout();
  notify(eMsgChanged);
  repaint();
}

void TorvaTextEdit::Redo() {
  if (!m_TextBlock || m_UndoCursor >= m_UndoStates.count - 1) return;
  swapState(m_UndoCursor + 1);
  ++m_UndoCursor;
  Relayout();
  notify(eMsgChanged);
  repaint();
}

void TorvaTextEdit::emptyScrap() {
  if (m_ScrapBlock) {
    const TextBlock* near = m_TextBlock ? m_TextBlock : m_ScrapBlock;
    // The new block is made before the old one is deleted, because `near` may be the old scrap
    // block itself.
    TextBlock* fresh = TorvaTextEditNewBlock(near, "__TempTorvaTextBlockPrivateScrap");
    delete m_ScrapBlock;
    m_ScrapBlock = fresh;
  }
  m_ScrapStart = m_ScrapSize = 0;
}

void TorvaTextEdit::paste() {
  AddToUndo(true);
  std::vector<char> bytes;
  ScrapRef scrap = nullptr;
  int32_t size = 0;
  if (GetCurrentScrap(&scrap) == noErr && GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &size) == noErr && size > 0) {
    bytes.resize(size_t(size));
    if (GetScrapFlavorData(scrap, kScrapFlavorTypeText, &size, bytes.data()) != noErr) size = 0;
    // Cut to the size actually delivered, or to nothing when the read failed.
    bytes.resize(size_t(std::max(size, 0)));
  }
  int origin = originBeforeCaret();
  // A range in the private scrap goes before the platform's text because it keeps the attributes.
  // With neither, paste returns and the selection stays.
  const bool privateHolds = m_ScrapSize > 0 && m_ScrapBlock;
  if (!privateHolds && bytes.empty()) return;
  if (m_SelSize > 0) {
    // The origin comes from the first selected character, so it must be read before the selection
    // is deleted.
    origin = m_TextBlock->getChar(m_CaretPos)->origIndex;
    deleteSelection();
  }
  if (!privateHolds) {
    for (char byte : bytes) {
      const auto code = static_cast<unsigned char>(byte);
      // A zero byte ends the text and line feeds (10) are dropped, so a return and line feed pair
      // comes in as one return (13).
      if (code == 0) break;
      if (code == 10) continue;
      const bool newRun = code != 13 && m_CaretPos > 0 && isLineEndAt(m_CaretPos - 1);
      insertChar(code, newRun, origin);
    }
    return;
  }
  for (int k = m_ScrapStart; k < m_ScrapStart + m_ScrapSize; ++k) {
    const TextChar* c = m_ScrapBlock->getChar(k);
    if (!c) break;
    // The typing attribute follows the copied characters one by one and ends as the last one's.
    if (const TextAttr* a = m_ScrapBlock->GetGenuineAttrOf(k)) m_TypingAttr = *a;
    const bool newRun = c->code != 13 && m_CaretPos > 0 && isLineEndAt(m_CaretPos - 1);
    insertChar(c->code, newRun, origin);
  }
}

void TorvaTextEdit::copy(bool cut) {
  if (cut) AddToUndo(true);
  // The scrap takes the whole block plus a range into it, so that the copied characters keep their
  // attributes.
  if (m_ScrapBlock) *m_ScrapBlock = *m_TextBlock;
  m_ScrapStart = m_CaretPos;
  m_ScrapSize = m_SelSize;
  // Clearing comes before GetCurrentScrap, since on this platform a reference obtained earlier no
  // longer holds after a clear. An empty selection still clears both clipboards.
  ClearCurrentScrap();
  if (m_SelSize > 0) {
    std::vector<char> bytes(static_cast<size_t>(m_SelSize));
    for (int k = 0; k < m_SelSize; ++k) {
      // The plain text carries just the low byte of each code; 0x0141 goes out as 0x41.
      bytes[size_t(k)] = static_cast<char>(m_TextBlock->getChar(m_CaretPos + k)->code & 0xFF);
      if (const TextAttr* a = m_TextBlock->GetAttrOf(m_CaretPos + k)) m_TypingAttr = *a;
    }
    ScrapRef scrap = nullptr;
    if (GetCurrentScrap(&scrap) == noErr)
      PutScrapFlavor(scrap, kScrapFlavorTypeText, kScrapFlavorMaskNone, m_SelSize, bytes.data());
  }
  if (cut) deleteSelection();
}

void TorvaTextEdit::Reset(TextBlock* text) {
  for (int i = 0; i < m_UndoStates.count; ++i) delete m_UndoStates.data[i];
  m_UndoStates.del(0, m_UndoStates.count, false);
  m_UndoCursor = -1;
  emptyScrap();
  if (text) {
    // Copied before the old block is deleted, so `text` may be the working block itself.
    TextBlock* fresh = TorvaTextEditCopyBlock(text, "__Temp_Torva_TextBlock");
    delete m_TextBlock;
    m_TextBlock = fresh;
    // After Close there is no scrap block for emptyScrap to replace, so one is made here.
    if (!m_ScrapBlock) m_ScrapBlock = TorvaTextEditNewBlock(m_TextBlock, "__TempTorvaTextBlockPrivateScrap");
  }
  // Gives the list its starting state; without a working text AddToUndo does nothing and the list
  // stays empty.
  AddToUndo(true);
}

void TorvaTextEdit::SetTextBlock(TextBlock* text) {
  if (!m_TextBlock || !text) return;
  *m_TextBlock = *text;
  // Caret and selection are set anew because the old indices belong to the replaced text. The undo
  // list is left as it was, so a caller who wants this step undoable records it beforehand.
  m_CaretPos = 0;
  m_SelSize = m_TextBlock->charCount();
  m_SelForward = true;
  const TextAttr* first = m_TextBlock->GetGenuineAttrOf(0);
  m_TypingAttr = first ? *first : TextAttr();
  m_Tracking = m_WordMode = false;
  emptyScrap();
  repaint();
}

void TorvaTextEdit::Close() {
  for (int i = 0; i < m_UndoStates.count; ++i) delete m_UndoStates.data[i];
  m_UndoStates.del(0, m_UndoStates.count, false);
  m_UndoCursor = -1;
  delete m_TextBlock;
  // The null pointer marks the box as closed: painting, mouse handling and the setters test it and
  // return. It also lets the destructor run Close a second time without harm.
  m_TextBlock = nullptr;
  delete m_ScrapBlock;
  m_ScrapBlock = nullptr;
  m_ScrapStart = m_ScrapSize = 0;
}
