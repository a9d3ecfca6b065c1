/*
 * Keeps the bin of material swatches and carries materials between the bin, the docks, the editor,
 * the current scene and library files. Swatches and materials are matched by name tag. A swatch
 * with a negative row has no cell in the grid but may still be in the bin's list, which is how
 * materials in use outlive a deletion of the bin. libraryScene serves library reads and writes:
 * saveState writes it, the begin command passes it to the block reader, and AppendLibrary merges
 * it into the current scene.
 */
#include "app/styles/TorvaMaterialManager.h"

#include <cstdio>
#include <new>
#include <set>
#include <string>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskBottomsUp.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPick.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/StyleManagerSupport.h"
#include "app/styles/TorvaStyleLibrary.h"
#include "app/styles/TorvaSwatchControl.h"
#include "core/AFile.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "core/ScopeGuard.h"
#include "materials/MaterialX.h"
#include "scene/Camera.h"
#include "scene/Object.h"
#include "scene/SceneMember.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrDragCtl.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

// Static because checkDupsFunc is a plain callback without a manager argument; AppendLibrary looks
// at it after the transfer.
int TorvaMaterialManager::dupOption = 0;

namespace {

using MaterialBin = TorvaStyleList<TorvaMaterialStyle>;

constexpr int kDockCount = 6;

TorvaMaterialStyle* editedSwatch() {
  TorvaOptionsWindow* window = styles::SetUpWindow();
  return window ? window->GetEditMaterial() : nullptr;
}

MaterialX* materialOf(const TorvaStyle* swatch) {
  // The cast gives null for a null swatch and for one of another kind, so callers need not check
  // first.
  auto* material = dynamic_cast<const TorvaMaterialStyle*>(swatch);
  return material ? material->GetMaterial() : nullptr;
}

void lockMaterialOf(const TorvaStyle* swatch, bool on) {
  if (MaterialX* material = materialOf(swatch)) material->locked = on;
}

bool hasCell(const TorvaStyle* swatch) { return swatch->GetRow() >= 0 && swatch->GetCol() >= 0; }

void saveSwatches(TorvaStyle* only, bool indexOnly) {
  if (TorvaSceneManager* manager = styles::CurrentSceneManager()) manager->SaveMaterialSwatches(only, indexOnly, false);
}

void deleteSwatchFile(TorvaStyle* swatch) {
  if (TorvaSceneManager* manager = styles::CurrentSceneManager()) manager->DeleteMaterialSwatch(swatch);
}

void setupControls() {
  if (TorvaOptionsWindow* window = styles::SetUpWindow()) window->SetupMaterialControls(true, false);
}

void paletteChanged() {
  if (TorvaOptionsWindow* window = styles::SetUpWindow()) window->MaterialPaletteChanged();
}

void refreshTabs() {
  if (TorvaOptionsWindow* window = styles::SetUpWindow()) {
    window->UpdateMaterialSelectionLeft();
    window->UpdateMaterialSelectionRight();
    window->SetupMaterialControls(true, false);
  }
}

// A "Yes"/"No" question about a swatch; quiet use shows nothing and answers
// no.
bool askYesNo(eAppText text, const char* name) {
  const char* format = GetAppText(text);
  char message[1024];
  // The text itself is the format and the name its only argument, so it can hold one %s at most.
  // Without a text the name alone is shown.
  std::snprintf(message, sizeof message, format && *format ? format : "%s", name ? name : "");
  const TorvaApp* app = GetApp();
  // Having no application object counts as quiet use.
  if (!app || app->IsQuiet()) {
    Diagnostics::report("%s", message);
    return false;
  }
  return qrAlert::ShowAlert(nullptr, message, "Yes", "No", nullptr, qrAlert::eAlertStop) == qrAlert::eAlertButton1;
}

// Asked once per library read: the answer carries "for all".
int checkDupsFunc(SceneMember* existing, SceneMember* incoming) {
  if (!existing && !incoming) return 0;  // the transfer's text-block probe: nothing to ask
  // Flag and answer are joined by addition, which works as long as the answer does not contain the
  // flag. AppendLibrary masks the flag off again.
  TorvaMaterialManager::dupOption = eConflictForAll;
  TorvaMaterialManager::dupOption += styles::AskNameConflict(GetAppText(kTextMaterialNameConflict));
  return TorvaMaterialManager::dupOption;
}

int beginCmd(CommandIO& io, CommandEnabler* object) {
  auto* manager = static_cast<TorvaMaterialManager*>(object);
  styles::LibraryBlockKinds kinds;
  kinds.libraryScene = manager->libraryScene;
  // Matches saveState, which writes the library scene's block ahead of the swatches.
  kinds.acceptsScene = true;
  kinds.swatchClass = "TorvaMaterialStyle";
  kinds.newSwatch = [](SceneX* scene) -> TorvaStyle* { return styles::Make<TorvaMaterialStyle>(scene); };
  kinds.made = &manager->readSwatches;
  return styles::BeginLibraryBlock(io, kinds);
}

// Both ends of the ID range count as docks, and a null control is none.
bool isDock(const TorvaSwatchControl* control) {
  return control && control->GetID() >= TorvaMaterialManager::kFirstDockID &&
         control->GetID() <= TorvaMaterialManager::kLastDockID;
}
bool isBinCell(const TorvaSwatchControl* control) {
  return control && control->GetID() >= TorvaMaterialManager::kFirstBinCellID &&
         control->GetID() <= TorvaMaterialManager::kLastBinCellID;
}
// Valid only for a control that isDock accepts; the first dock gives 0.
int dockOf(const TorvaSwatchControl* control) { return control->GetID() - TorvaMaterialManager::kFirstDockID; }

}  // namespace

TorvaMaterialManager::TorvaMaterialManager() : bin(styles::Make<MaterialBin>(kColumns)) {
  registerCommand("begin", beginCmd);
}

TorvaMaterialManager::~TorvaMaterialManager() {
  delete bin;
  delete libraryScene;
}

int TorvaMaterialManager::saveState(CommandIO& io) const {
  // Goes first, so that a reader has the materials before it meets the swatches that refer to
  // them.
  if (libraryScene) libraryScene->saveWrappedState(io);
  // The library scene's block holds the materials the swatches name.
  styles::WritePlacedSwatches(io, *bin, styles::SwatchBlock::kNamesItsMember);
  return 0;
}

Registry& TorvaMaterialManager::commandRegistry() const {
  static Registry r(31);
  return r;
}

void TorvaMaterialManager::ObjectSelectionChanged() { paletteChanged(); }

void TorvaMaterialManager::DoSwapMaterials() {
  if (TorvaOptionsWindow* window = styles::SetUpWindow()) window->SwapMaterials();
}

void TorvaMaterialManager::DoClearSelectedDocks() {
  if (TorvaOptionsWindow* window = styles::SetUpWindow()) window->ClearSelectedDocks();
}

// Compares name tags and not pointers, so it also finds a swatch bound to another material object
// of the same name. The first match in list order is returned.
TorvaMaterialStyle* TorvaMaterialManager::FindMaterial(MaterialX* material) const {
  if (!material) return nullptr;
  for (int i = 0; i < bin->count; ++i) {
    TorvaMaterialStyle* swatch = bin->GetListStyle(i);
    if (swatch && swatch->GetNameTag() == material->getNameTag()) return swatch;
  }
  return nullptr;
}

// The new swatch goes into the list without a cell, so it does not appear in the grid. The result
// is the swatch the bin holds, which need not be the one made here.
TorvaMaterialStyle* TorvaMaterialManager::AddMaterial(MaterialX* material) {
  auto* swatch = styles::Make<TorvaMaterialStyle>(styles::CurrentScene(), material, ePutKeepExisting);
  if (bin->AddStyle(swatch, TorvaStyle::kNoCell, TorvaStyle::kNoCell)) return swatch;
  // The bin already held a swatch of that name and re-bound it instead.
  TorvaMaterialStyle* kept = bin->GetNamedStyle(swatch->GetNameTag());
  // Only now, because the lookup above needs its name tag.
  delete swatch;
  return kept;
}

// Asks only when a swatch of the same name tag already has a cell. A "no" returns the argument
// itself, so callers compare the result with what they passed to learn whether a copy was made.
// The copy is not in the bin yet; adding it is up to the caller.
TorvaMaterialStyle* TorvaMaterialManager::CheckUserCopyMaterial(TorvaMaterialStyle* swatch) {
  if (!swatch) return nullptr;
  TorvaMaterialStyle* same = bin->GetNamedStyle(swatch->GetNameTag());
  if (!same || same->GetRow() < 0) return swatch;
  if (!askYesNo(kTextCopyMaterial, swatch->GetName())) return swatch;
  return styles::Make<TorvaMaterialStyle>(swatch->GetScene(), swatch, swatch->GetName(), ePutRenamed);
}

// Offers a cell to a material that has none and that the scene does not use. False covers a "no"
// as well as the cases where no question was needed.
bool TorvaMaterialManager::CheckUserSaveMaterial(TorvaMaterialStyle* swatch) {
  MaterialX* material = swatch ? swatch->GetMaterial() : nullptr;
  if (!material || swatch->GetRow() != TorvaStyle::kNoCell) return false;
  // The material's own lock would make it count as used in the check below, and the question would
  // never come up.
  material->locked = false;
  SceneX* scene = styles::CurrentScene();
  if (scene && scene->isDependent(material)) return false;
  if (!askYesNo(kTextSaveEditedMaterial, swatch->GetName())) return false;
  bin->AddStyle(swatch, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
  setupControls();
  saveSwatches(swatch, false);
  return true;
}

// The pick finds the material slot under the point. If anything is selected, the whole selection
// gets the material in that slot, even when the picked object is not part of it; otherwise the
// picked object alone gets it.
void TorvaMaterialManager::ApplyMaterialToObject(TorvaMaterialStyle* swatch, const qrRect& viewRect,
                                                 const qrPoint& point) {
  SceneX* scene = styles::CurrentScene();
  if (!swatch || !scene) return;
  auto* camera = dynamic_cast<Camera*>(scene->camera("dflt_cam"));
  if (!camera) return;
  const int width = static_cast<int>(viewRect.Width()), height = static_cast<int>(viewRect.Height());
  Object* picked = nullptr;
  // The pick counts rows from the opposite edge, so y is flipped: in a view 480 high, y 0 becomes
  // 479 and y 100 becomes 379.
  const int slot = VeskPropertyPick(camera, width, height, static_cast<int>(point.x()),
                                    height - static_cast<int>(point.y()) - 1, &picked);
  if (slot < 0) return;
  TorvaObjectManager& objects = GetApp()->objectManager;
  int index = 0;
  bool changed = false;
  if (objects.GetNextSelectedObject(&index))
    changed = objects.SetSelectionMaterialByIndex(slot, swatch->GetNameTag());
  else if (picked && VeskAcceptsMaterial(picked))
    changed = objects.SetObjectMaterialByIndex(picked, slot, swatch->GetNameTag());
  if (changed) paletteChanged();
}

void TorvaMaterialManager::SelectUnusedMaterials() {
  bin->ClearSelection();
  TorvaOptionsWindow* window = styles::SetUpWindow();
  if (!window) return;  // without the tab every material counts as used
  const TorvaMaterialStyle* edited = window->GetEditMaterial();
  for (int i = 0; i < bin->count; ++i) {
    TorvaMaterialStyle* swatch = bin->GetListStyle(i);
    MaterialX* material = swatch ? swatch->GetMaterial() : nullptr;
    // The edited swatch and those the tab reports as used are passed over before the scene is
    // asked.
    if (!material || swatch == edited || window->CheckMaterialUsed(swatch->GetNameTag())) continue;
    auto* owner = dynamic_cast<SceneX*>(material->scene());
    // Its own lock would make every material look used.
    ValueSaver<bool> unlocked(material->locked, false);
    // A material whose owner is no SceneX stays unselected, as its use cannot be looked up. The
    // true adds the swatch to the selection built so far.
    if (owner && !owner->isDependent(material)) bin->SetSelection(swatch, true);
  }
}

// Deletes the swatches nothing uses and takes the cell from the others, which stay in the list.
// Without the options window use cannot be checked, so nothing is deleted from the list then.
void TorvaMaterialManager::DeleteMaterialBin(bool onlySelected, bool withFiles) {
  TorvaOptionsWindow* window = styles::SetUpWindow();
  const TorvaMaterialStyle* edited = window ? window->GetEditMaterial() : nullptr;
  // Runs from the end because DeleteItem removes entries from the list being walked.
  for (int i = bin->count - 1; i >= 0; --i) {
    TorvaMaterialStyle* swatch = bin->GetListStyle(i);
    if (!swatch || (onlySelected && swatch->GetSelectionState() == 0)) continue;
    if (window && swatch != edited && !window->CheckMaterialUsed(swatch->GetNameTag())) {
      if (withFiles) deleteSwatchFile(swatch);
      bin->DeleteItem(swatch);
      continue;
    }
    // The material is edited, in use or not checkable, so its swatch only leaves the grid and can
    // still be found by name.
    swatch->SetBinPosition(TorvaStyle::kNoCell, TorvaStyle::kNoCell);
    if (!window || swatch == edited) {
      // The lock makes the material count as used in its scene while the swatch has no cell.
      lockMaterialOf(swatch, true);
      if (withFiles) deleteSwatchFile(swatch);
    }
    swatch->SetUnselected();
  }
  // Every swatch gone through is deleted or unselected; the count follows.
  bin->ClearSelection();
  styles::FinishBinDeletion(*bin, withFiles, [this] { saveSwatches(nullptr, true); });
  if (window) {
    window->SetupMaterialControls(true, false);
    window->MaterialPaletteChanged();
    for (int dock = 0; dock < kDockCount; ++dock) window->ShowDockSelection(dock);
  }
}

// Works in stages. A drop on a shown swatch is an insertion and returns early. After that come
// dock to dock, a copy onto the editor, and the remaining drops, which edit, place or dock the
// swatch. These share the end, which offers to save a displaced material, sets the selection,
// compresses the bin and saves.
bool TorvaMaterialManager::HandleMatDrag(TorvaSwatchControl* source, TorvaSwatchControl* target) {
  auto* dragged = dynamic_cast<TorvaMaterialStyle*>(reinterpret_cast<TorvaStyle*>(qrDragCtl::m_DragContents));
  if (!source || source->GetDragKind() != TorvaSwatchControl::kMaterialDrag) return false;
  if (target && target->GetDragKind() != TorvaSwatchControl::kMaterialDrag) return false;
  if (target && dragged && target->GetStyle() == dragged) return false;
  TorvaOptionsWindow* window = styles::SetUpWindow();
  const int firstShownRow = window ? window->GetBinScroll(TorvaOptionsWindow::kMaterialTab) : 0;

  int displayRow = -1, displayCol = -1;
  // Without a target both stay at -1; further down, a row of 0 or more is the sign of a cell in
  // the grid.
  if (target) target->GetDisplayPos(&displayRow, &displayCol);
  auto* targetSwatch = target ? dynamic_cast<TorvaMaterialStyle*>(target->GetStyle()) : nullptr;

  // A drop on a shown swatch inserts the dragged one before it.
  if (dragged && targetSwatch && displayRow >= 0) {
    // Read before the shift, which can change the positions it looks at.
    const bool hadCell = dragged->GetRow() >= 0;
    MaterialBin::Cell draggedCell{dragged->GetRow(), dragged->GetCol()};
    const MaterialBin::Cell former = bin->ShiftForwardThrough(targetSwatch, dragged, &draggedCell);
    // A swatch from outside the grid has no cell to trade, so it is added and saved itself. One
    // that was in the grid only changes places, and the index is enough.
    if (!hadCell) {
      bin->AddStyle(dragged, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
      bin->CompressBin();
      refreshTabs();
      // Looked up by tag, because AddStyle may have re-bound a swatch of that name already in the
      // bin.
      saveSwatches(bin->GetNamedStyle(dragged->GetNameTag()), false);
    } else {
      if (TorvaMaterialStyle* moved = bin->GetStyleForPos(draggedCell.row, draggedCell.col))
        moved->SetBinPosition(former.row, former.col);
      bin->RecalcRowCount();
      bin->CompressBin();
      refreshTabs();
      saveSwatches(nullptr, true);
    }
    return true;
  }

  TorvaSwatchControl* editor = window ? window->GetMaterialEditorControl() : nullptr;
  TorvaStyle* toSave = nullptr;           // handed to the save at the end
  bool added = false;                     // a swatch was added or copied
  TorvaMaterialStyle* mayLose = nullptr;  // checked for loss at the end
  if (target && target != editor) {
    toSave = editor ? editor->GetStyle() : nullptr;
    // Noted before the drop, while the target still shows it. A swatch without a cell could vanish
    // from view once the target takes another.
    if (targetSwatch && targetSwatch->GetRow() < 0) mayLose = targetSwatch;
  }
  const bool copy = source->GetCopyFlag();

  if (isDock(source) && isDock(target)) {
    auto* docked = dynamic_cast<TorvaMaterialStyle*>(source->GetStyle());
    if (docked && window) {
      if (copy) {
        // A copy leaves the source dock as it is; a move, below, empties it after the target has
        // taken the swatch.
        TorvaMaterialStyle* duplicate = bin->DuplicateStyle(docked, false);
        window->SetDockStyle(dockOf(target), duplicate);
        toSave = duplicate;
        added = true;
      } else {
        window->SetDockStyle(dockOf(target), docked);
        window->SetDockStyle(dockOf(source), nullptr);
      }
    }
  } else if (dragged && copy && (!target || target == editor)) {
    // Onto the editor with the copy modifier: the edited swatch takes the
    // dragged one's settings.
    if (auto* shown = editor ? dynamic_cast<TorvaMaterialStyle*>(editor->GetStyle()) : nullptr) {
      dragged->SendStyle(shown);
      editor->UpdateControl();
    }
  } else if (dragged) {
    if (copy) {
      dragged = bin->DuplicateStyle(dragged, false);
      toSave = dragged;
      added = true;
    }
    // The editor's drags are judged by the display row, the others by the target's control ID.
    const bool toBinCell = source == editor ? displayRow >= 0 : isBinCell(target);
    // A double-click or a drop on the editor opens the swatch for editing; a drag that began in
    // the editor changes nothing here.
    if (!target || target == editor) {
      if (source != editor && window) {
        window->ShowMaterialTab();
        window->SetEditMaterial(dragged);
      }
    } else if (toBinCell) {
      // From the editor or a dock a placed swatch of the name may be copied.
      TorvaMaterialStyle* kept = source == editor || isDock(source) ? CheckUserCopyMaterial(dragged) : dragged;
      // With the bin scrolled by 3, a drop on display row 1 goes to bin row 4.
      bin->AddStyle(kept, firstShownRow + displayRow, displayCol);
      setupControls();
      added = true;
      // For a drag from the editor toSave already holds the editor's swatch, and a copy made of it
      // is saved separately below.
      if (source != editor) toSave = kept;
      if (kept != dragged && source == editor) {
        if (window) window->SetEditMaterial(kept);
        saveSwatches(kept, false);
      } else if (kept != dragged && window) {
        // Only a drag from the editor or a dock can yield a copy, and the editor was dealt with
        // above, so source is a dock and dockOf is valid.
        window->SetDockStyle(dockOf(source), kept);
      }
    } else if (source == editor || isBinCell(source)) {
      // The target is neither the editor nor a cell of the grid, so it takes the swatch itself and
      // the window is told which control changed.
      target->SetStyle(dragged, true);
      if (window) window->ReplacedDock(target->GetID());
    }
  }

  // Comes after the drop, when the target already shows its new swatch.
  if (mayLose) CheckUserSaveMaterial(mayLose);
  // Stays null for a double-click and for the editor, which leaves no swatch to select.
  TorvaStyle* selected = target && target != editor ? target->GetStyle() : nullptr;
  bin->SetSelection(dynamic_cast<TorvaMaterialStyle*>(selected), false);
  bin->CompressBin();
  refreshTabs();
  saveSwatches(toSave, !added);
  return true;
}

// Collects the materials of the placed swatches in a scene made for this call. It is kept in the
// member because saveState looks for it there, and the scope guard deletes it and resets the
// member on every way out, exceptions included.
void TorvaMaterialManager::SaveLibrary(AFile& file) {
  libraryScene = styles::Make<SceneX>("MaterialLib");
  ScopeExit dropScene([this] {
    delete libraryScene;
    libraryScene = nullptr;
  });
  for (int i = 0; i < bin->count; ++i) {
    TorvaMaterialStyle* swatch = bin->GetListStyle(i);
    if (swatch && hasCell(swatch))
      if (MaterialX* material = swatch->GetMaterial()) VeskPutMember(libraryScene, material, ePutKeepExisting, nullptr);
  }
  // Library members are used by nothing in their scene; all are written.
  libraryScene->saveAll = true;
  if (const int status = styles::WriteLibrary(*this, libraryScene, file))
    Diagnostics::report("The material library could not be written (error %d).", status);
}

// Reads the file into a bin and a scene of its own, merges that scene's materials into the current
// scene, then makes a bin swatch for each merged material that has one in the file. Name conflicts
// are settled by a single question during the merge.
void TorvaMaterialManager::AppendLibrary(AFile& file, bool replace) {
  if (replace) DeleteMaterialBin(false, true);
  SceneX* scene = styles::CurrentScene();
  TorvaOptionsWindow* window = styles::SetUpWindow();
  TorvaMaterialStyle* edited = editedSwatch();
  // Unlocked for the duration of the append. The lock returns at the end on whichever swatch is
  // the edited one by then.
  lockMaterialOf(edited, false);

  styles::LibraryRead<TorvaMaterialStyle> reading(bin, libraryScene, readSwatches, kColumns, "MaterialLib");
  const MaterialBin* read = &reading.read();
  styles::ReadLibrary(*this, libraryScene, file);
  // Deletes the swatches the read made but its bin did not take. Has to run while both lists are
  // at hand.
  styles::DestroyStrays(readSwatches, *read);
  {
    // The guard adds the library's folder to the image search; the braces end it right after the
    // check.
    const ImageSearchBeside beside(file.getLocation());
    VeskCheckImageMaps(libraryScene, QueryImageLocation, nullptr, true, nullptr);
  }
  // The library's materials whose names the scene already bears: the ones
  // an "Ignore new" answer leaves out.
  std::set<std::string> conflicting;
  for (int i = 0; scene && i < libraryScene->materialCount(); ++i)
    if (SceneMember* m = libraryScene->material(i); m && scene->material(m->name())) conflicting.insert(m->name());
  // The conflicting names had to be gathered before this call, as afterwards the scene also holds
  // the materials that came from the library.
  const int answer = VeskApiBottomsUp(scene, libraryScene, checkDupsFunc, nullptr, false);
  reading.giveBinBack();

  // Without the mask the comparison would fail, since checkDupsFunc adds the "for all" flag to its
  // answer.
  const bool ignoreNew = (answer & ~eConflictForAll) == eConflictIgnore;
  const int oldRows = bin->RecalcRowCount();
  for (int i = 0; scene && i < libraryScene->materialCount(); ++i) {
    SceneMember* incoming = libraryScene->material(i);
    if (!incoming || (ignoreNew && conflicting.count(incoming->name()))) continue;
    auto* target = dynamic_cast<MaterialX*>(scene->material(incoming->name()));
    TorvaMaterialStyle* swatch = read->GetNamedStyle(incoming->getNameTag());
    if (!target || !swatch) continue;
    // Appended swatches go below the old rows: with 3 old rows, row 1 and column 2 of the file
    // become row 4 and column 2.
    MaterialBin::Cell cell{swatch->GetRow() + oldRows, swatch->GetCol()};
    TorvaMaterialStyle* existing = bin->GetNamedStyle(target->getNameTag());
    // Has to be noted before DeleteItem, after which existing may no longer be used.
    const bool wasEdited = existing && existing == edited;
    if (existing) {
      if (dupOption & eConflictIgnore) continue;
      // A replacement takes over the cell of the old swatch; if that had none, the appended
      // position stands.
      if (existing->GetRow() >= 0) cell = {existing->GetRow(), existing->GetCol()};
      bin->DeleteItem(existing);
    }
    auto* added = styles::Make<TorvaMaterialStyle>(scene, swatch, target->name(), ePutKeepExisting);
    if (!bin->AddStyle(added, cell.row, cell.col)) {
      // Another entry of the name took its place.
      delete added;
      added = bin->GetNamedStyle(target->getNameTag());
    }
    // The edited swatch was deleted above, so both the local pointer and the window must move to
    // its successor. Otherwise the lock at the end would reach for a deleted swatch.
    if (wasEdited) {
      edited = added;
      if (window) window->SetEditMaterial(added);
    }
  }
  bin->RecalcRowCount();
  // Ends the read only after the loop, which still needs both read and libraryScene.
  reading.End();

  lockMaterialOf(edited, true);
  if (window) {
    window->MaterialPaletteChanged();
    window->SetupMaterialControls(true, false);
  }
}
