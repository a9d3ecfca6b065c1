// The material editor's "Material Commands..." menu and the material bin's
// "Swatch..." menu.
#include "app/TorvaApp.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaMaterialsTabR.h"
#include "ui/setup/TorvaMaterialsTabSupport.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureChooser.h"

using namespace materialstab;

namespace {

// Deleting swatches cannot be undone: the user confirms first. Nobody to
// ask (quiet use) means no.
bool confirmDeletion() {
  if (!TorvaWindowsMayShow()) return false;
  // Only the first button, "Yes", counts as consent; any other result of the alert leaves the bin
  // alone.
  return qrAlert::ShowAlert(nullptr,
                            "Are you sure you want to delete the swatches\rfrom the bin?\r\r"
                            "This will also delete them from the disk.\r\rThis cannot be undone.",
                            "Yes", "No", nullptr, qrAlert::eAlertStop) == qrAlert::eAlertButton1;
}

// The light, lighting-style and object-style bins emptied with their files.
void clearOtherBins() {
  // This comes before the test for the application, so the light bins are cleared even when the
  // rest of the function has nothing to work on.
  TorvaClearLightBins();
  TorvaApp* app = GetApp();
  TorvaOptionsWindow* window = Window();
  if (!app) return;
  if (TorvaObjectStyleManager* styles = app->objectStyleManager.get()) {
    styles->DeleteStyleBin(false, true);
    if (styles->bin) styles->bin->ClearList();
  }
  if (window) window->SetupObjStyleControls(true);
}

}  // namespace

// The caller owns the menu and may pass one that is filled already: clearing it first keeps the
// entries from doubling. The item numbers given here are the cases of HandleSwatchMenu.
void TorvaMaterialsTabR::LoadSwatchMenu(qrMenu& menu) {
  menu.ClearItems();
  menu.AddMenuItem(AppText(164, "Duplicate Selected Materials"), kDuplicateSelectedItem);
  menu.AddMenuItem(AppText(165, "Select All Unused"), kSelectUnusedItem);
  menu.AddMenuItem(AppText(166, "Delete Selected Materials"), kDeleteSelectedItem);
  menu.AddDivider();
  menu.AddMenuItem(AppText(171, "Clear Bin"), kClearBinItem);
  menu.MakeCommandMenu(AppText(163, "Swatch..."), false, false);
  menu.SetItemSelected(0);
}

// A case that breaks goes on to saveEditSwatch, which asks for the edited material again and so
// writes the one the command has just installed. A case that returns skips that save.
void TorvaMaterialsTabR::HandleMaterialMenu(qrEvent& event) {
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (!bin || !edited) return;
  switch (event.m_Message) {
    // Null makes SetEditMaterial create a new material with a unique name.
    case kNewMaterialItem: SetEditMaterial(nullptr); break;
    case kDuplicateMaterialItem:
      // When no copy could be made, the present material stays the edited one.
      if (TorvaMaterialStyle* copy = bin->DuplicateStyle(edited, false)) SetEditMaterial(copy);
      break;
    case kSaveToBinItem:
      // A swatch in a cell is in the bin already: nothing to write.
      if (edited->GetRow() >= 0 && edited->GetCol() >= 0) return;
      // The swatch was in the bin's list without a cell; asking for the first free row and column
      // gives it one, and the bin must be set up again for the cell to show it.
      bin->AddStyle(edited, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
      SetupMaterialControls(true, false);
      break;
    case kClearMapItem:
      // At most one well is marked, so the loop stops at the first it finds. This inner break
      // leaves the loop and not the switch, and the code after it runs even when no well was
      // marked.
      for (int row = 0; row < kMapRowCount; ++row) {
        if (!m_Rows[row].chooser->IsSelected()) continue;
        edited->SetMap(slotOf(row), nullptr, nullptr);
        edited->SetMapActive(slotOf(row), false);
        setupRow(row);
        break;
      }
      SelectPictureChooser(nullptr);
      // Its end writes the swatch's files.
      UpdateWorkEditMaterial();
      return;
    default: return;
  }
  saveEditSwatch();
}

// The bin's commands work on its selection or on the whole bin, not on the edited material, so
// nothing here tests for one.
void TorvaMaterialsTabR::HandleSwatchMenu(qrEvent& event) {
  TorvaMaterialManager* manager = Manager();
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  if (!manager || !bin) return;
  switch (event.m_Message) {
    case kDuplicateSelectedItem: {
      // The copies are in the bin at this point but not on disk, so each is written on its own.
      const qrArrayClass<TorvaMaterialStyle*> copies = bin->DuplicateSelection();
      if (TorvaSceneManager* files = Files())
        for (int i = 0; i < copies.count; ++i) files->SaveMaterialSwatches(copies[i], false, false);
      SetupMaterialControls(true, false);
      break;
    }
    case kSelectUnusedItem:
      // The selection is changed in the data only; the bin's cells and the palette's docks each
      // have to be told to show it.
      manager->SelectUnusedMaterials();
      UpdateMaterialSelection();
      ShowDockSelections();
      break;
    case kDeleteSelectedItem:
      if (confirmDeletion()) manager->DeleteMaterialBin(true, true);
      break;
    case kClearBinItem:
      if (!confirmDeletion()) break;
      // The first argument separates the two deletions: true above takes the selected swatches,
      // false here takes the whole bin.
      manager->DeleteMaterialBin(false, true);
      SetupMaterialControls(true, false);
      // Holding Option extends the command to the other bins. They are covered by the one
      // confirmation already given, so nothing further is asked.
      if (event.m_OptionDown) clearOtherBins();
      break;
    default: break;
  }
}
