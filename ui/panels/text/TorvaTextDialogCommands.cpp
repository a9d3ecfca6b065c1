// The 3D-text dialog's commands: fonts, alignment, the value rows, the
// width marker, the text box's reports, the scroll bars, and OK and Cancel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/objects/TorvaTextDialog.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "platform/toolbox/Cursors.h"
#include "platform/fonts/InstalledFont.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "scene/fonts/Font.h"
#include "scene/qrFontRec.h"
#include "ui/panels/text/TorvaTextDialogWindow.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrWidthMarker.h"

namespace {

// Without an application the dialog counts as quiet, so no alert waits for an answer nobody can
// give.
bool quietUse() {
  const TorvaApp* app = GetApp();
  return !app || app->IsQuiet();
}

// The tweak question's answers.
enum class TweakAnswer { kReset = 1, kPreserve = 2, kCancel = 3 };

// Quiet use preserves the tweaks without asking. An answer that is neither the first nor the third
// button also counts as Preserve, so nothing is reset unless it was chosen.
TweakAnswer askAboutTweaks(qrWindow* parent) {
  if (quietUse()) return TweakAnswer::kPreserve;
  const long answer = qrAlert::ShowAlert(
      parent,
      GetAppText(
          499,
          "Editing tweaked text can cause the letters to shift. We recommend that you reset the tweaks and use the "
          "Pose positioning controls instead.\r\rWould you like to Reset the tweaks or Preserve them?"),
      GetAppText(501, "Reset"), GetAppText(502, "Preserve"), GetAppText(503, "Cancel"), qrAlert::eAlertPlain);
  if (answer == qrAlert::eAlertButton1) return TweakAnswer::kReset;
  if (answer == qrAlert::eAlertButton3) return TweakAnswer::kCancel;
  return TweakAnswer::kPreserve;
}

// The comparison is exact, with no tolerance: the smallest move of a letter counts as a change.
bool samePlace(const TextChar& a, const TextChar& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.baseY == b.baseY && a.baseShift == b.baseShift;
}

// Compares the attribute values that move letters. The font is not among them; a font change shows
// only through the character widths that samePlace compares.
bool samePlacingAttr(const TextAttr& a, const TextAttr& b) {
  return a.alignment == b.alignment && a.size == b.size && a.leading == b.leading && a.spacing == b.spacing &&
         a.widthScale == b.widthScale && a.heightScale == b.heightScale && a.baseShift == b.baseShift &&
         a.kerning == b.kerning;
}

}  // namespace

// Tells okStep whether the edited text places its letters differently from the saved text. The box
// is laid out again first, so that the positions compared belong to the text as it now stands. The
// first difference found ends the search with true; a missing text on either side gives false.
bool TorvaTextDialogWindow::LayoutChanged() {
  const TextBlock* saved = m_Dialog.GetSavedText();
  const TextBlock* edited = m_Box->GetTextBlock();
  if (!saved || !edited) return false;
  m_Box->Relayout();
  // A dialog without a block counts as not centred, so ticking the box is then a change by itself.
  if (m_CentreBox->IsCheckOn() != (m_Dialog.GetTextBlock() && m_Dialog.GetTextBlock()->centerTextBlock)) return true;
  // A character's origin is the number of its object, which white space
  // without an object (-1) lacks: characters are matched by that number,
  // and such white space is placed by its neighbours, which are compared.
  std::map<int, const TextChar*> before;
  for (int i = 0; i < saved->charCount(); ++i)
    if (saved->getChar(i)->origIndex >= 0) before[saved->getChar(i)->origIndex] = saved->getChar(i);
  for (int i = 0; i < edited->charCount(); ++i) {
    const TextChar& c = *edited->getChar(i);
    if (c.origIndex == -1) continue;
    const auto match = before.find(c.origIndex);
    // An origin below -1, or one the saved text does not know, counts as a change without
    // comparing places.
    if (c.origIndex < -1 || match == before.end() || !samePlace(c, *match->second)) return true;
  }
  // Attributes are paired by index, which only makes sense while both texts hold the same number
  // of them.
  if (edited->attrCount() == saved->attrCount()) {
    for (int k = 0; k < edited->attrCount(); ++k)
      if (!samePlacingAttr(*edited->getAttr(k), *saved->getAttr(k))) return true;
    return false;
  }
  return edited->charCount() != saved->charCount();
}

// Runs in an order that lets it stop: the tweak question comes before the working text is touched,
// and the window closes only once Accept has returned. A cancelled question or a failed Accept
// therefore leaves the dialog open. resetTweaks is cleared on each attempt, so an answer from an
// earlier failed one does not linger.
void TorvaTextDialogWindow::okStep() {
  InitCursor();
  TextBlock* block = m_Dialog.GetTextBlock();
  m_Dialog.resetTweaks = false;
  // LayoutChanged stands last because it lays the whole text out again; a new or empty block, or
  // one without tweaks, never gets that far.
  if (block && block->charCount() > 0 && m_Tweaks && LayoutChanged()) {
    const TweakAnswer answer = askAboutTweaks(this);
    if (answer == TweakAnswer::kCancel) return;
    m_Dialog.resetTweaks = answer == TweakAnswer::kReset;
  }
  TextBlock* working = m_Dialog.GetWorkingText();
  *working = *m_Box->GetTextBlock();
  // The box keeps its lines beside its text block, so they are copied separately, after the
  // assignment, and replace whatever line list it left.
  working->lineList() = m_Box->GetLines();
  m_Dialog.centre = m_CentreBox->IsCheckOn();
  m_Dialog.createWhiteSpaces = m_WhitespaceBox->IsCheckOn();
  // The OK step reports a failure (no object style in the scene) before it
  // writes anything: the dialog stays open on the text as typed.
  try {
    m_Dialog.Accept();
  } catch (const Failure& failure) {
    Diagnostics::report("%s", failure.text);
    if (!quietUse()) qrShowAlert(failure.text);
    return;
  }
  // Set only after Accept succeeded: Run returns this flag to its caller once the quit message
  // ends the modal loop.
  m_OK = true;
  m_Box->Close();
  qrEvent::PostQuitMessage();
}

// Leaves m_OK as Run set it, false, so the caller learns that nothing was accepted.
void TorvaTextDialogWindow::cancelStep() {
  InitCursor();
  // The width marker changed the block at once; Cancel takes that back too.
  if (TextBlock* block = m_Dialog.GetTextBlock()) block->SetMaxWidth(m_SavedMaxWidth);
  m_Box->Close();
  qrEvent::PostQuitMessage();
}

// Tests the font's own file by its format. A Type 1 file is checked for the particular font and
// family, a TrueType file by its path alone; other formats, and an index without an installed
// font, are refused.
bool TorvaTextDialogWindow::fontUsable(int index) {
  const platform::InstalledFont* font = TorvaTextManager::shared().installedFont(index);
  if (!font) return false;
  // The container's path is used whole.
  const std::string& path = font->container.path;
  if (font->format == platform::kFontFormatType1)
    return halvoren::Font::IsAdobeType1File(path, font->font, font->family);
  if (font->format == platform::kFontFormatTrueType) return halvoren::Font::IsPCTrueTypeFile(path);
  return false;
}

// Menu items are numbered from 1 and the font list from 0, so item 3 is list index 2. A usable
// font goes to the typing attribute and to the box; an unusable one is reported and changes
// neither. An item outside the list does nothing but move the focus.
void TorvaTextDialogWindow::fontChosen() {
  const long item = m_FontMenu->GetItemSelected(nullptr);
  const int index = int(item) - 1;
  TorvaTextManager& fonts = TorvaTextManager::shared();
  if (index >= 0 && index < fonts.GetFontList().count && fontUsable(index)) {
    const char* name = fonts.GetFontList().data[index]->fullName;
    TextAttr& attr = DefaultAttr();
    attr.setFontName(name);
    attr.fontIndex = index;
    m_FontMenu->MakeCommandMenu(name, false, false);
    m_Box->SetFont(name);
  } else if (index >= 0 && index < fonts.GetFontList().count) {
    char message[512];
    std::snprintf(message, sizeof message,
                  GetAppText(27, "The font '%s' is missing its printer font.  Please choose another."),
                  fonts.GetFontList().data[index]->fullName);
    if (quietUse())
      Diagnostics::report("%s", message);
    else
      qrShowAlert(message);
    // The item is greyed once its font has failed, so the same choice is not offered again.
    m_FontMenu->SetItemEnabled(item, false);
  }
  SetFocusWindow(m_FontMenu.get());
  m_Box->ForceWindowUpdate();
}

void TorvaTextDialogWindow::alignmentPressed(int alignment) {
  m_Alignment = alignment;
  setAlignmentButtons(alignment);
  m_Box->SetAlignment(alignment);
  focusBox();
}

// Takes a number from a row's field into the default attribute and the box. presetChosen comes
// through here as well, by sending the field's id after filling in its text.
void TorvaTextDialogWindow::fieldChanged(long id) {
  char s[qrEditField::kTextSize] = "";
  Field(id).GetText(s);
  // A shown automatic leading "(n)" confirmed as it stands becomes n.
  const char* digits = s[0] == '(' ? s + 1 : s;
  // atof stops at the first character that is not part of a number, so "(86)" without its opening
  // bracket reads as 86.
  const double v = std::atof(digits);
  TextAttr& attr = DefaultAttr();
  // Writes the attribute and the box together, so that later typing and the text agree; a value
  // equal to the attribute's leaves both alone.
  const auto update = [&](double& field, void (TorvaTextEdit::*set)(double)) {
    if (field == v) return;
    field = v;
    ((*m_Box).*set)(v);
  };
  switch (id) {
    case kSize:
      update(attr.size, &TorvaTextEdit::SetSize);
      // The figure shown for automatic leading is fetched again after a change of size.
      if (attr.leading == TextAttr::kAutoLeading) showLeading();
      break;
    case kLeading:
      // showLeading empties this field when the leading is mixed, and atof would read the empty
      // text as 0.
      if (s[0] == 0) return;
      update(attr.leading, &TorvaTextEdit::SetLeading);
      break;
    case kSpacing: update(attr.spacing, &TorvaTextEdit::SetSpacing); break;
    case kKerning: update(attr.kerning, &TorvaTextEdit::SetKerning); break;
    case kWidthScale: update(attr.widthScale, &TorvaTextEdit::SetWidthScale); break;
    case kHeightScale: update(attr.heightScale, &TorvaTextEdit::SetHeightScale); break;
    case kBaseShift: update(attr.baseShift, &TorvaTextEdit::SetBaseShift); break;
    default: return;
  }
  focusBox();
}

// A preset menu's id is its row's id plus one, hence the subtraction.
void TorvaTextDialogWindow::presetChosen(long menuId) {
  Row* row = rowOf(menuId - 1);
  if (!row) return;
  const long item = row->presets->GetItemSelected(nullptr);
  // Auto has no number to put through the field, so it is written straight to the attribute and
  // the box, and showLeading displays the result.
  if (menuId == kLeading + 1 && item == kAutoItem) {
    DefaultAttr().leading = TextAttr::kAutoLeading;
    m_Box->SetLeading(TextAttr::kAutoLeading);
    showLeading();
    return;
  }
  char s[32];
  // Item ids are the values themselves except for zero, which travels as kZeroItem: item 72 gives
  // "72" and kZeroItem gives "0".
  std::snprintf(s, sizeof s, "%ld", item == kZeroItem ? 0L : item);
  row->field->SetText(s);
  SendMessage(row->id, 0, eEventPlatform);
}

// The text is laid out at the new width before SetupScrollbars, which takes its ranges from the
// size of the laid-out text.
void TorvaTextDialogWindow::markerMoved(long code) {
  const int w = int(std::trunc(m_Marker->GetValue()));
  if (TextBlock* block = m_Dialog.GetTextBlock()) block->SetMaxWidth(w);
  m_Box->SetMaxWidth(w, code != 0);
  m_Box->Relayout();
  SetupScrollbars(false);
  focusBox();
}

// An accept message from the box becomes a press of OK, with no refresh before it. For other
// messages the typing attribute is copied first, then the controls are refreshed. Only a key
// message makes the view follow the caret.
void TorvaTextDialogWindow::boxChanged(long code) {
  if (code == TorvaTextEdit::kMsgAccept) {
    SendMessage(kOK, 0, eEventPlatform);
    return;
  }
  DefaultAttr() = m_Box->GetTypingAttr();
  m_Marker->SetValue(m_Box->GetMaxWidth());
  SetupScrollbars(code == TorvaTextEdit::kMsgKey);
  SetupValueInterface();
  m_Box->ForceWindowUpdate();
}

// Moves only the bar; SetupScrollbars then holds the position within range and passes it to the
// box and the marker. Parts not listed leave the bar's position as it is.
void TorvaTextDialogWindow::scrolled(qrScrollbar& bar, long part) {
  switch (part) {
    case qrScrollbar::eScrollLineToMax: bar.IncrementPos(1); break;
    case qrScrollbar::eScrollLineToMin: bar.IncrementPos(-1); break;
    case qrScrollbar::eScrollPageToMax: bar.IncrementPage(1); break;
    case qrScrollbar::eScrollPageToMin: bar.IncrementPage(-1); break;
    default: break;
  }
  SetupScrollbars(false);
  m_Box->ForceWindowUpdate();
}

bool TorvaTextDialogWindow::OnCommand(qrEvent& event) {
  // Tab moves between controls through the base class, except from the text box, whose messages
  // all go to boxChanged.
  if (event.m_Message == qrControl::eMsgTab && event.m_SenderID != kTextBox && qrTabbedWindow::OnCommand(event))
    return true;
  const long id = event.m_SenderID;
  const long code = event.m_Message;
  switch (id) {
    case kOK: okStep(); return true;
    case kCancel: cancelStep(); return true;
    case kFontMenu: fontChosen(); return true;
    case kMarker: markerMoved(code); return true;
    case kTextBox: boxChanged(code); return true;
    case kHScroll: scrolled(*m_HScroll, event.GetEventType()); return true;
    case kVScroll: scrolled(*m_VScroll, event.GetEventType()); return true;
    default: break;
  }
  if (id >= kAlignLeft && id < kAlignLeft + 5) {
    alignmentPressed(int(id - kAlignLeft));
    return true;
  }
  // Row ids run in pairs from kSize: an even offset is a field (its spinner sends the same id), an
  // odd one the preset menu beside it. kKerning + 1, the last menu, closes the range.
  if (id >= kSize && id <= kKerning + 1) {
    if ((id - kSize) % 2 == 0)
      fieldChanged(id);
    else
      presetChosen(id);
    return true;
  }
  // The two check boxes end here too: okStep reads their state, so a click needs no action of its
  // own.
  return true;
}
