// TorvaTextEdit: the 3D-text editor's text box. Its layout operations are
// class-wide: they turn a text block into lines and one position per
// character, the same way for the text box's paint and for the object
// manager's build, so that the text box shows what the 3D text becomes.
//
// The box edits a working copy of a text block: caret and selection, the
// mouse and keys, per-character attributes, its own undo list of snapshots
// and a clipboard that keeps attributes beside the platform's plain text.
// It tells its parent of changes with its command id: code 0 after a press,
// a drag step, a double click, an undo or a redo; 5 after every key it
// handles; -1 for Enter and Command-Return.
#pragma once

#include <cstdint>

#include "core/qrArrayClass.h"
#include "scene/LineInfo.h"
#include "scene/TextAttr.h"
#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrPoint.h"

class TextBlock;
class TextChar;
class TorvaTextEditState;
class qrDevice;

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

class TorvaTextEdit : public qrControl {
 public:
  // Parent messages besides the toolkit's 0.
  static constexpr long kMsgKey = 5;
  static constexpr long kMsgAccept = -1;
  // The caret toggles when more than this many ticks have passed.
  static constexpr unsigned long kBlinkTicks = 25;
  // The text's margin on the left and at the top of the box.
  static constexpr int kMargin = 5;

  // Edits a copy of `text` (which must not be null) made in its scene; the
  // caret at the end. `defaultAttr` serves an empty text.
  TorvaTextEdit(qrRect& rect, qrWindow* parent, long id, int maxWidth, TextBlock* text, TextAttr* defaultAttr);
  ~TorvaTextEdit() override;

  void GetWinTypeName(char* buf) override;
  void SetWindowRect(qrRect& rect) override;
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnKeyDown(qrEvent& event) override;
  void OnIdle() override;
  bool AcceptsFocus() override { return true; }
  void KillFocus() override;

  TextBlock* GetTextBlock() const { return m_TextBlock; }
  void GetCaretInfo(int* x, int* y, int* ascent) const;
  int GetTextBlockWidth() const;
  int GetTextBlockHeight() const;
  int GetCaretPos() const { return m_CaretPos; }
  int GetSelSize() const { return m_SelSize; }
  bool IsSelForward() const { return m_SelForward; }
  int GetCaretLine() const { return m_CaretLine; }
  bool IsCaretOn() const { return m_CaretOn; }
  int GetMaxWidth() const { return m_MaxWidth; }
  TextAttr& GetTypingAttr() { return m_TypingAttr; }
  void SetTypingAttr(const TextAttr& attr) { m_TypingAttr = attr; }
  const qrArrayClass<LineInfo>& GetLines() const { return m_Lines; }
  void SetScroll(int x, int y) {
    m_ScrollX = x;
    m_ScrollY = y;
  }
  int GetScrollX() const { return m_ScrollX; }
  int GetScrollY() const { return m_ScrollY; }
  // Places caret and selection (clamped into the text), as a script would.
  void SetSelection(int caret, int size, bool forward);

  // The caret index for a point in box coordinates.
  int MousePosToCaretPos(int x, int y, bool pastLineEnd);
  // The caret index one line up or down; both move the caret's line.
  int CaretPosOneLineUp();
  int CaretPosOneLineDown();
  // Lays the text out, records the caret, draws the selection and the text.
  void Update(qrDevice& device);
  void PaintCaret(qrDevice& device);
  // The layout and caret of a paint without drawing (for callers that need
  // the geometry before the box has been shown).
  void Relayout();

  // Attribute getters: the typing attribute without a selection, else the
  // last selected character's own value, `uniform` false when they differ.
  int GetFont(bool* uniform);
  int GetAlignment(bool* uniform);
  double GetSize(bool* uniform);
  double GetLeading(bool* uniform);
  double GetSpacing(bool* uniform);
  double GetKerning(bool* uniform);
  double GetWidthScale(bool* uniform);
  double GetHeightScale(bool* uniform);
  double GetBaseShift(bool* uniform);
  // Setters: each records an undo state with the text first.
  void SetFont(const char* name);
  void SetSize(double v);
  void SetLeading(double v);
  void SetSpacing(double v);
  void SetKerning(double v);
  void SetWidthScale(double v);
  void SetHeightScale(double v);
  void SetBaseShift(double v);
  void SetAlignment(int alignment);
  void SetMaxWidth(int width, bool recordUndo);

  void AddToUndo(bool withText);
  void Undo();
  void Redo();
  int GetUndoCursor() const { return m_UndoCursor; }
  int GetUndoCount() const { return m_UndoStates.count; }

  // Forgets undo and clipboard; with a text, edits a fresh copy of it.
  void Reset(TextBlock* text);
  // The working text := text, all of it selected.
  void SetTextBlock(TextBlock* text);
  // Ends editing: no working text afterwards.
  void Close();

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

 private:
  struct CaretGeometry;
  // Which field of an attribute a getter or setter works on.
  enum class Field { kSize, kLeading, kSpacing, kKerning, kWidthScale, kHeightScale, kBaseShift };
  static double fieldOf(const TextAttr& a, Field f);
  static void setField(TextAttr& a, Field f, double v);
  double getField(Field f, bool* uniform);
  // Sets a field on the selection (or, for the caret fields, on the
  // character before the caret) and on the typing attribute.
  void setFieldValue(Field f, double v, bool atCaret);

  void notify(long code);
  void repaint();
  bool hasFocus();
  // The attribute before the caret (character 0 at caret 0) into the
  // typing attribute, when there is one.
  void takeAttrBeforeCaret();
  bool isLineEndAt(int i) const;
  int lineOfCaret() const;
  int lineEndPos(int line) const;
  // The caret move with the anchor rule; shift keeps the fixed end.
  void moveCaret(int to, bool shift);
  void deleteSelection();
  int originBeforeCaret() const;
  void insertChar(unsigned short code, bool newRun, int origin);
  void typeChar(unsigned short code);
  void paste();
  void copy(bool cut);
  void pageUp(bool shift);
  void pageDown(bool shift);
  void shiftRight();
  void shiftLeft();
  void swapState(int index);
  void emptyScrap();
  // The layout; with `device` the highlight and text are drawn into it.
  void layout(qrDevice* device);

  TextBlock* m_TextBlock = nullptr;
  int m_MaxWidth = 0;
  TextAttr m_TypingAttr;
  unsigned long m_LastBlink = 0;
  bool m_CaretOn = true;
  int m_CaretPos = 0;
  int m_SelSize = 0;
  bool m_SelForward = true;
  int m_CaretX = 0, m_CaretY = 0, m_CaretAscent = 0, m_CaretLine = 0;
  int m_ScrollX = 0, m_ScrollY = 0;
  qrArrayClass<LineInfo> m_Lines;
  qrPoint m_DownPoint;
  int m_Anchor = 0;
  int m_AnchorWordEnd = 0;
  bool m_Tracking = false;
  bool m_WordMode = false;
  TextBlock* m_ScrapBlock = nullptr;
  int m_ScrapStart = 0, m_ScrapSize = 0;
  qrArrayClass<TorvaTextEditState*> m_UndoStates;
  int m_UndoCursor = -1;
};
