/*
 * Shows five rows of the lighting-style bin and carries edits back to it. The cells hold the link
 * between a row and its style: SetupLightingStyleControls fills them from the scroll position, and
 * OnCommand reads the style back from the cell of the row that sent the event. Committed names and
 * descriptions go to both the style and its swatch file, the latter through the scene manager. The
 * bin is looked up at each use and may be null.
 */
#include "ui/setup/TorvaLightingStylesTabR.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/api/VeskValidateName.h"
#include "app/styles/TorvaSwatches.h"
#include "scene/SceneMember.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaLightTabsSupport.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrScrollbar.h"

using namespace lighttabs;

TorvaLightingStylesTabR::TorvaLightingStylesTabR(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  for (int row = 0; row < kRows; ++row) {
    // Row 2 starts at 166; five rows of 83 make up the scroll bar's 415. A control's ID is its
    // group's first ID plus the row, which OnCommand relies on.
    const long top = kRowHeight * row;
    qrRect r = TorvaRect(4, top, 120, kRowHeight);
    rows[row].cell = Make<TorvaSwatchCell>(r, this, kFirstCellID + row, qrDragCtl::eDragLightingStyleSwatch, true,
                                           false, true, false);
    rows[row].cell->SetDisplayPos(row, 0);
    r = TorvaRect(126, top, 174, 18);
    rows[row].name = Make<qrEditField>(r, this, kFirstNameFieldID + row);
    r = TorvaRect(126, top + 18, 174, 64);
    // A description may be left empty; a name may not.
    rows[row].description =
        Make<qrEditField>(r, this, kFirstDescriptionID + row, false, false, false, false, false, false, false, true);
  }
  qrRect r = TorvaRect(300, 0, 16, 415);
  scrollBar = Make<qrScrollbar>(r, this, kScrollBarID, true);
  SetupLightingStyleControls(true);
}

TorvaLightingStylesTabR::~TorvaLightingStylesTabR() {
  for (Row& row : rows) {
    delete row.cell;
    delete row.name;
    delete row.description;
  }
  delete scrollBar;
}

void TorvaLightingStylesTabR::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaLightingStylesTabR"); }

// The argument is ignored: the rows are redrawn in any case. The scroll range is renewed before
// the position is read, since the bin may have shrunk.
void TorvaLightingStylesTabR::SetupLightingStyleControls(bool) {
  TorvaStyleList<TorvaLightingStyle>* bin = StyleBin();
  if (!bin) return;
  ResetScrollBar();
  const int top = static_cast<int>(scrollBar->GetPos());
  for (int row = 0; row < kRows; ++row) {
    TorvaLightingStyle* style = bin->GetStyleForPos(top + row, 0);
    rows[row].cell->SetStyle(style, true);
    rows[row].cell->UpdateControl();
    rows[row].name->SetText(style ? style->GetName() : "");
    rows[row].description->SetText(style ? style->GetDescription() : "");
    rows[row].name->UpdateControl();
    rows[row].description->UpdateControl();
  }
}

void TorvaLightingStylesTabR::ResetScrollBar() {
  TorvaStyleList<TorvaLightingStyle>* bin = StyleBin();
  const int count = bin ? bin->RecalcRowCount() : 0;
  // A count of 7 gives a range of 0 to 3; four or fewer leave 0 alone.
  scrollBar->SetMinMax(0, count > 4 ? count - 4 : 0);
  scrollBar->SetPageSize(kRows);
}

void TorvaLightingStylesTabR::UpdateLightingStyleSelection() {
  for (Row& row : rows) row.cell->ShowSelection();
}

// Redraws what the fields hold already; a changed name or description must be put in with SetText
// first.
void TorvaLightingStylesTabR::UpdateLightingStyleControls(TorvaLightingStyle* style) {
  for (Row& row : rows) {
    if (style && row.cell->GetStyle() != style) continue;
    row.name->UpdateControl();
    row.description->UpdateControl();
  }
}

bool TorvaLightingStylesTabR::OnMouseDown(qrEvent&) {
  if (TorvaStyleList<TorvaLightingStyle>* bin = StyleBin()) bin->SetSelection(nullptr, false);
  UpdateLightingStyleSelection();
  return false;
}

bool TorvaLightingStylesTabR::OnCommand(qrEvent& event) {
  // Tab moves the focus on from a field.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return false;
  const long sender = event.m_SenderID;
  TorvaStyleList<TorvaLightingStyle>* bin = StyleBin();
  if (sender == kScrollBarID) {
    if (event.m_Message < 0) return false;
    if (TorvaScrollBin(*scrollBar, event)) SetupLightingStyleControls(true);
    return false;
  }
  for (long first : {long(kFirstCellID), long(kFirstNameFieldID), long(kFirstDescriptionID)}) {
    // ID 11322 falls in the name group, 11320 to 11324, as row 2.
    if (sender < first || sender >= first + kRows) continue;
    const int row = static_cast<int>(sender - first);
    auto* style = dynamic_cast<TorvaLightingStyle*>(rows[row].cell->GetStyle());
    if (!style) {
      // An empty row drops the selection, as a press outside the controls does.
      if (bin) bin->SetSelection(nullptr, false);
      if (first == kFirstCellID) UpdateLightingStyleSelection();
      return false;
    }
    // An event from a row's cell or fields selects its style first, whatever its message, and
    // Shift is passed on to the bin.
    if (bin) bin->SetSelection(style, event.m_ShiftDown);
    // Typing is no edit: only committed text counts.
    const bool commit = event.m_Message == qrControl::eMsgCommit;
    if (first == kFirstNameFieldID) {
      if (commit) renameFromField(row, style);
    } else if (first == kFirstDescriptionID) {
      if (commit) describeFromField(row, style);
    } else {
      UpdateLightingStyleSelection();
    }
    return false;
  }
  return false;
}

// Renames the swatch file first and the style second; if the style refuses, the file is renamed
// back so that the two names stay the same. Empty or unchanged text does nothing, and a name that
// fails validation returns the focus to the field.
void TorvaLightingStylesTabR::renameFromField(int row, TorvaLightingStyle* style) {
  qrEditField* field = rows[row].name;
  const std::string typed = field->Text();
  const std::string old = style->GetName() ? style->GetName() : "";
  if (typed.empty() || typed == old) return;
  char name[SceneMember::kNameSize];
  // Longer text is cut to kNameSize - 1 characters, and the cut name is the one validated.
  std::snprintf(name, sizeof name, "%s", typed.c_str());
  if (!VeskValidateName(name, eNameLightingStyle)) {
    field->Activate(true);
    return;
  }
  TorvaSceneManager* files = Files();
  if (files) files->RenameLightingStyleSwatch(old.c_str(), name);
  if (!style->RenameStyle(name)) {
    // The style kept its name: so does its file.
    if (files) files->RenameLightingStyleSwatch(name, old.c_str());
    field->SetText(old.c_str());
    field->UpdateControl();
    field->Activate(true);
    return;
  }
  // Shown as the style holds it, which need not be the text as typed.
  field->SetText(style->GetName());
  field->UpdateControl();
  if (files) files->SaveLightingStyleSwatches(nullptr, true);
}

void TorvaLightingStylesTabR::describeFromField(int row, TorvaLightingStyle* style) {
  const std::string typed = rows[row].description->Text();
  // An emptied field leaves the stored description as it is.
  if (typed.empty() || typed == style->GetDescription()) return;
  // The name is unchanged, so the style is saved again with no file to rename.
  style->SetDescription(typed.c_str());
  if (TorvaSceneManager* files = Files()) files->SaveLightingStyleSwatches(style, false);
}
