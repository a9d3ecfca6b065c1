// The 3D-text dialog's window: its controls, their layout for a window
// size, the fields that show the box's attributes, the scroll bars and the
// resizing.
#include "app/AppStrings.h"
#include "ui/panels/text/TorvaTextDialogWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/objects/TorvaTextDialog.h"
#include "platform/toolbox/Cursors.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TorvaTextManager.h"
#include "scene/qrFontRec.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollButton.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrWidthMarker.h"

namespace {

// Turns a size into the edges qrRect takes: box(5, 30, 60, 20) covers 5 to 65 across and 30 to 50
// down.
qrRect box(long left, long top, long width, long height) { return qrRect(left, top, left + width, top + height); }

// The grow box: a press resizes the dialog until the release.
class GrowBox : public qrPictureButton {
 public:
  GrowBox(qrRect& rect, TorvaTextDialogWindow* dialog)
      : qrPictureButton(rect, dialog, TorvaTextDialogWindow::kGrowBox), m_Dialog(dialog) {
    SetOffPictureID(TorvaTextDialogWindow::kGrowPicture);
  }
  // Keeps the pointer and the window size of the press; the moves that follow are measured from
  // these.
  bool OnMouseDown(qrEvent& event) override {
    m_Start = inDialog(event);
    m_Dialog->GetWindowSize(&m_Width, &m_Height);
    m_Pressed = true;
    return true;
  }
  bool OnMouseMove(qrEvent& event) override {
    if (!m_Pressed) return false;
    const qrPoint at = inDialog(event);
    // The size comes from the whole distance since the press, not from the last step. A 500 x 400
    // dialog dragged by (20, -10) becomes 520 x 390, and a drag beyond the minimum size takes
    // effect again only when the pointer comes back past it.
    m_Dialog->ResizeTo(int(m_Width + at.x() - m_Start.x()), int(m_Height + at.y() - m_Start.y()));
    return true;
  }
  // The release position is applied before the press is cleared, since OnMouseMove ignores moves
  // without a press.
  bool OnMouseUp(qrEvent& event) override {
    OnMouseMove(event);
    m_Pressed = false;
    return true;
  }

 private:
  // The pointer in the dialog, whose top left stays put while it grows: the
  // box itself moves with every step, and a point taken from it would lose
  // the step before.
  qrPoint inDialog(const qrEvent& event) {
    qrRect r;
    GetWindowRectGlobal(&r);
    return qrPoint(event.m_Point.x() + r.Left(), event.m_Point.y() + r.Top());
  }

  TorvaTextDialogWindow* m_Dialog;
  qrPoint m_Start;
  long m_Width = 0, m_Height = 0;
  bool m_Pressed = false;
};

// The window's rectangle from the record's place and size (the window
// base takes it by reference while it is built).
qrRect& windowRect(const TorvaTextDialog& d) {
  // Static so that the reference outlives the call; the next call overwrites it, so the result
  // must be used at once.
  static qrRect rect;
  const long w = std::max<long>(d.width, TorvaTextDialogWindow::kMinWidth);
  // A record without a height opens at 360; a missing width simply rises to the minimum.
  const long h = std::max<long>(d.height > 0 ? d.height : 360, TorvaTextDialogWindow::kMinHeight);
  rect = qrRect(d.x, d.y, d.x + w, d.y + h);
  return rect;
}

}  // namespace

namespace {

// Whether any object of the block carries pose tweaks, taken as the dialog
// opens: editing such text asks before it moves the letters.
bool blockHasTweaks(TextBlock* block) {
  TorvaApp* app = GetApp();
  if (!app || !block) return false;
  qrArrayClass<Object*> objects;
  app->objectManager.CollectAllTextBlockObjects(block, objects);
  return objects.count > 0 && app->trackManager.AnyObjectsHaveTweaks(objects);
}

}  // namespace

// The order matters: the platform window must exist before its controls, the controls before
// SetupInterface places them, and the scroll ranges before scrollToText moves the view. The
// block's width is saved before the marker can change it, for cancelStep to restore.
TorvaTextDialogWindow::TorvaTextDialogWindow(TorvaTextDialog& dialog)
    : qrTabbedWindow(windowRect(dialog), nullptr, const_cast<char*>("3D Text"), false, true), m_Dialog(dialog) {
  DoWindowCreate();
  TextBlock* block = dialog.GetTextBlock();
  m_SavedMaxWidth = block ? block->GetMaxWidth() : TextBlock::kDefaultMaxWidth;
  m_Tweaks = blockHasTweaks(block);
  buildControls();
  // Sizes that are not positive stand for the window's current size.
  SetupInterface(-1, -1);
  SetupValueInterface();
  SetupScrollbars(false);
  scrollToText();
  focusBox();
  InitCursor();
}

void TorvaTextDialogWindow::scrollToText() {
  // A centred or right-aligned text in a wide wrap width lies far right of
  // the box's left end: the dialog opens on it, not on an empty box.
  const qrArrayClass<LineInfo>& lines = m_Box->GetLines();
  // With no lines there is no first line to start the extent from.
  if (lines.count == 0) return;
  int left = lines.data[0].measures[kLineLeftOffset], right = left;
  for (int i = 0; i < lines.count; ++i) {
    const int32_t* m = lines.data[i].measures;
    left = std::min(left, int(m[kLineLeftOffset]));
    right = std::max(right, int(m[kLineLeftOffset] + m[kLineWidth]));
  }
  qrRect client;
  m_Box->GetClientRect(client);
  const int shown = m_Box->GetScrollX();
  // The view stays put when the widest extent of the text, with its margin, is already visible.
  if (left >= shown && right + TorvaTextEdit::kMargin <= shown + int(client.Width())) return;
  // One step of the bar is 10 pixels, and the view opens a step early: a left edge at 437 gives 43
  // - 1 = 42, a scroll of 420, which leaves 17 pixels before the text. SetupScrollbars then clamps
  // the position and applies it.
  m_HScroll->SetPos(std::max(0, left / 10 - 1));
  SetupScrollbars(false);
}

TorvaTextDialogWindow::~TorvaTextDialogWindow() {
  // The children go before the window that holds them.
  m_GrowBox.reset();
  m_HScroll.reset();
  m_VScroll.reset();
  m_Box.reset();
  m_Marker.reset();
  m_OKButton.reset();
  m_CancelButton.reset();
  m_Rows.clear();
  m_CentreBox.reset();
  m_WhitespaceBox.reset();
  for (auto& b : m_AlignButtons) b.reset();
  m_FontMenu.reset();
  qrEvent::ForgetWindow(this);
}

void TorvaTextDialogWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaTextDialog"); }

void TorvaTextDialogWindow::GetMinSize(qrPoint& p) { p.SetPoint(kMinWidth, kMinHeight); }

// Hands out the record's own attribute, not a copy: what the dialog writes to it is in the record
// at once, without waiting for OK.
TextAttr& TorvaTextDialogWindow::DefaultAttr() { return *m_Dialog.GetDefaultAttr(); }

// Builds one value row: caption, field, spinner and preset menu. The field and its spinner share
// the row's id and the menu takes the next one, which is how OnCommand tells them apart. Row ids
// step by two from kSize, so kLabels must stay in the order of the ids.
void TorvaTextDialogWindow::addRow(long id, int stringNumber, int captionX, int y, int captionWidth, int fieldX,
                                   const std::vector<long>& presets, double up, double upShift) {
  static const char* const kLabels[] = {"Size",         "Leading",    "Spacing", "Width Scale",
                                        "Height Scale", "Base Shift", "Kerning"};
  auto row = std::make_unique<Row>();
  row->id = id;
  qrRect r = box(captionX, y + 2, captionWidth, 17);
  row->caption = std::make_unique<qrCaption>(r, this, GetAppText(stringNumber, kLabels[(id - kSize) / 2]));
  r = box(fieldX, y, 30, 17);
  row->field = std::make_unique<qrEditField>(r, this, id, true);
  r = box(fieldX + 30, y, 14, 17);
  row->spinner = std::make_unique<qrScrollButton>(r, this, id, row->field.get(), up, -up, upShift, -upShift);
  row->spinner->SetOffPictureID(kSpinnerPicture);
  r = box(fieldX + 44, y, 18, 17);
  row->presets = std::make_unique<qrMenu>(r, this, id + 1);
  for (long value : presets) {
    // Auto carries no number, so it gets a fixed label and a divider in place of a printed value.
    if (value == kAutoItem) {
      row->presets->AddMenuItem("Auto", kAutoItem);
      row->presets->AddDivider();
      continue;
    }
    char label[32];
    std::snprintf(label, sizeof label, " %ld", value);
    // Zero goes in under kZeroItem, which presetChosen turns back into 0.
    row->presets->AddMenuItem(label, value == 0 ? kZeroItem : value);
  }
  // The menu shows only its arrow: the field beside it shows the value.
  row->presets->MakeCommandMenu(" ", false, false);
  // Fields are registered for Tab in the order of the addRow calls, so Kerning comes fourth
  // although its id is the last.
  AddTabControl(row->field.get());
  m_Rows.push_back(std::move(row));
}

// Creates the controls in the window and loads the box with the working text and typing attribute.
// It ends with a layout, because the scroll ranges set up afterwards depend on the text's size.
void TorvaTextDialogWindow::buildControls() {
  TextBlock* block = m_Dialog.GetTextBlock();
  qrRect r = box(5, 5, 200, 17);
  m_FontMenu = std::make_unique<qrMenu>(r, this, kFontMenu);
  TorvaTextManager& fonts = TorvaTextManager::shared();
  fonts.LoadFontMenu(m_FontMenu.get());
  if (m_FontMenu->ItemCount() == 0) {
    // No application filled it: one item per listed font.
    for (int i = 0; i < fonts.GetFontList().count; ++i)
      m_FontMenu->AddMenuItem(fonts.GetFontList().data[i]->fullName, i + 1);
  }
  m_FontMenu->AllowMenuScrolls();
  // The offset k is the alignment value itself: it gives the button's id, its off and on pictures,
  // and the number alignmentPressed passes to the box.
  for (int k = 0; k < 5; ++k) {
    r = box(47 + 25 * k, 30, 25, 13);
    m_AlignButtons[k] = std::make_unique<qrPictureButton>(r, this, kAlignLeft + k);
    m_AlignButtons[k]->SetOffPictureID(kAlignPictureOff + k);
    m_AlignButtons[k]->SetOnPictureID(kAlignPictureOn + k);
  }
  r = box(10, 50, 200, 17);
  m_CentreBox = std::make_unique<qrCheckbox>(r, this, GetAppText(18, "Center Text Block"), kCentre);
  if (m_Dialog.centre) m_CentreBox->SetCheckOn();
  r = box(10, 67, 200, 17);
  m_WhitespaceBox = std::make_unique<qrCheckbox>(r, this, GetAppText(19, "Create Whitespace Objects"), kWhitespace);
  if (m_Dialog.createWhiteSpaces) m_WhitespaceBox->SetCheckOn();

  const std::vector<long> sizes = {60, 72, 100, 120, 150, 200};
  std::vector<long> leadings = {kAutoItem};
  leadings.insert(leadings.end(), sizes.begin(), sizes.end());
  const std::vector<long> scales = {25, 50, 75, 90, 100, 110, 125, 150, 175, 200};
  addRow(kSize, 20, 227, 5, 40, 272, sizes, 1, 4);
  addRow(kLeading, 21, 227, 25, 40, 272, leadings, 1, 10);
  addRow(kSpacing, 22, 227, 45, 40, 272, {-100, -75, -50, -20, -10, 0, 50, 100, 200, 500, 1000}, 1, 10);
  addRow(kKerning, 26, 227, 65, 40, 272, {-100, -75, -50, -20, -10, 0, 10, 20, 50, 75, 100}, 1, 10);
  addRow(kWidthScale, 23, 352, 5, 55, 417, scales, 1, 5);
  addRow(kHeightScale, 24, 352, 25, 55, 417, scales, 1, 5);
  addRow(kBaseShift, 25, 352, 45, 55, 417, {-50, -36, -20, -10, 0, 10, 20, 36, 50}, 1, 2);

  // From here on the places depend on the window size. SetupInterface repeats these rectangles, so
  // a change to one must be made in both.
  long w = 0, h = 0;
  GetWindowSize(&w, &h);
  r = box(w - 65, 5, 60, 20);
  m_OKButton = std::make_unique<qrButton>(r, this, GetAppText(5, "OK"), kOK);
  r = box(w - 65, 30, 60, 20);
  m_CancelButton = std::make_unique<qrButton>(r, this, GetAppText(7, "Cancel"), kCancel);
  const int maxWidth = block ? block->GetMaxWidth() : TextBlock::kDefaultMaxWidth;
  r = box(3, 90, w - 19, 10);
  m_Marker = std::make_unique<qrWidthMarker>(r, this, kMarker, 50, 10000, maxWidth);
  r = box(0, 100, w - kBar, h - 116);
  TextBlock* working = m_Dialog.GetWorkingText();
  // The box is given the dialog's working text rather than its block.
  m_Box = std::make_unique<TorvaTextEdit>(r, this, kTextBox, maxWidth, working, m_Dialog.GetDefaultAttr());
  r = box(w - kBar, 100, kBar, h - 116);
  m_VScroll = std::make_unique<qrScrollbar>(r, this, kVScroll, true);
  m_VScroll->SetPageSize(25);
  r = box(0, h - kBar, w - kBar, kBar);
  m_HScroll = std::make_unique<qrScrollbar>(r, this, kHScroll, false);
  m_HScroll->SetPageSize(25);
  r = box(w - kBar, h - kBar, kBar, kBar);
  m_GrowBox = std::make_unique<GrowBox>(r, this);

  // The box starts on the whole text, selected, with the record's default
  // attribute for typing.
  m_Box->Reset(working);
  m_Box->SetTextBlock(working);
  TextAttr& attr = DefaultAttr();
  // The index is looked up afresh from the font's name, and the em width is worked out after it,
  // before the box receives the attribute: spacing and kerning are counted in thousandths of that
  // em.
  attr.fontIndex = fonts.GetIndexOfFontWithName(attr.fontName);
  attr.emWidth = attr.CalcEmWidth();
  m_Box->SetTypingAttr(attr);
  m_Box->SetMaxWidth(maxWidth, false);
  // Held to 0 to 4, the range of the five buttons.
  m_Alignment = std::clamp(attr.alignment, 0, 4);
  m_FontMenu->SelectItemByID(attr.fontIndex + 1);
  m_FontMenu->MakeCommandMenu(attr.fontName, false, false);
  m_Box->Relayout();
}

void TorvaTextDialogWindow::focusBox() { SetFocusWindow(m_Box.get()); }

// Finds a row by its field's id; a preset menu's id gives null.
TorvaTextDialogWindow::Row* TorvaTextDialogWindow::rowOf(long id) {
  for (auto& row : m_Rows)
    if (row->id == id) return row.get();
  return nullptr;
}

// The id must belong to a row that addRow has built, as the result of rowOf is used without a
// test.
qrEditField& TorvaTextDialogWindow::Field(long id) { return *rowOf(id)->field; }

// A value outside 0 to 4 switches all five off; SetupValueInterface passes -1 for a mixed
// alignment.
void TorvaTextDialogWindow::setAlignmentButtons(int alignment) {
  for (int k = 0; k < 5; ++k) {
    if (k == alignment)
      m_AlignButtons[k]->SetButtonOn();
    else
      m_AlignButtons[k]->SetButtonOff();
  }
}

// One leading throughout shows as a number, an automatic one in brackets, and mixed leading as an
// empty field: 72 gives "72", -86.4 gives "(86)".
void TorvaTextDialogWindow::showLeading() {
  bool uniform = true;
  const double leading = m_Box->GetLeading(&uniform);
  char s[32] = "";
  if (uniform && leading >= 0)
    std::snprintf(s, sizeof s, "%d", int(leading));
  else if (uniform)
    std::snprintf(s, sizeof s, "(%d)", int(std::fabs(leading)));
  Field(kLeading).SetText(s);
}

// Brings the controls into line with the box's current attributes. Each getter also reports
// whether the value is uniform, and a mixed value is shown blank, not as one of its values.
void TorvaTextDialogWindow::SetupValueInterface() {
  if (!m_Box->GetTextBlock()) return;
  bool uniform = true;
  const int font = m_Box->GetFont(&uniform);
  TorvaTextManager& fonts = TorvaTextManager::shared();
  // A uniform font is also copied into the default attribute, with its em width renewed. A mixed
  // one blanks the menu's title and leaves the attribute alone.
  if (uniform && font >= 0 && font < fonts.GetFontList().count) {
    const char* name = fonts.GetFontList().data[font]->fullName;
    m_FontMenu->SelectItemByID(font + 1);
    m_FontMenu->MakeCommandMenu(name, false, false);
    TextAttr& attr = DefaultAttr();
    attr.setFontName(name);
    attr.fontIndex = font;
    attr.emWidth = attr.CalcEmWidth();
  } else if (!uniform) {
    m_FontMenu->MakeCommandMenu(" ", false, false);
  }
  m_FontMenu->ForceWindowUpdate();
  const int alignment = m_Box->GetAlignment(&uniform);
  setAlignmentButtons(uniform ? alignment : -1);
  showLeading();
  const struct {
    long id;
    double (TorvaTextEdit::*get)(bool*);
  } fields[] = {{kSize, &TorvaTextEdit::GetSize},
                {kSpacing, &TorvaTextEdit::GetSpacing},
                {kWidthScale, &TorvaTextEdit::GetWidthScale},
                {kHeightScale, &TorvaTextEdit::GetHeightScale},
                {kBaseShift, &TorvaTextEdit::GetBaseShift},
                {kKerning, &TorvaTextEdit::GetKerning}};
  for (const auto& f : fields) {
    const double v = ((*m_Box).*(f.get))(&uniform);
    char s[32] = "";
    // The fraction is dropped for display: 12.7 shows as "12".
    if (uniform) std::snprintf(s, sizeof s, "%d", int(v));
    Field(f.id).SetText(s);
  }
}

// Sets the bars' ranges from the text's size, holds their positions within them and scrolls the
// box and marker to match. It reads the bars' own positions, so a caller moves a bar first and
// then calls this.
void TorvaTextDialogWindow::SetupScrollbars(bool followCaret) {
  qrRect client;
  m_Box->GetClientRect(client);
  const long cw = client.Width(), ch = client.Height();
  int x = 0, y = 0, asc = 0;
  m_Box->GetCaretInfo(&x, &y, &asc);
  // Rounds up so that the last step reaches the end: an excess of 25 in steps of 10 needs (25 + 9)
  // / 10 = 3 steps. Text that fits gives 0.
  const auto steps = [](long excess, long step) { return excess >= 1 ? (excess + step - 1) / step : 0; };
  // The range covers the wrap width or the text, whichever is wider, in steps of 10 pixels; the
  // vertical steps are 20.
  const long hMax = steps(std::max<long>(m_Box->GetMaxWidth(), m_Box->GetTextBlockWidth()) - cw + 6, 10);
  const long vMax = steps(long(m_Box->GetTextBlockHeight()) - ch, 20);
  long h = std::clamp<long>(m_HScroll->GetPos(), 0, hMax);
  long v = std::clamp<long>(m_VScroll->GetPos(), 0, vMax);
  // Scrolls only when the caret is within 10 pixels of a side edge or beyond it, then two steps
  // further than needed so that typing does not scroll at each key. With a view 300 wide at h = 0
  // and the caret at 345, h becomes 0 + 2 + 45 / 10 = 6, which puts the caret at 285. The vertical
  // tests take the caret's ascent as their margin.
  if (followCaret) {
    if (x - 10 * h - 10 < 0)
      h = h - (10 * h - x) / 10 - 2;
    else if (cw < x - 10 * h + 10)
      h = h + 2 + (x - 10 * h - cw) / 10;
    if (y - 2 * asc - 20 * v < 0)
      v = v - (20 * v - (y - asc)) / 20 - 2;
    else if (ch < y + asc - 20 * v)
      v = v + 2 + (y - 20 * v - ch) / 20;
    // The two extra steps can overshoot either end, so the positions are clamped again.
    h = std::clamp<long>(h, 0, hMax);
    v = std::clamp<long>(v, 0, vMax);
  }
  // Bars, box and marker all receive the same positions, which keeps the marker in line with the
  // text below it.
  m_HScroll->SetMinMaxPos(0, hMax, h);
  m_VScroll->SetMinMaxPos(0, vMax, v);
  m_Box->SetScroll(int(10 * h), int(20 * v));
  m_Marker->SetScrollOffset(int(10 * h));
  m_Marker->ForceWindowUpdate();
  m_Box->ForceWindowUpdate();
}

// Places the controls that depend on the window size, then refreshes the scroll bars and values.
// All controls must exist already.
void TorvaTextDialogWindow::SetupInterface(int width, int height) {
  long w = width, h = height;
  if (w <= 0 || h <= 0) GetWindowSize(&w, &h);
  qrRect r = box(w - 65, 5, 60, 20);
  m_OKButton->SetWindowRect(r);
  r = box(w - 65, 30, 60, 20);
  m_CancelButton->SetWindowRect(r);
  r = box(3, 90, w - 19, 10);
  m_Marker->SetWindowRect(r);
  r = box(0, 100, w - kBar, h - 116);
  m_Box->SetWindowRect(r);
  r = box(w - kBar, 100, kBar, h - 116);
  m_VScroll->SetWindowRect(r);
  r = box(0, h - kBar, w - kBar, kBar);
  m_HScroll->SetWindowRect(r);
  r = box(w - kBar, h - kBar, kBar, kBar);
  m_GrowBox->SetWindowRect(r);
  setAlignmentButtons(m_Alignment);
  SetupScrollbars(false);
  SetupValueInterface();
}

// The window takes its new size before the controls are placed in it. The size goes into the
// record at once, and windowRect reads it when a dialog is next built from that record.
void TorvaTextDialogWindow::ResizeTo(int width, int height) {
  const int w = std::max(width, int(kMinWidth)), h = std::max(height, int(kMinHeight));
  ResizeWindow(w, h);
  SetupInterface(w, h);
  ForceWindowUpdate();
  m_Dialog.width = w;
  m_Dialog.height = h;
}

bool TorvaTextDialogWindow::OnPaint(qrEvent&) { return PaintPlainBackground(); }

bool TorvaTextDialogWindow::OnMouseDown(qrEvent&) { return true; }

bool TorvaTextDialogWindow::OnMouseUp(qrEvent& event) {
  qrRect r;
  m_Box->GetWindowRect(r);
  // A release over the box may end a selection with other attributes, so the fields are read
  // again.
  if (r.PtInRect(event.m_Point)) SetupValueInterface();
  return true;
}

bool TorvaTextDialogWindow::OnMouseMove(qrEvent&) {
  InitCursor();
  return true;
}

// Keys that reach the window itself are typed into the box, which takes the focus first.
bool TorvaTextDialogWindow::OnKeyDown(qrEvent& event) {
  focusBox();
  return m_Box->OnKeyDown(event);
}

// Blocks in the modal loop until okStep or cancelStep posts the quit message. m_OK is cleared
// beforehand, so only an accepted OK returns true. The window's place is recorded after either
// ending; its size was recorded by ResizeTo.
bool TorvaTextDialogWindow::Run() {
  m_OK = false;
  ShowWindow();
  qrEvent::DoEventLoopModal(GetPlatformWindow());
  long x = 0, y = 0;
  GetWindowPos(&x, &y);
  m_Dialog.x = x;
  m_Dialog.y = y;
  HideWindow();
  return m_OK;
}

// The window lives only for this call and is destroyed before the caller goes on; what outlasts it
// is the result and what was written to the dialog record.
bool TorvaTextDialogWindow::RunFor(TorvaTextDialog& dialog) {
  TorvaTextDialogWindow window(dialog);
  return window.Run();
}
