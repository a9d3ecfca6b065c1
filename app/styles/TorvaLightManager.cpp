#include "app/styles/TorvaLightManager.h"

#include <cstdio>
#include <new>
#include <utility>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskBottomsUp.h"
#include "app/api/VeskPutMember.h"
#include "app/styles/StyleManagerSupport.h"
#include "app/styles/TorvaStyleLibrary.h"
#include "app/styles/TorvaSwatchControl.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/Registry.h"
#include "core/ScopeGuard.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrDragCtl.h"

namespace {

// The light tab shows three rows of the bin.
constexpr int kShownRows = 3;

SceneX* lightBinScene() {
  TorvaSceneManager* manager = styles::CurrentSceneManager();
  return manager ? manager->GetLightBinScene() : nullptr;
}

// The current scene's standard lights (or all of them), when there is a
// holding scene.
template <class Visit>
void forStandardLights(const SceneX* holding, bool everyLight, Visit visit) {
  SceneX* scene = styles::CurrentScene();
  if (!holding || !scene) return;
  const int count = everyLight ? scene->lightCount() : TorvaLightManager::kStandardLights;
  for (int i = 0; i < count; ++i)
    if (auto* light = dynamic_cast<LightX*>(scene->light(i))) visit(*light);
}

void saveSwatches(TorvaStyle* only, bool indexOnly) {
  if (TorvaSceneManager* manager = styles::CurrentSceneManager()) manager->SaveLightingSwatches(only, indexOnly);
}

bool hasCell(const TorvaStyle* swatch) { return swatch->GetRow() >= 0 && swatch->GetCol() >= 0; }

// Adds a new swatch to the bin and answers the bin's swatch of its name.
// When the bin re-bound an entry of that name instead, the new swatch goes;
// its end unlocked the light they share, which the entry locks again.
TorvaLightStyle* place(TorvaStyleList<TorvaLightStyle>& bin, TorvaLightStyle* swatch, int row, int col) {
  if (bin.AddStyle(swatch, row, col)) return swatch;
  TorvaLightStyle* entry = bin.GetNamedStyle(swatch->GetNameTag());
  delete swatch;
  if (entry) entry->SetBinPosition(entry->GetRow(), entry->GetCol());
  return entry;
}

// Every drop ends with the bin closed up, the tab shown anew and the bin's
// files brought up to date.
void finishDrop(TorvaStyleList<TorvaLightStyle>& bin, TorvaOptionsWindow* window, TorvaStyle* saved, bool indexOnly) {
  bin.RecalcRowCount();
  bin.CompressBin();
  if (window) {
    window->UpdateLightSelection();
    window->SetupLightStyleControls(true);
  }
  saveSwatches(saved, indexOnly);
}

// A library's lights never replace the bin's: every conflict is settled by
// renaming the incoming light, without asking.
int checkDupsFunc(SceneMember*, SceneMember*) { return eConflictRename | eConflictForAll; }

}  // namespace

int TorvaLightManager::beginCmd(CommandIO& io, CommandEnabler* object) {
  auto* self = static_cast<TorvaLightManager*>(object);
  styles::LibraryBlockKinds kinds;
  kinds.libraryScene = self->libraryScene;
  kinds.acceptsScene = true;
  kinds.swatchClass = "TorvaLightStyle";
  kinds.newSwatch = [](SceneX* scene) -> TorvaStyle* { return styles::Make<TorvaLightStyle>(scene); };
  kinds.made = &self->readSwatches;
  return styles::BeginLibraryBlock(io, kinds);
}

TorvaLightManager::TorvaLightManager() : bin(styles::Make<TorvaStyleList<TorvaLightStyle>>(kColumns)) {
  registerCommand("begin", beginCmd);
}

TorvaLightManager::~TorvaLightManager() {
  delete bin;
  // Only an append owns its scene; a save borrows the light bin scene and
  // always gives it back before returning.
  delete libraryScene;
}

int TorvaLightManager::saveState(CommandIO& io) const {
  if (libraryScene) libraryScene->saveWrappedState(io);
  // A swatch's block names its light, which the scene block holds.
  styles::WritePlacedSwatches(io, *bin, styles::SwatchBlock::kNamesItsMember);
  return 0;
}

Registry& TorvaLightManager::commandRegistry() const {
  static Registry r(31);
  return r;
}

void TorvaLightManager::ClearScene() {
  bin->ClearList();
  // An empty bin has no rows; a stale count would place the next library
  // below rows that no longer exist.
  bin->RecalcRowCount();
}

void TorvaLightManager::PushState(SceneX* holding, bool everyLight) {
  forStandardLights(holding, everyLight, [holding](LightX& light) {
    if (auto* held = dynamic_cast<LightX*>(VeskGetNewMember(holding, &light))) *held = light;
  });
}

void TorvaLightManager::PopState(SceneX* holding, bool everyLight) {
  // The push keeps each light under its own name, so the pop takes it back
  // by name: a holding scene that also holds lights of an earlier scene
  // cannot hand a light another light's settings. Lights the scene gained
  // beyond the standard seven are the user's and stay. A holding scene
  // that holds no light was never pushed into (the first editing run of a
  // scene made in the application): it has nothing to give back and no
  // light was added since its push, so every light keeps its state.
  if (!holding || holding->lightCount() == 0) return;
  forStandardLights(holding, everyLight, [holding, everyLight](LightX& light) {
    auto* held = dynamic_cast<LightX*>(holding->light(light.name()));
    if (!held && everyLight) {
      light.setColor(Color{0, 0, 0, 0});
      light.setStatus(1, DAGNode::kDisabled);
    }
    if (!held) return;
    light = *held;
    light.setStatus(held->isEnabled() ? 0 : 1, DAGNode::kDisabled);
  });
}

TorvaLightStyle* TorvaLightManager::AddLight(LightX* light, int row, int col) {
  SceneX* binScene = lightBinScene();
  if (!light || !binScene) return nullptr;
  TorvaLightStyle* swatch =
      place(*bin, styles::Make<TorvaLightStyle>(binScene, light, static_cast<int>(ePutRenamed)), row, col);
  if (swatch) saveSwatches(swatch, false);
  return swatch;
}

bool TorvaLightManager::HandleStyleDrag(TorvaSwatchControl* source, TorvaSwatchControl* target) {
  if (!source || source->GetDragKind() != TorvaSwatchControl::kLightDrag) return false;
  if (target && target->GetDragKind() != TorvaSwatchControl::kLightDrag) return false;
  TorvaOptionsWindow* window = styles::SetUpWindow();
  auto* dragged = dynamic_cast<TorvaLightStyle*>(reinterpret_cast<TorvaStyle*>(qrDragCtl::m_DragContents));
  if (!dragged) return false;
  TorvaLightStyle* active = window ? window->GetActiveLightStyle() : nullptr;
  TorvaSwatchControl* editor = window ? window->GetLightEditorControl() : nullptr;
  auto* shown = target ? dynamic_cast<TorvaLightStyle*>(target->GetStyle()) : nullptr;
  const bool copy = source->GetCopyFlag();
  const int firstRow = window ? window->GetBinScroll(TorvaOptionsWindow::kLightTab) : 0;
  bool added = false;

  if (shown && hasCell(shown)) {
    // Insertion before a placed swatch.
    if (dragged == active && !hasCell(active)) {
      if (!active->GetLight()) return false;
      dragged = AddLight(active->GetLight(), TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
      if (!dragged) return false;
      if (window) window->SetupLightStyleControls(true);
      added = true;
    }
    using Cell = TorvaStyleList<TorvaLightStyle>::Cell;
    Cell draggedCell{dragged->GetRow(), dragged->GetCol()};
    const Cell former = bin->ShiftForwardThrough(shown, dragged, &draggedCell);
    if (TorvaLightStyle* moving = bin->GetStyleForPos(draggedCell.row, draggedCell.col))
      moving->SetBinPosition(former.row, former.col);
    finishDrop(*bin, window, nullptr, !added);
    return true;
  }

  TorvaLightStyle* saved = nullptr;
  TorvaLightStyle* selected = shown;
  if (!target || (active && shown == active)) {
    // A double-click, or a drop on the editor: the active light takes the
    // dragged swatch's settings.
    if (dragged->GetLight() && active) {
      if (dragged != active) dragged->SendStyle(active);
      window->SetActiveLight(active->GetLight());
      window->LightTabRefreshViewer();
      window->RefreshViewer();
    }
  } else if (!target->GetStyle()) {
    int r = -1, c = -1;
    target->GetDisplayPos(&r, &c);
    if (r < 0 || c < 0) return false;  // not a bin cell
    if (dragged == active) {
      if (!active->GetLight()) return false;
      saved = AddLight(active->GetLight(), firstRow + r, c);
    } else {
      if (copy) {
        dragged = bin->DuplicateStyle(dragged, true);
        if (!dragged) throw Failure::allocation("copy of a light swatch");
        saved = dragged;
      }
      bin->AddStyle(dragged, firstRow + r, c);
    }
    if (window) window->SetupLightStyleControls(true);
    added = true;
    selected = bin->GetStyleForPos(firstRow + r, c);
  }

  // Only a swatch of the bin can be its selection.
  const bool inBin = selected && target != editor && bin->GetNamedStyle(selected->GetNameTag()) == selected;
  bin->SetSelection(inBin ? selected : nullptr, false);
  finishDrop(*bin, window, saved, !added);
  return true;
}

void TorvaLightManager::DeleteLightBin(bool onlySelected, bool withFiles) {
  TorvaSceneManager* manager = styles::CurrentSceneManager();
  for (int i = bin->count - 1; i >= 0; --i) {
    TorvaLightStyle* swatch = bin->GetListStyle(i);
    if (!swatch || (onlySelected && swatch->GetSelectionState() == 0)) continue;
    if (withFiles && manager) manager->DeleteLightingSwatch(swatch);
    if (LightX* light = swatch->GetLight())
      if (auto* owner = dynamic_cast<SceneX*>(light->scene())) owner->deleteMember(light);
    bin->DeleteItem(swatch);
  }
  bin->RecalcRowCount();
  if (withFiles) {
    bin->CompressBin();
    saveSwatches(nullptr, true);
  }
  TorvaOptionsWindow* window = styles::SetUpWindow();
  if (!window) return;
  window->ResetLightScrollBar();
  const int firstRow = window->GetBinScroll(TorvaOptionsWindow::kLightTab);
  for (int r = 0; r < kShownRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (TorvaSwatchControl* cell = window->GetLightBinCell(r, c)) {
        cell->SetStyle(bin->GetStyleForPos(firstRow + r, c), true);
        cell->UpdateControl();
      }
}

void TorvaLightManager::SaveLibrary(AFile& file) {
  SceneX* binScene = lightBinScene();
  if (!binScene) {
    Diagnostics::report("The light library was not saved: there is no light bin.");
    return;
  }
  libraryScene = binScene;
  ScopeExit giveBack([this] { libraryScene = nullptr; });
  const int status = styles::WriteLibrary(*this, binScene, file);
  if (status != 0) Diagnostics::report("The light library could not be written (error %d).", status);
}

void TorvaLightManager::AppendLibrary(AFile& file, bool replace) {
  SceneX* binScene = lightBinScene();
  if (!binScene) return;
  if (replace) DeleteLightBin(false, true);

  styles::LibraryRead<TorvaLightStyle> reading(bin, libraryScene, readSwatches, kColumns);
  const TorvaStyleList<TorvaLightStyle>* read = &reading.read();
  styles::ReadLibrary(*this, libraryScene, file);
  VeskApiBottomsUp(binScene, libraryScene, checkDupsFunc, nullptr, false);

  reading.giveBinBack();
  const int oldRows = bin->GetRows();
  for (int i = 0; i < libraryScene->lightCount(); ++i) {
    SceneMember* incoming = libraryScene->light(i);
    if (!incoming) continue;
    LightX* target = dynamic_cast<LightX*>(binScene->light(incoming->name()));
    TorvaLightStyle* readSwatch = read->GetNamedStyle(incoming->name());
    if (!target || !readSwatch) continue;
    place(*bin, styles::Make<TorvaLightStyle>(binScene, readSwatch, target->name(), static_cast<int>(ePutKeepExisting)),
          readSwatch->GetRow() + oldRows, readSwatch->GetCol());
  }
  if (TorvaOptionsWindow* window = styles::SetUpWindow()) window->SetupLightStyleControls(true);
}
