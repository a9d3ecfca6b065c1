/*
 * Fills a bin of object style swatches into a fixed set of cells and carries out what the user
 * does there. The bin belongs to the object style manager; the tab keeps only the cells, a scroll
 * position and the layout flag. A scroll, a change of layout or a menu item that adds or deletes
 * swatches ends in SetupObjStyleControls, which sets the scroll range, reads the first position
 * and hands each cell its swatch. Commands from cells, fields and update buttons go through
 * OnCommand to swatchCommand, which selects the swatch first and then acts on it. Changed swatches
 * are written to disk through the scene manager.
 */
#include "ui/setup/TorvaObjectStylesTabR.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskValidateName.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "scene/ObjectXStyle.h"
#include "scene/PresetProfiles.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollbar.h"

namespace {

TorvaObjectStyleManager* Manager() {
  TorvaApp* app = GetApp();
  return app ? app->objectStyleManager.get() : nullptr;
}

// Null without an app, a manager or a bin, so callers test the result before they touch the bin.
TorvaStyleList<TorvaObjectStyle>* Bin() {
  TorvaObjectStyleManager* manager = Manager();
  return manager ? manager->bin : nullptr;
}

TorvaSceneManager* Files() { return TorvaTabSceneManager(); }

void show(qrWindow* w, bool on) { on ? w->ShowWindow() : w->HideWindow(); }

void place(qrWindow* w, long left, long top, long width, long height) {
  qrRect r = TorvaRect(left, top, width, height);
  w->SetWindowRect(r);
}

// Deleting swatches cannot be undone: the user confirms first. Nobody to
// ask (quiet use) means no.
bool confirmDeletion() {
  if (!TorvaWindowsMayShow()) return false;
  // Only the first button, "Yes", counts as consent; with another answer the callers leave the bin
  // and the disk alone.
  return qrAlert::ShowAlert(nullptr,
                            "Are you sure you want to delete the swatches\rfrom the bin?\r\r"
                            "This will also delete them from the disk.\r\rThis cannot be undone.",
                            "Yes", "No", nullptr, qrAlert::eAlertCaution) == qrAlert::eAlertButton1;
}

// The name prompt of a new object style; whether OK ended it.
bool GetStyleName(char* name) {
  // The buffer must hold SceneMember::kNameSize characters, the size passed on here.
  return GetTextValue("Object Style Name", "Enter Object Style Name:", 120, name, name, SceneMember::kNameSize);
}

// The light, lighting-style and material bins emptied with their files,
// their tabs refilled.
void clearOtherBins() {
  TorvaClearLightBins();
  TorvaApp* app = GetApp();
  if (app && app->materialManager) app->materialManager->DeleteMaterialBin(false, true);
  if (TorvaOptionsWindow* window = TorvaTabWindow()) window->SetupMaterialControls(true, false);
}

}  // namespace

TorvaObjectStylesTabR::TorvaObjectStylesTabR(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  for (int i = 0; i < kCellCount; ++i) {
    qrRect r = TorvaRect(0, 0, kCellWidth, kCellHeight);
    ownedCells[i] = std::make_unique<TorvaSwatchCell>(r, this, kFirstCellID + i, qrDragCtl::eDragObjectStyleSwatch,
                                                      true, false, true, true);
    // The bin is one column in both layouts, so cell i takes row i, column 0. Small cells are
    // wrapped into rows of four on the screen only.
    ownedCells[i]->SetDisplayPos(i, 0);
    cells.add(ownedCells[i].get());
    r = TorvaRect(0, 0, 16, 16);
    updateButtons[i] = std::make_unique<qrPictureButton>(r, this, kFirstUpdateID + i);
    updateButtons[i]->SetOffPictureID(kUpdatePicture);
    updateButtons[i]->SetOverPictureID(kUpdatePicture);
    updateButtons[i]->SetDisabledPictureID(kUpdatePicture);
    updateButtons[i]->SetOnPictureID(kUpdatePressedPicture);
    updateButtons[i]->SetDownPictureID(kUpdatePressedPicture);
    // Buttons start hidden. The refill shows those whose swatch needs an update.
    updateButtons[i]->HideWindow();
  }
  for (int i = 0; i < kLargeCellCount; ++i) {
    qrRect r = TorvaRect(0, 0, 100, 18);
    nameFields[i] = std::make_unique<qrEditField>(r, this, kFirstNameID + i);
    r = TorvaRect(0, 0, 100, 64);
    notesFields[i] = std::make_unique<qrEditField>(r, this, kFirstNotesID + i, false, true);
    nameFields[i]->HideWindow();
    notesFields[i]->HideWindow();
  }
  // Five rows of 83 give a bar 415 high, which fits both layouts, since five large cells take the
  // same height as five rows of small ones.
  qrRect r = TorvaRect(rect.Width() - qrScrollbar::kBarWidth, 0, qrScrollbar::kBarWidth, kShownRows * kCellHeight);
  scrollBar = std::make_unique<qrScrollbar>(r, this, kScrollBarID, true);
  // The order matters: layOut places controls that must exist by now, and the refill reads the
  // scroll bar and puts the update buttons into their final state.
  layOut();
  SetupObjStyleControls(true);
}

TorvaObjectStylesTabR::~TorvaObjectStylesTabR() {
  // The cells let go of their swatches before they go.
  for (int i = 0; i < cells.count; ++i) cells[i]->SetStyle(nullptr, false);
}

void TorvaObjectStylesTabR::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaObjectStylesTabR"); }

// A caller must refill the cells afterwards, as the constructor and ToggleNamesAndNotes do. This
// method hides the update buttons of cells that are not shown, but leaves those of shown cells as
// they were, since only the refill looks at the swatches' flags.
void TorvaObjectStylesTabR::layOut() {
  // Must agree with FirstShown: one scroll step moves the view by one swatch with large cells and
  // by four with small ones.
  if (TorvaObjectStyleManager* manager = Manager()) manager->swatchesPerScrollStep = largeCells ? 1 : kSmallColumns;
  qrRect client;
  GetClientRect(client);
  const long fieldLeft = kCellWidth + 4;
  const long fieldWidth = client.Width() - qrScrollbar::kBarWidth - fieldLeft - 4;
  for (int i = 0; i < kCellCount; ++i) {
    // Small cell 6, for example, is in column 2 of row 1, so it lands at 148, 83, and its update
    // button at 202, 146.
    const long left = largeCells ? 0 : (i % kSmallColumns) * kCellWidth;
    const long top = largeCells ? i * kCellHeight : (i / kSmallColumns) * kCellHeight;
    cells[i]->SetInsertLeftRight(!largeCells);
    place(cells[i], left, top, kCellWidth, kCellHeight);
    // The update button sits over the lower right of its cell.
    place(updateButtons[i].get(), left + kCellWidth - 20, top + kCellHeight - 20, 16, 16);
    show(cells[i], shows(i));
    if (!shows(i)) updateButtons[i]->HideWindow();
  }
  for (int i = 0; i < kLargeCellCount; ++i) {
    place(nameFields[i].get(), fieldLeft, i * kCellHeight, fieldWidth, 18);
    // The notes start 19 below the cell's top and are 64 high, so they end at 83, exactly where
    // the next cell begins.
    place(notesFields[i].get(), fieldLeft, i * kCellHeight + 19, fieldWidth, 64);
    show(nameFields[i].get(), largeCells);
    show(notesFields[i].get(), largeCells);
  }
}

void TorvaObjectStylesTabR::ToggleNamesAndNotes() {
  largeCells = !largeCells;
  layOut();
  // The same position means another swatch in the other layout: position 3 starts at swatch 12
  // with small cells but at swatch 3 with large ones. The bar therefore goes back to 0 before the
  // refill reads it.
  scrollBar->SetPos(0);
  SetupObjStyleControls(true);
}

int TorvaObjectStylesTabR::FirstShown() {
  const int position = static_cast<int>(scrollBar->GetPos());
  return largeCells ? position : position * kSmallColumns;
}

void TorvaObjectStylesTabR::SetupObjStyleControls(bool redraw) {
  TorvaStyleList<TorvaObjectStyle>* bin = Bin();
  // Without a bin the cells and fields keep what they show.
  if (!bin) return;
  // The range follows the bin's present count and is set before FirstShown reads the position.
  ResetScrollBar();
  const int first = FirstShown();
  for (int i = 0; i < kCellCount; ++i) {
    TorvaObjectStyle* swatch = bin->GetStyleForPos(first + i, 0);
    cells[i]->SetStyle(swatch, redraw);
    if (largeCells && i < kLargeCellCount) {
      nameFields[i]->SetText(swatch && swatch->GetName() ? swatch->GetName() : "");
      notesFields[i]->SetText(swatch ? swatch->GetDescription() : "");
    }
    // Cells past the end of the bin have no swatch, and their button is hidden. Cells the layout
    // does not show are skipped, so that a refill cannot bring up a button whose cell is hidden.
    if (shows(i)) show(updateButtons[i].get(), swatch && swatch->GetNeedsUpdate());
    if (redraw) cells[i]->UpdateControl();
  }
}

void TorvaObjectStylesTabR::ResetScrollBar() {
  TorvaStyleList<TorvaObjectStyle>* bin = Bin();
  const int count = bin ? bin->RecalcRowCount() : 0;
  // At the end of the range the last row (or cell) shown is empty.
  const int last = largeCells ? count - 4 : (count + 3) / kSmallColumns - 4;
  scrollBar->SetMinMax(0, last > 0 ? last : 0);
  scrollBar->SetPageSize(kShownRows);
}

void TorvaObjectStylesTabR::UpdateObjStyleSelection() {
  for (int i = 0; i < kCellCount; ++i)
    if (shows(i)) cells[i]->ShowSelection();
}

void TorvaObjectStylesTabR::UpdateObjStyleControls(TorvaObjectStyle* swatch) {
  if (!swatch) {
    for (int i = 0; i < kCellCount; ++i) {
      updateButtons[i]->HideWindow();
      cells[i]->UpdateControl();
    }
    return;
  }
  for (int i = 0; i < kCellCount; ++i) {
    // In the large layout shows(i) lets only the first five cells through, which also keeps i
    // inside the name and notes arrays used below.
    if (!shows(i) || cells[i]->GetStyle() != swatch) continue;
    cells[i]->UpdateControl();
    if (largeCells) {
      nameFields[i]->SetText(swatch->GetName() ? swatch->GetName() : "");
      notesFields[i]->SetText(swatch->GetDescription());
      nameFields[i]->UpdateControl();
      notesFields[i]->UpdateControl();
    }
    show(updateButtons[i].get(), swatch->GetNeedsUpdate());
  }
}

void TorvaObjectStylesTabR::ShowUpdateButton(TorvaObjectStyle* swatch) {
  // Every cell shown, not only the first five: a swatch further down gets
  // its button at once rather than at the next refill.
  for (int i = 0; i < kCellCount; ++i) {
    if (!swatch || !shows(i) || cells[i]->GetStyle() != swatch) continue;
    show(updateButtons[i].get(), swatch->GetNeedsUpdate());
    // The button covered the lower right of the cell, so the cell is drawn again once the button
    // has gone.
    if (!swatch->GetNeedsUpdate()) cells[i]->UpdateControl();
  }
}

// The four ID ranges start 100 apart and hold at most 20 controls, so they cannot overlap. 11603
// gives 3 and 11504 gives 4, while 11505 gives -1, as there are only five notes fields.
int TorvaObjectStylesTabR::indexOf(long id) {
  for (long first : {long(kFirstCellID), long(kFirstUpdateID)})
    if (id >= first && id < first + kCellCount) return static_cast<int>(id - first);
  for (long first : {long(kFirstNameID), long(kFirstNotesID)})
    if (id >= first && id < first + kLargeCellCount) return static_cast<int>(id - first);
  return -1;
}

bool TorvaObjectStylesTabR::OnCommand(qrEvent& event) {
  // Tab moves the focus on from a field.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return false;
  const long sender = event.m_SenderID;
  if (const int index = indexOf(sender); index >= 0) {
    swatchCommand(event, index);
    return false;
  }
  if (sender != kScrollBarID) return false;
  switch (static_cast<long>(event.m_EventType)) {
    case qrScrollbar::eScrollLineToMax: scrollBar->IncrementPos(1); break;
    case qrScrollbar::eScrollLineToMin: scrollBar->IncrementPos(-1); break;
    case qrScrollbar::eScrollPageToMax: scrollBar->IncrementPage(1); break;
    case qrScrollbar::eScrollPageToMin: scrollBar->IncrementPage(-1); break;
    // Here the event's message is the new position itself.
    case qrScrollbar::eScrollOther: scrollBar->SetPos(event.m_Message); break;
    default: break;
  }
  SetupObjStyleControls(true);
  return false;
}

void TorvaObjectStylesTabR::swatchCommand(qrEvent& event, int index) {
  TorvaStyleList<TorvaObjectStyle>* bin = Bin();
  if (!bin) return;
  const long sender = event.m_SenderID;
  const bool isCell = sender >= kFirstCellID && sender < kFirstCellID + kCellCount;
  const bool isName = sender >= kFirstNameID && sender < kFirstNameID + kLargeCellCount;
  const bool isNotes = sender >= kFirstNotesID && sender < kFirstNotesID + kLargeCellCount;
  // A field speaks when its text is committed.
  if ((isName || isNotes) && event.m_Message != qrControl::eMsgCommit) return;
  // An empty cell gives null, and so would a style of another class; both are treated as a click
  // on nothing and clear the selection.
  auto* swatch = dynamic_cast<TorvaObjectStyle*>(cells[index]->GetStyle());
  TorvaSceneManager* files = Files();
  if (!swatch) {
    bin->ClearSelection();
    if (isCell) UpdateObjStyleSelection();
  } else {
    // Selecting comes before the action, so committing a name or notes and pressing an update
    // button select the swatch too.
    bin->SetSelection(swatch, event.m_ShiftDown);
    if (isCell) {
      UpdateObjStyleSelection();
    } else if (isName) {
      renameFromField(*swatch, index);
    } else if (isNotes) {
      const std::string typed = notesFields[index]->Text();
      // An empty description is not stored.
      if (!typed.empty() && typed != swatch->GetDescription()) {
        swatch->SetDescription(typed.c_str());
        if (files) files->SaveObjectStyleSwatches(swatch, false, false);
      }
    } else {
      // The update button: the thumbnail shows the style as it is now.
      swatch->RecreateRendering(TorvaObjectStyle::kThumbnailWidth, TorvaObjectStyle::kThumbnailHeight);
      // The flag must be cleared before UpdateObjStyleControls, which reads it to decide whether
      // the button stays visible.
      swatch->SetNeedsUpdate(false);
      UpdateObjStyleControls(swatch);
      if (files) files->SaveObjectStyleSwatches(swatch, false, false);
    }
  }
  // Reached for empty cells as well, since clearing the selection is a change too. Unlike the
  // calls above it names no swatch.
  if (files) files->SaveObjectStyleSwatches(nullptr, true, false);
}

void TorvaObjectStylesTabR::renameFromField(TorvaObjectStyle& swatch, int index) {
  qrEditField* field = nameFields[index].get();
  const std::string typed = field->Text();
  // A copy, because the old name is still needed after RenameStyle to undo the file's renaming.
  const std::string old = swatch.GetName() ? swatch.GetName() : "";
  if (typed.empty() || typed == old) return;
  char name[SceneMember::kNameSize];
  // Longer input is cut to kNameSize - 1 characters, and the cut name is what gets checked and
  // used.
  std::snprintf(name, sizeof name, "%s", typed.c_str());
  // A refused name stays in the field until the next refill.
  if (!VeskValidateName(name, eNameObjectStyle)) return;
  TorvaSceneManager* files = Files();
  // The file is renamed before the style. If the style then refuses the name, the file is renamed
  // back, so that the two stay in step.
  if (files) files->RenameObjectStyleSwatch(old.c_str(), name);
  if (!swatch.RenameStyle(name)) {
    // The style kept its name: so does its file.
    if (files) files->RenameObjectStyleSwatch(name, old.c_str());
    field->SetText(old.c_str());
    return;
  }
  // Shows the name as the style holds it, which can be shorter than what was typed.
  field->SetText(swatch.GetName());
  field->UpdateControl();
}

bool TorvaObjectStylesTabR::OnMouseDown(qrEvent&) {
  if (TorvaStyleList<TorvaObjectStyle>* bin = Bin()) bin->ClearSelection();
  UpdateObjStyleSelection();
  return false;
}

void TorvaObjectStylesTabR::saveSelectedStyle(bool useDefaultScene) {
  TorvaApp* app = GetApp();
  TorvaStyleList<TorvaObjectStyle>* bin = Bin();
  // The style comes from the primary selected object; if it has none, nothing is saved.
  ObjectXStyle* style = app ? app->objectManager.primaryStyle() : nullptr;
  SceneX* scene = app ? app->GetScene() : nullptr;
  if (!style || !bin || !scene) return;
  char name[SceneMember::kNameSize];
  std::snprintf(name, sizeof name, "%s", style->name());
  // A style saved before replaces its swatch under the same name.
  const bool ask = bin->GetNamedStyle(name) == nullptr;
  if (ask) {
    VeskGetUniqueName(scene, "Object Style", name, nullptr);
    // A refused name brings the prompt up again with the same buffer. Cancelling returns before a
    // swatch has been made, so there is nothing to undo.
    do {
      if (!GetStyleName(name)) return;
    } while (!VeskValidateName(name, eNameObjectStyle));
  }
  auto* swatch = new TorvaObjectStyle(scene, style, useDefaultScene, 1);
  if (ask) swatch->RenameStyle(name);
  // On success the bin keeps the swatch. On failure it still belongs to this method, which deletes
  // it and leaves before a file is written.
  if (!bin->AddStyle(swatch, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree)) {
    delete swatch;
    return;
  }
  bin->SetSelection(swatch, false);
  SetupObjStyleControls(true);
  if (TorvaSceneManager* files = Files()) files->SaveObjectStyleSwatches(swatch, false, false);
}

void TorvaObjectStylesTabR::HandleSwatchMenu(qrEvent& event) {
  TorvaApp* app = GetApp();
  TorvaObjectStyleManager* manager = Manager();
  TorvaStyleList<TorvaObjectStyle>* bin = Bin();
  if (!app || !manager || !bin) return;
  using W = TorvaSetupWindow;
  switch (event.m_Message) {
    case W::kToggleNamesItem: ToggleNamesAndNotes(); break;
    // Holding Command passes false for useDefaultScene; a plain choice passes true.
    case W::kSaveStyleItem: saveSelectedStyle(!event.m_CommandDown); break;
    case W::kApplyItem:
      // The selection notice and the repaint are skipped when no swatch is selected or the manager
      // reports that nothing was applied.
      if (TorvaObjectStyle* main = bin->GetMainSelection();
          main && manager->ApplyObjStyleToSelection(main, event.m_OptionDown)) {
        app->objectManager.ObjectSelectionChanged();
        TorvaTabRefreshViewer();
      }
      break;
    case W::kUnlinkStyleItem: app->objectManager.UnlinkStyleFromSelection(); break;
    case W::kRemoveStyleItem: app->objectManager.RemoveStyleFromSelection(); break;
    case W::kDuplicateItem: {
      const qrArrayClass<TorvaObjectStyle*> copies = bin->DuplicateSelection();
      if (TorvaSceneManager* files = Files())
        for (int i = 0; i < copies.count; ++i) files->SaveObjectStyleSwatches(copies[i], false, false);
      SetupObjStyleControls(true);
      break;
    }
    case W::kSelectUnusedItem:
      bin->SelectUnused();
      UpdateObjStyleSelection();
      break;
    case W::kDeleteItem:
      if (!confirmDeletion()) break;
      manager->DeleteStyleBin(true, true);
      SetupObjStyleControls(true);
      break;
    case W::kClearBinItem:
      if (!confirmDeletion()) break;
      manager->DeleteStyleBin(false, true);
      bin->ClearList();
      SetupObjStyleControls(true);
      // With Option held the light, lighting style and material bins go too. The one confirmation
      // above covers them; no second question is asked.
      if (event.m_OptionDown) clearOtherBins();
      break;
    default: break;
  }
}
