// The item lists of dialogs: kept beside the window server's dialog records,
// drawn with QuickDraw and answered by ModalDialog.
#include <map>

#include "platform/resources/PictureResources.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/DialogItemState.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/TextBox.h"
#include "platform/toolbox/Windows.h"

using platform::DialogItemKind;
using platform::DialogItemTemplate;

namespace platform {
namespace {

// Keyed by the dialog's address, so an entry has to be erased when its dialog goes. Map nodes stay
// put as other dialogs come and go, which keeps a DialogItems pointer good until its own entry is
// erased.
std::map<const Dialog*, DialogItems>& itemTables() {
  static std::map<const Dialog*, DialogItems> tables;
  return tables;
}

// Shared by all dialogs and put in when a text is measured or drawn; the items keep their raw
// ^0..^3.
std::string gParamText[4];

// Hiding an item slides its box this far right, and a left edge of 8192 or more counts as hidden.
// A left of 20 becomes 16404 and returns to 20 when shown, so no separate flag or saved box is
// needed.
constexpr int16_t kHiddenOffset = 16384;
constexpr RGBColor kBackground = {0xE8E8, 0xE8E8, 0xE8E8};
constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kDimmed = {0x8888, 0x8888, 0x8888};

// Replaces ^0 to ^3 in one pass; the inserted text is not scanned again, so a "^1" inside a
// parameter stays as it is. "^7" or a caret at the very end is copied through.
std::string withParams(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      out += gParamText[text[++i] - '0'];
    } else {
      out += text[i];
    }
  }
  return out;
}

// Up to the first "|" after skipping index entries.
std::string popUpEntry(const std::string& entries, int index) {
  // For "Red|Green|Blue" and index 2, start moves from 0 to 4 and end is 9, giving "Green". An
  // index past the last entry gives an empty string, and 1 or less gives the first entry.
  size_t start = 0;
  for (int i = 1; i < index; ++i) {
    start = entries.find('|', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const size_t end = entries.find('|', start);
  return entries.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void drawTextAt(const std::string& text, int16_t h, int16_t v) {
  MoveTo(h, v);
  DrawText(text.data(), 0, int16_t(std::min<size_t>(text.size(), 255)));
}

// The baseline that centres one line of text in box.
int16_t baselineIn(const Rect& box) {
  // Measures the port's current font, so the font must be set first. A box from 10 to 30 with
  // ascent 12 and descent 3 gives 10 + 5 / 2 + 12 = 24.
  FontInfo info;
  GetFontInfo(&info);
  return int16_t(box.top + (box.bottom - box.top - info.ascent - info.descent) / 2 + info.ascent);
}

void drawIcon(const DialogItemState& item) {
  const Rect& b = item.box;
  // A numbered icon is its picture or nothing: when the picture cannot be had, the built-in shapes
  // below do not stand in for it.
  if (item.resourceID != 0) {
    if (PicHandle pic = GetPicture(item.resourceID)) {
      DrawPicture(pic, &b);
      KillPicture(pic);
    }
    return;
  }
  // The built-in icons: "stop", "note" and "caution".
  const RGBColor fill = item.text == "stop"   ? RGBColor{0xDDDD, 0x2222, 0x2222}
                        : item.text == "note" ? RGBColor{0x2222, 0x6666, 0xDDDD}
                                              : RGBColor{0xFFFF, 0xCCCC, 0x0000};
  RGBForeColor(&fill);
  if (item.text == "caution") {
    // The outline is recorded once and used twice, for the fill and then for the black frame.
    PolyHandle tri = OpenPoly();
    MoveTo(int16_t((b.left + b.right) / 2), b.top);
    LineTo(b.right - 1, b.bottom - 1);
    LineTo(b.left, b.bottom - 1);
    LineTo(int16_t((b.left + b.right) / 2), b.top);
    ClosePoly();
    PaintPoly(tri);
    RGBForeColor(&kBlack);
    FramePoly(tri);
    KillPoly(tri);
  } else {
    PaintOval(&b);
    RGBForeColor(&kBlack);
    FrameOval(&b);
  }
  const char* mark = item.text == "stop" ? "X" : item.text == "note" ? "i" : "!";
  TextFace(1);
  RGBForeColor(item.text == "caution" ? &kBlack : &kWhite);
  const int16_t w = TextWidth(mark, 0, 1);
  // The baseline sits a quarter of the height above the bottom: 24 for a box from 0 to 32.
  drawTextAt(mark, int16_t((b.left + b.right - w) / 2), int16_t(b.bottom - (b.bottom - b.top) / 4));
  // Back to the plain face DrawDialog set, which the items drawn after this one count on.
  TextFace(0);
}

// Expects the port and font DrawDialog has set up. Colours carry over from item to item, so each
// kind sets its own before painting.
void drawItem(DialogRef dialog, int16_t number, const DialogItemState& item, const DialogItems& items) {
  if (item.box.left >= 8192) return;
  const Rect& b = item.box;
  const RGBColor& ink = item.enabled ? kBlack : kDimmed;
  switch (item.kind) {
    case DialogItemKind::Button: {
      RGBForeColor(item.hilited ? &kBlack : &kWhite);
      PaintRoundRect(&b, 10, 10);
      RGBForeColor(&ink);
      FrameRoundRect(&b, 10, 10);
      if (number == items.defaultItem) {
        // The ring reaches 4 pixels outside the box, within the 8-pixel margin that redrawItem
        // invalidates.
        Rect ring = {int16_t(b.top - 4), int16_t(b.left - 4), int16_t(b.bottom + 4), int16_t(b.right + 4)};
        PenSize(3, 3);
        FrameRoundRect(&ring, 16, 16);
        PenSize(1, 1);
      }
      // Otherwise the title keeps the ink colour set for the frame; a pressed button is filled
      // black and needs white text.
      if (item.hilited) RGBForeColor(&kWhite);
      const int16_t w = TextWidth(item.text.data(), 0, int16_t(item.text.size()));
      drawTextAt(item.text, int16_t((b.left + b.right - w) / 2), baselineIn(b));
      break;
    }
    case DialogItemKind::CheckBox:
    case DialogItemKind::Radio: {
      // Centres a 12-pixel mark on the box's height: a box from 10 to 30 puts it at 14 to 26. The
      // title starts 18 pixels in, leaving a gap of 6.
      const int16_t top = int16_t((b.top + b.bottom - 12) / 2);
      Rect mark = {top, b.left, int16_t(top + 12), int16_t(b.left + 12)};
      RGBForeColor(&kWhite);
      if (item.kind == DialogItemKind::Radio)
        PaintOval(&mark);
      else
        PaintRect(&mark);
      RGBForeColor(&ink);
      if (item.kind == DialogItemKind::Radio) {
        FrameOval(&mark);
        Rect dot = {int16_t(mark.top + 3), int16_t(mark.left + 3), int16_t(mark.bottom - 3), int16_t(mark.right - 3)};
        if (item.value) PaintOval(&dot);
      } else {
        FrameRect(&mark);
        if (item.value) {
          MoveTo(int16_t(mark.left + 2), int16_t(mark.top + 2));
          LineTo(int16_t(mark.right - 3), int16_t(mark.bottom - 3));
          MoveTo(int16_t(mark.right - 3), int16_t(mark.top + 2));
          LineTo(int16_t(mark.left + 2), int16_t(mark.bottom - 3));
        }
      }
      drawTextAt(item.text, int16_t(b.left + 18), baselineIn(b));
      break;
    }
    case DialogItemKind::StaticText: {
      // Static texts never take clicks, which does not make them dimmed.
      RGBForeColor(&kBlack);
      RGBBackColor(&kBackground);
      const std::string text = withParams(item.text);
      TETextBox(text.data(), int32_t(text.size()), &b, 0);
      break;
    }
    case DialogItemKind::EditText: {
      // The box is the text's own area; the frame stands 3 pixels outside it.
      Rect frame = {int16_t(b.top - 3), int16_t(b.left - 3), int16_t(b.bottom + 3), int16_t(b.right + 3)};
      RGBForeColor(&kWhite);
      PaintRect(&frame);
      RGBForeColor(&ink);
      FrameRect(&frame);
      drawTextAt(item.text, b.left, baselineIn(b));
      if (number == items.focusItem) {
        // The caret stands after the last character because ModalDialog's typing adds and deletes
        // at the end of the text.
        const int16_t x = int16_t(b.left + TextWidth(item.text.data(), 0, int16_t(item.text.size())) + 1);
        MoveTo(x, int16_t(b.top + 1));
        LineTo(x, int16_t(b.bottom - 2));
      }
      break;
    }
    case DialogItemKind::Icon: drawIcon(item); break;
    case DialogItemKind::PopUp: {
      RGBForeColor(&kWhite);
      PaintRect(&b);
      RGBForeColor(&ink);
      FrameRect(&b);
      drawTextAt(popUpEntry(item.text, item.value), int16_t(b.left + 6), baselineIn(b));
      PolyHandle arrow = OpenPoly();
      const int16_t cx = int16_t(b.right - 10), cy = int16_t((b.top + b.bottom) / 2);
      MoveTo(int16_t(cx - 4), int16_t(cy - 2));
      LineTo(int16_t(cx + 4), int16_t(cy - 2));
      LineTo(cx, int16_t(cy + 3));
      LineTo(int16_t(cx - 4), int16_t(cy - 2));
      ClosePoly();
      PaintPoly(arrow);
      KillPoly(arrow);
      break;
    }
    case DialogItemKind::User:
      // The procedure runs in the dialog's port and finds the colours as the previous item left
      // them.
      if (item.userProc) item.userProc(dialog, number);
      break;
  }
}

DialogItemState* itemOf(DialogRef dialog, int16_t number) {
  DialogItems* items = dialogItems(dialog);
  // Item numbers count from 1, so 0, the "no item" value, yields null here. The pointer reaches
  // into a vector and must not be kept across AppendDialogItems, which can move the items.
  if (!items || number < 1 || number > int16_t(items->items.size())) return nullptr;
  return &items->items[size_t(number - 1)];
}

void redrawItem(DialogRef dialog, int16_t number) {
  DialogItemState* item = itemOf(dialog, number);
  WindowRef w = GetDialogWindow(dialog);
  if (!item || !w) return;
  // Works on a copy, so the item's box is untouched. This just marks the area; the drawing follows
  // when an update event leads to DrawDialog.
  Rect r = item->box;
  InsetRect(&r, -8, -8);
  InvalWindowRect(w, &r);
}

}  // namespace

DialogItems* dialogItems(DialogRef dialog) {
  auto it = dialog ? itemTables().find(dialog) : itemTables().end();
  return it == itemTables().end() ? nullptr : &it->second;
}

void forgetDialogItems(DialogRef dialog) { itemTables().erase(dialog); }

// Walks the items in list order, growing each short text and pushing down what lies below it. Call
// it after ParamText, since the parameters count towards the length, and before the window is
// shown.
void fitStaticTexts(DialogRef dialog) {
  DialogItems* table = dialogItems(dialog);
  WindowRef w = GetDialogWindow(dialog);
  if (!table || !w) return;
  GrafPtr saved = nullptr;
  GetPort(&saved);
  SetPort(GetDialogPort(dialog));
  // The font DrawDialog draws the items in.
  TextFont(0);
  TextFace(0);
  TextSize(12);
  FontInfo font;
  GetFontInfo(&font);
  const int lineHeight = font.ascent + font.descent + font.leading;
  int grown = 0;
  for (size_t i = 0; i < table->items.size(); ++i) {
    Rect& box = table->items[i].box;
    if (table->items[i].kind != DialogItemKind::StaticText || box.right <= box.left) continue;
    const size_t lines = wrapText(withParams(table->items[i].text), box.right - box.left).size();
    // Three lines of 16 in a box 32 high need 16 more. The cap on lines keeps the product small.
    const int needed = int(std::min<size_t>(lines, 1000)) * lineHeight - (box.bottom - box.top);
    // The window is resized after the loop, so its height plus grown is the height reached so far.
    // A growth that would pass 32000 is skipped to stay within 16-bit coordinates.
    if (needed <= 0 || w->height() + grown + needed > 32000) continue;
    const int16_t oldBottom = box.bottom;
    // Compared with the bottom before growth, so items beside the text stay put. Hidden items move
    // down too and reappear in the right place.
    for (DialogItemState& other : table->items)
      if (&other != &table->items[i] && other.box.top >= oldBottom) OffsetRect(&other.box, 0, int16_t(needed));
    box.bottom = int16_t(box.bottom + needed);
    grown += needed;
  }
  SetPort(IsValidPort(saved) ? saved : nullptr);
  // The whole window waits for its first draw, the grown part too.
  if (grown > 0) SizeWindow(w, int16_t(w->width()), int16_t(w->height() + grown), true);
}

}  // namespace platform

using namespace platform;

DialogRef NewItemDialog(const Rect* bounds, const std::string& title, bool visible, int16_t procID,
                        const std::vector<DialogItemTemplate>& items) {
  Str255 ptitle;
  stringToPascal(title, ptitle);
  // Made invisible whatever the caller asked, so that the items are in place before the window can
  // be shown and drawn.
  DialogRef dialog =
      NewColorDialog(nullptr, bounds, ptitle, false, procID, kFirstWindowOfClass, false, nullptr, nullptr);
  if (!dialog) return nullptr;
  itemTables()[dialog] = DialogItems{};
  AppendDialogItems(dialog, items, 0, 0);
  if (visible) ShowWindow(GetDialogWindow(dialog));
  return dialog;
}

DialogRef GetNewDialog(int16_t dialogID, void*, WindowRef) {
  DialogTemplate dlog;
  std::vector<DialogItemTemplate> items;
  // The order matters: the first read supplies the item list's number for the second. If either
  // fails, no dialog is made.
  if (!readDialogTemplate(makeResType("DLOG"), dialogID, dlog) || !readItemList(dlog.itemList, items)) return nullptr;
  return NewItemDialog(&dlog.bounds, dlog.title, true, movableDBoxProc, items);
}

// Adds copies of the templates, shifted by dh and dv, and returns the first new item's number: 4
// for a dialog that had three. The dialog's window is neither resized nor invalidated.
int16_t AppendDialogItems(DialogRef dialog, const std::vector<DialogItemTemplate>& items, int16_t dh, int16_t dv) {
  DialogItems* table = dialogItems(dialog);
  if (!table) return 0;
  const int16_t first = int16_t(table->items.size() + 1);
  for (const DialogItemTemplate& t : items) {
    // Item numbers are 16-bit, so the list stops at the largest one.
    if (table->items.size() >= 32767) break;
    DialogItemState item;
    item.kind = t.kind;
    item.box = t.box;
    OffsetRect(&item.box, dh, dv);
    item.text = t.text;
    item.resourceID = t.resourceID;
    // A pop-up's value is its entry number from 1; for check boxes and radio buttons 0 is off.
    item.value = t.kind == DialogItemKind::PopUp ? 1 : 0;
    // Static texts and icons start disabled, which makes FindDialogItem pass over them.
    item.enabled = t.kind != DialogItemKind::StaticText && t.kind != DialogItemKind::Icon;
    table->items.push_back(item);
    // The first edit field gets the focus; after the push, the list's size is that item's number.
    if (t.kind == DialogItemKind::EditText && table->focusItem == 0) table->focusItem = int16_t(table->items.size());
  }
  return first;
}

int16_t CountDITL(DialogRef dialog) {
  DialogItems* items = dialogItems(dialog);
  return items ? int16_t(items->items.size()) : 0;
}

bool GetDialogItemKind(DialogRef dialog, int16_t item, DialogItemKind* kind) {
  DialogItemState* s = itemOf(dialog, item);
  if (s && kind) *kind = s->kind;
  return s != nullptr;
}

void GetDialogItemBox(DialogRef dialog, int16_t item, Rect* box) {
  DialogItemState* s = itemOf(dialog, item);
  if (box) *box = s ? s->box : Rect{};
}

void SetDialogItemBox(DialogRef dialog, int16_t item, const Rect* box) {
  // Invalidated before and after the change, so the old place is cleared as well as the new one
  // drawn.
  redrawItem(dialog, item);
  if (DialogItemState* s = itemOf(dialog, item)) s->box = *box;
  redrawItem(dialog, item);
}

void HideDialogItem(DialogRef dialog, int16_t item) {
  DialogItemState* s = itemOf(dialog, item);
  // A second hide would push the box past the 16-bit range, 20 to 16404 to 32788, so an already
  // hidden item is left alone.
  if (!s || s->box.left >= 8192) return;
  // Has to precede the move, because redrawItem reads the item's current box.
  redrawItem(dialog, item);
  OffsetRect(&s->box, kHiddenOffset, 0);
}

void ShowDialogItem(DialogRef dialog, int16_t item) {
  DialogItemState* s = itemOf(dialog, item);
  if (!s || s->box.left < 8192) return;
  OffsetRect(&s->box, -kHiddenOffset, 0);
  redrawItem(dialog, item);
}

bool IsDialogItemVisible(DialogRef dialog, int16_t item) {
  DialogItemState* s = itemOf(dialog, item);
  return s && s->box.left < 8192;
}

std::string GetDialogItemText(DialogRef dialog, int16_t item) {
  DialogItemState* s = itemOf(dialog, item);
  return s ? s->text : std::string();
}

void SetDialogItemText(DialogRef dialog, int16_t item, const std::string& text) {
  // Longer text is cut to 255 bytes, the most drawTextAt draws; typing into a full field therefore
  // changes nothing.
  if (DialogItemState* s = itemOf(dialog, item)) s->text = text.substr(0, 255);
  redrawItem(dialog, item);
}

int16_t GetDialogItemValue(DialogRef dialog, int16_t item) {
  DialogItemState* s = itemOf(dialog, item);
  return s ? s->value : 0;
}

void SetDialogItemValue(DialogRef dialog, int16_t item, int16_t value) {
  // Touches this item alone: turning on a radio button leaves the others in its group for the
  // caller to turn off.
  if (DialogItemState* s = itemOf(dialog, item)) s->value = value;
  redrawItem(dialog, item);
}

void SetDialogItemEnabled(DialogRef dialog, int16_t item, bool enabled) {
  // Besides dimming the item, this decides whether FindDialogItem reports clicks on it and whether
  // a key may press it.
  if (DialogItemState* s = itemOf(dialog, item)) s->enabled = enabled;
  redrawItem(dialog, item);
}

bool IsDialogItemEnabled(DialogRef dialog, int16_t item) {
  DialogItemState* s = itemOf(dialog, item);
  return s && s->enabled;
}

void HiliteDialogItem(DialogRef dialog, int16_t item, bool on) {
  if (DialogItemState* s = itemOf(dialog, item)) s->hilited = on;
  redrawItem(dialog, item);
}

void SetDialogDefaultItem(DialogRef dialog, int16_t item) {
  if (DialogItems* items = dialogItems(dialog)) items->defaultItem = item;
  redrawItem(dialog, item);
}

void SetDialogCancelItem(DialogRef dialog, int16_t item) {
  // No redraw, as the cancel item has no look of its own. The number is stored unchecked; its
  // users test visibility and enabling before pressing it.
  if (DialogItems* items = dialogItems(dialog)) items->cancelItem = item;
}

void SelectDialogItemText(DialogRef dialog, int16_t item) {
  DialogItems* items = dialogItems(dialog);
  if (!items) return;
  // The field losing the focus is redrawn to remove its caret, the new one to show it. A focus of
  // 0 is harmless, as redrawItem finds no such item.
  redrawItem(dialog, items->focusItem);
  items->focusItem = item;
  redrawItem(dialog, item);
}

void SetDialogUserItemProc(DialogRef dialog, int16_t item, UserItemProcPtr proc) {
  if (DialogItemState* s = itemOf(dialog, item)) s->userProc = proc;
}

// Invalidates no window: a dialog already on screen shows the new texts at its next draw.
void ParamText(const std::string& p0, const std::string& p1, const std::string& p2, const std::string& p3) {
  gParamText[0] = p0;
  gParamText[1] = p1;
  gParamText[2] = p2;
  gParamText[3] = p3;
}

// Takes a point in the window's own coordinates and returns the first match in list order, or 0.
// Disabled and hidden items are passed over, so a click can reach a later item under the same
// point.
int16_t FindDialogItem(DialogRef dialog, Point local) {
  DialogItems* items = dialogItems(dialog);
  if (!items) return 0;
  for (size_t i = 0; i < items->items.size(); ++i) {
    const DialogItemState& s = items->items[i];
    if (s.enabled && s.box.left < 8192 && PtInRect(local, &s.box)) return int16_t(i + 1);
  }
  return 0;
}

// Repaints the whole port and then the items in list order, later ones over earlier ones.
// StdFilterProc also calls it directly, outside an update, to show a button pressed.
void DrawDialog(DialogRef dialog) {
  DialogItems* items = dialogItems(dialog);
  WindowRef w = GetDialogWindow(dialog);
  if (!items || !w) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(GetWindowPort(w));
  Rect all;
  GetPortBounds(GetWindowPort(w), &all);
  RGBForeColor(&kBackground);
  PaintRect(&all);
  // Must match the font fitStaticTexts measures with, or the grown boxes would not fit the drawn
  // text.
  TextFont(0);
  TextFace(0);
  TextSize(12);
  for (size_t i = 0; i < items->items.size(); ++i) drawItem(dialog, int16_t(i + 1), items->items[i], *items);
  RGBForeColor(&kBlack);
  SetPort(saved);
}
