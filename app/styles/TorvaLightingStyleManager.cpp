/*
 * Keeps a one-column bin of lighting styles and moves them between that bin, the current scene and
 * library files. A drag shifts rows, places or copies a swatch, or, without a target, lights the
 * scene through ApplyLightingStyle. Library blocks are read through the registered begin command,
 * which works on libraryScene and readSwatches; AppendLibrary then makes new swatches for the bin
 * from what was read. A change to the bin is followed by a refresh of the tab, and a drag or a
 * deletion with files also saves the swatches or their index.
 */
#include "app/styles/TorvaLightingStyleManager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/StyleManagerSupport.h"
#include "app/styles/TorvaStyleLibrary.h"
#include "app/styles/TorvaSwatchControl.h"
#include "core/Registry.h"
#include "scene/SceneMember.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrDragCtl.h"

namespace {

constexpr const char* kLibraryNotSaved = "The lighting style library could not be saved.";

using Bin = TorvaStyleList<TorvaLightingStyle>;

void setupTab() {
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) w->SetupLightingStyleControls(true);
}

void saveSwatches(TorvaStyle* only, bool indexOnly) {
  if (TorvaSceneManager* files = styles::CurrentSceneManager()) files->SaveLightingStyleSwatches(only, indexOnly);
}

// The first bin row the tab shows.
int firstShownRow() {
  TorvaOptionsWindow* w = styles::SetUpWindow();
  return w ? w->GetBinScroll(TorvaOptionsWindow::kLightingStyleTab) : 0;
}

// Gives the swatch a name no swatch of the bin bears (the name with a dot
// and the next free number).
void renameClearOf(const Bin& bin, TorvaLightingStyle* swatch) {
  char base[SceneMember::kNameSize];
  std::snprintf(base, sizeof base, "%s", swatch->GetName());
  char candidate[SceneMember::kNameSize];
  // If all 99999 numbers are taken, the swatch keeps the name it came with.
  for (int n = 1; n < 100000; ++n) {
    // The base is cut at 200 characters ahead of the number. For a base of Sun the first try is
    // Sun.1 and, if the bin has that too, Sun.2.
    std::snprintf(candidate, sizeof candidate, "%.200s.%d", base, n);
    if (!bin.GetNamedStyle(candidate)) {
      swatch->RenameStyle(candidate);
      return;
    }
  }
}

}  // namespace

TorvaLightingStyleManager::TorvaLightingStyleManager() : bin(styles::Make<Bin>(1)) {
  registerCommand("begin", beginCmd);
}

TorvaLightingStyleManager::~TorvaLightingStyleManager() {
  delete bin;
  delete libraryScene;
}

Registry& TorvaLightingStyleManager::commandRegistry() const {
  // Built on the first call and shared by all managers of this class, which is why beginCmd has to
  // get its manager from the object argument.
  static Registry r(31);
  return r;
}

int TorvaLightingStyleManager::beginCmd(CommandIO& io, CommandEnabler* object) {
  auto* self = static_cast<TorvaLightingStyleManager*>(object);
  styles::LibraryBlockKinds kinds;
  kinds.libraryScene = self->libraryScene;
  // Matches saveState, which writes swatch blocks and no scene around them.
  kinds.acceptsScene = false;
  kinds.swatchClass = "TorvaLightingStyle";
  kinds.newSwatch = [](SceneX* scene) -> TorvaStyle* { return new TorvaLightingStyle(scene, nullptr); };
  kinds.made = &self->readSwatches;
  return styles::BeginLibraryBlock(io, kinds);
}

int TorvaLightingStyleManager::saveState(CommandIO& io) const {
  // Each block carries the whole record, because no scene is written beside it that could hold the
  // lights.
  return styles::WritePlacedSwatches(io, *bin, styles::SwatchBlock::kWholeRecord);
}

// Pairs lights by index: light i of the style takes the name of light i of the scene, and the put
// then assigns it to the scene member of that name. Say the scene has Key and Fill and the style
// has A and Key. The style's own Key first moves to a free name, A becomes Key, and the former Key
// becomes Fill. The style keeps these names afterwards.
bool TorvaLightingStyleManager::ApplyLightingStyle(TorvaLightingStyle* style, SceneX* scene) {
  SceneX* lights = style ? style->GetLightSceneX() : nullptr;
  if (!scene || !lights) return false;
  // A style with fewer lights than the scene changes nothing, not even the
  // names of its own lights.
  if (lights->lightCount() < scene->lightCount()) return false;
  qrArrayClass<SceneMember*> changed;
  for (int i = 0; i < scene->lightCount(); ++i) {
    SceneMember* own = scene->light(i);
    SceneMember* incoming = lights->light(i);
    if (!own || !incoming) return false;
    changed.add(own);
    // Without this skip the light would be found below as the holder of its own name and be
    // renamed for nothing.
    if (std::strcmp(own->name(), incoming->name()) == 0) continue;
    // The style's light takes the scene light's name; a light of the style
    // that bears it already steps aside to a free name first.
    if (VeskNameExists(lights, own->name(), true)) {
      if (SceneMember* holder = lights->memberData(own->name())) {
        char unique[SceneMember::kNameSize];
        VeskGetUniqueName(lights, own->name(), unique, nullptr);
        holder->rename(unique);
      }
    }
    incoming->rename(own->name());
  }
  // Must come before the put, so that the undo step holds the scene's lights as they were. The
  // renames above touch the style's lights only.
  VeskUndoAddModify(changed, false);
  // The check at the top makes this the scene's count, so surplus lights of the style are not put:
  // a style of five lights on a scene of three puts lights 0 to 2.
  const int n = scene->lightCount() < lights->lightCount() ? scene->lightCount() : lights->lightCount();
  for (int i = 0; i < n; ++i) styles::Made(VeskPutMember(scene, lights->light(i), ePutAssign, nullptr));
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) {
    w->LightTabSceneInit();
    w->RefreshViewer();
  }
  return true;
}

// A drop on a filled cell inserts and returns early. The rest is a double-click without a target
// or a drop on an empty cell, and both share the refresh and save at the end.
bool TorvaLightingStyleManager::HandleStyleDrag(TorvaSwatchControl* source, TorvaSwatchControl* target) {
  if (!source || source->GetDragKind() != TorvaSwatchControl::kLightingStyleDrag) return false;
  if (target && target->GetDragKind() != TorvaSwatchControl::kLightingStyleDrag) return false;
  // The cast relies on the drag contents being a TorvaStyle pointer; the dynamic_cast then turns
  // away swatches of another kind.
  auto* dragged = dynamic_cast<TorvaLightingStyle*>(reinterpret_cast<TorvaStyle*>(qrDragCtl::m_DragContents));
  if (!dragged) return false;

  if (auto* shown = target ? dynamic_cast<TorvaLightingStyle*>(target->GetStyle()) : nullptr) {
    // Insertion: everything from the target on moves a row down and the
    // dragged swatch takes the target's row.
    Bin::Cell draggedCell;
    const Bin::Cell former = bin->ShiftForwardThrough(shown, dragged, &draggedCell);
    // A negative row means the shift gave no cell to move to, and the drag counts as not handled.
    if (former.row < 0) return false;
    // The swatch is looked up through the cell the shift reports for it, since the shift may have
    // changed its position.
    if (TorvaLightingStyle* moving = bin->GetStyleForPos(draggedCell.row, draggedCell.col))
      moving->SetBinPosition(former.row, former.col);
    bin->RecalcRowCount();
    bin->CompressBin();
    setupTab();
    saveSwatches(nullptr, true);
    return true;
  }

  TorvaLightingStyle* copy = nullptr;
  if (!target) {
    // A double-click lights the current scene with the style.
    ApplyLightingStyle(dragged, styles::CurrentScene());
    bin->ClearSelection();
  } else {
    int r = -1, c = -1;
    target->GetDisplayPos(&r, &c);
    // With the copy flag the duplicate is placed and the original keeps its cell. Otherwise copy
    // stays null, which the save at the end relies on.
    if (source->GetCopyFlag()) dragged = copy = styles::Made(bin->DuplicateStyle(dragged, true));
    // Display rows count from the first shown row: with the bin scrolled by 4, a drop on display
    // row 2 goes to bin row 6.
    const int row = firstShownRow() + r;
    bin->AddStyle(dragged, row, c);
    setupTab();
    bin->SetSelection(bin->GetStyleForPos(row, c), false);
  }
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) w->UpdateLightingStyleSelection();
  bin->CompressBin();
  setupTab();
  // A new copy is saved itself; a move or a double-click needs the index only.
  saveSwatches(copy, copy == nullptr);
  return true;
}

void TorvaLightingStyleManager::DeleteStyleBin(bool onlySelected, bool withFiles) {
  // Goes from the end so that a deletion does not shift the entries still to be visited.
  for (int i = bin->count - 1; i >= 0; --i) {
    TorvaLightingStyle* swatch = bin->GetListStyle(i);
    if (!swatch || (onlySelected && swatch->GetSelectionState() == 0)) continue;
    if (withFiles)
      if (TorvaSceneManager* files = styles::CurrentSceneManager()) files->DeleteLightingStyleSwatch(swatch);
    bin->DeleteItem(swatch);
  }
  bin->RecalcRowCount();
  setupTab();
  if (withFiles) {
    bin->CompressBin();
    saveSwatches(nullptr, true);
  }
  setupTab();
}

void TorvaLightingStyleManager::SaveLibrary(AFile& file) {
  if (styles::WriteLibrary(*this, styles::CurrentScene(), file) != 0 && GetApp())
    objmgr::Alert(*GetApp(), kLibraryNotSaved);
}

void TorvaLightingStyleManager::AppendLibrary(AFile& file, bool replace) {
  SceneX* scene = styles::CurrentScene();
  if (!scene) return;  // no scene to hold the new swatches
  // Stays below the scene check, so that the old bin is not emptied when nothing could replace it.
  if (replace) DeleteStyleBin(false, true);

  // The file is read into a bin and a scene of its own.
  styles::LibraryRead<TorvaLightingStyle> reading(bin, libraryScene, readSwatches, 1);
  // Taken while the read's bin is in place. After giveBinBack, bin is the manager's own again and
  // read still lists the file's swatches.
  const Bin* read = &reading.read();
  styles::ReadLibrary(*this, libraryScene, file);
  reading.giveBinBack();

  const int oldRows = bin->RecalcRowCount();
  int answer = 0;  // not asked yet in this append
  for (int i = 0; i < read->count; ++i) {
    TorvaLightingStyle* incoming = read->data[i];
    if (!incoming) continue;
    Bin::Cell cell{TorvaStyle::kFirstFree, TorvaStyle::kFirstFree};
    // Placed swatches go below the old rows: with 3 old rows, row 2 of the file becomes row 5.
    // Unplaced ones take the first free cell.
    if (incoming->GetRow() >= 0 && incoming->GetCol() >= 0) cell = {incoming->GetRow() + oldRows, incoming->GetCol()};
    TorvaLightingStyle* existing = bin->GetNamedStyle(incoming->GetName());
    if (existing) {
      // Only the first conflict asks; its answer holds for the rest of the append.
      if (answer == 0) {
        const char* text = GetAppText(kTextLightingStyleNameConflict);
        answer = styles::AskNameConflict(text ? text : "");
      }
      // Only the swatches whose names conflict are ignored.
      if (answer == styles::kIgnoreNew) continue;
      if (answer == styles::kReplaceOld) {
        // The cell has to be read before the deletion, so that the new swatch can take the old
        // one's place.
        cell = {existing->GetRow(), existing->GetCol()};
        bin->DeleteItem(existing);
      }
    }
    auto* swatch =
        styles::Made(new (std::nothrow) TorvaLightingStyle(scene, incoming, incoming->GetName(), ePutRenamed));
    // Both are kept: the new one must not re-bind the old one.
    if (answer == styles::kRenameNew && bin->GetNamedStyle(swatch->GetName())) renameClearOf(*bin, swatch);
    // A swatch the bin does not take still belongs to this method.
    if (!bin->AddStyle(swatch, cell.row, cell.col)) delete swatch;
  }
  setupTab();
}
