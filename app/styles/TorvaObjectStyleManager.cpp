#include "app/styles/TorvaObjectStyleManager.h"

#include <cstring>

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
#include "app/styles/TorvaSwatchRecord.h"
#include "core/AFile.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/Registry.h"
#include "core/ScopeGuard.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrDragCtl.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

int TorvaObjectStyleManager::objstyleDupOption = 0;
int TorvaObjectStyleManager::materialDupOption = 0;
int TorvaObjectStyleManager::profileDupOption = 0;

namespace {

constexpr const char* kSwatchClass = "TorvaObjectStyle";
constexpr const char* kLibrarySceneName = "ObjectStyleLib";
constexpr const char* kViewerCamera = "dflt_cam";
// The conflict questions of an append, by the kind that came in twice.
// The interface texts hold no profile question (their 243 is another
// message): this one is the manager's own.
constexpr const char* kProfileConflictMessage =
    "Name conflicts! Some of the profiles in the incoming object style have the same name as existing profiles.";

void saveSwatches(TorvaStyle* only, bool indexOnly) {
  if (TorvaSceneManager* manager = styles::CurrentSceneManager())
    manager->SaveObjectStyleSwatches(only, indexOnly, false);
}

// The tab's cells, its selection and the scene viewer.
void refreshTab() {
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) {
    w->SetupObjStyleControls(true);
    w->UpdateObjStyleSelection();
    w->RefreshViewer();
  }
}

// The end of every drop: the holes closed, the tab shown anew, the bin
// saved (the swatch given with its file, else only the index).
bool finishDrag(TorvaStyleList<TorvaObjectStyle>& bin, TorvaStyle* saved, bool indexOnly) {
  bin.CompressBin();
  refreshTab();
  saveSwatches(saved, indexOnly);
  return true;
}

TorvaObjectStyle* draggedSwatch() {
  return dynamic_cast<TorvaObjectStyle*>(reinterpret_cast<TorvaStyle*>(qrDragCtl::m_DragContents));
}

bool isStyleCell(const TorvaSwatchControl* control) {
  return control && control->GetDragKind() == TorvaSwatchControl::kObjectStyleDrag;
}

bool inBin(const TorvaStyleList<TorvaObjectStyle>& bin, const TorvaObjectStyle* swatch) {
  for (int i = 0; i < bin.count; ++i)
    if (bin.data[i] == swatch) return true;
  return false;
}

// The style a swatch hands the scene: the scene's member of its name. A
// style of another scene whose name is free here comes in as a cross-scene
// copy, so that the profiles and materials it names are this scene's. A
// name borne here by a member of another kind gives nothing.
ObjectXStyle* styleInScene(SceneX* scene, ObjectXStyle* style) {
  SceneMember* here = nullptr;
  if (style->scene() != scene && !scene->memberData(style->name()))
    here = new ObjectXStyle(scene, style, ePutAssign);
  else
    here = VeskGetOrCreateMember(scene, style, style->name());
  return dynamic_cast<ObjectXStyle*>(here);
}

// Asks one of the append's conflict questions once; later conflicts of the
// same kind take the first answer.
int askOnce(int& answer, const char* text) {
  if (answer == 0) answer = styles::AskNameConflict(text ? text : "");
  return answer;
}

int askOnce(int& answer, eAppText text) { return askOnce(answer, GetAppText(text)); }

// The name conflicts of an append, by the kind of the incoming member.
int checkDupsFunc(SceneMember* /*existing*/, SceneMember* incoming) {
  if (!incoming) return eConflictRename;  // the call before text blocks
  switch (incoming->memberType()) {
    case SceneMember::kObjectStyle:
      return askOnce(TorvaObjectStyleManager::objstyleDupOption, kTextObjectStyleNameConflict);
    case SceneMember::kMaterial:
      return askOnce(TorvaObjectStyleManager::materialDupOption, kTextStyleMaterialNameConflict);
    case SceneMember::kProfile: return askOnce(TorvaObjectStyleManager::profileDupOption, kProfileConflictMessage);
    default: return eConflictRename;
  }
}

TorvaStyle* newLibrarySwatch(SceneX* libraryScene) { return new TorvaObjectStyle(libraryScene); }

int beginCmd(CommandIO& io, CommandEnabler* object) {
  auto* manager = static_cast<TorvaObjectStyleManager*>(object);
  styles::LibraryBlockKinds kinds;
  kinds.libraryScene = manager->libraryScene;
  kinds.acceptsScene = true;
  kinds.swatchClass = kSwatchClass;
  kinds.newSwatch = newLibrarySwatch;
  kinds.made = &manager->readSwatches;
  return styles::BeginLibraryBlock(io, kinds);
}

}  // namespace

TorvaObjectStyleManager::TorvaObjectStyleManager() : bin(styles::Make<TorvaStyleList<TorvaObjectStyle>>(1)) {
  registerCommand("begin", beginCmd);
}

TorvaObjectStyleManager::~TorvaObjectStyleManager() {
  delete bin;
  delete libraryScene;
}

Registry& TorvaObjectStyleManager::commandRegistry() const {
  static Registry r(31);
  return r;
}

int TorvaObjectStyleManager::saveState(CommandIO& io) const {
  if (libraryScene) libraryScene->saveWrappedState(io);
  // A swatch's block names its style, which the scene block holds.
  styles::WritePlacedSwatches(io, *bin, styles::SwatchBlock::kNamesItsMember);
  return 0;
}

bool TorvaObjectStyleManager::ApplyObjStyleToSelection(TorvaObjectStyle* swatch, bool share) {
  ObjectXStyle* style = swatch ? swatch->GetObjectXStyle() : nullptr;
  return style && GetApp() && GetApp()->objectManager.ApplyObjectStyle(style, share);
}

void TorvaObjectStyleManager::ApplyObjStyleToObject(TorvaObjectStyle* swatch, const qrRect& viewRect,
                                                    const qrPoint& point) {
  SceneX* scene = styles::CurrentScene();
  if (!swatch || !scene) return;
  auto* camera = dynamic_cast<Camera*>(scene->camera(kViewerCamera));
  if (!camera) return;
  const int width = static_cast<int>(viewRect.Width()), height = static_cast<int>(viewRect.Height());
  qrPoint at = point;
  Object* hit = nullptr;
  int element = -1;
  VeskViewportPick(camera, width, height, static_cast<int>(at.X()), height - static_cast<int>(at.Y()) - 1, &hit,
                   &element, false);
  ObjectXStyle* style = swatch->GetObjectXStyle();
  auto* object = dynamic_cast<ObjectX*>(hit);
  if (!object || !VeskAcceptsObjectStyle(object) || !style) return;
  ObjectXStyle* here = styleInScene(scene, style);
  if (!here) return;
  // A plain copy: the object's style is kept by name in the step, so that
  // undo gives it back (an alternative copy would name a style the step's
  // scene does not hold, and undo would keep the new one).
  VeskUndoAddModify(object, false);
  object->setStyle(here->name());
}

TorvaObjectStyle* TorvaObjectStyleManager::FindStyle(const char* name) const {
  return name ? bin->GetNamedStyle(name) : nullptr;
}

void TorvaObjectStyleManager::ObjStyleChanged(const char* name) {
  TorvaObjectStyle* swatch = FindStyle(name);
  if (!swatch) return;
  swatch->SetNeedsUpdate(true);
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) w->ShowUpdateButton(swatch);
}

void TorvaObjectStyleManager::DeleteStyleBin(bool onlySelected, bool withFiles) {
  TorvaSceneManager* files = withFiles ? styles::CurrentSceneManager() : nullptr;
  for (int i = bin->count - 1; i >= 0; --i) {
    TorvaObjectStyle* swatch = bin->GetListStyle(i);
    if (!swatch || (onlySelected && swatch->GetSelectionState() == 0)) continue;
    if (files) files->DeleteObjectStyleSwatch(swatch);
    bin->DeleteItem(swatch);
  }
  styles::FinishBinDeletion(*bin, withFiles, [this] { saveSwatches(nullptr, true); });
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) w->SetupObjStyleControls(true);
}

bool TorvaObjectStyleManager::HandleStyleDrag(TorvaSwatchControl* source, TorvaSwatchControl* target, bool share) {
  if (!isStyleCell(source) || (target && !isStyleCell(target))) return false;
  TorvaObjectStyle* dragged = draggedSwatch();
  if (!dragged) return false;

  if (auto* shown = target ? dynamic_cast<TorvaObjectStyle*>(target->GetStyle()) : nullptr) {
    // Insertion: the dragged swatch goes before the one it was dropped on.
    if (dragged->GetRow() == shown->GetRow()) return true;
    if (!inBin(*bin, dragged) || shown->GetRow() < 0) return false;
    const TorvaStyleList<TorvaObjectStyle>::Cell former = bin->ShiftForwardThrough(shown, dragged, nullptr);
    dragged->SetBinPosition(former.row, 0);
    bin->RecalcRowCount();
    return finishDrag(*bin, nullptr, true);
  }

  TorvaObjectStyle* saved = nullptr;
  bool copied = false;
  if (!target) {
    // A double-click gives the selection the swatch's style.
    if (ObjectXStyle* style = dragged->GetObjectXStyle(); style && GetApp())
      GetApp()->objectManager.ApplyObjectStyle(style, share);
    bin->ClearSelection();
  } else {
    int r = -1, c = -1;
    target->GetDisplayPos(&r, &c);
    if (r < 0 || c < 0) return false;  // not a cell of the bin
    if (source->GetCopyFlag()) {
      dragged = bin->DuplicateStyle(dragged, false);
      if (!dragged) throw Failure::allocation("copy of an object style swatch");
      saved = dragged;
      copied = true;
    }
    TorvaOptionsWindow* w = styles::SetUpWindow();
    const int first = swatchesPerScrollStep * (w ? w->GetBinScroll(TorvaOptionsWindow::kObjectStyleTab) : 0);
    bin->AddStyle(dragged, first + r, c);
    if (w) w->SetupObjStyleControls(true);
    bin->SetSelection(bin->GetStyleForPos(first + r, c), false);
  }
  return finishDrag(*bin, saved, !copied);
}

void TorvaObjectStyleManager::SaveLibrary(AFile& file) {
  delete libraryScene;
  libraryScene = new SceneX(kLibrarySceneName);
  ScopeExit done([this] {
    delete libraryScene;
    libraryScene = nullptr;
  });
  // Every swatch's style, placed or not, with the materials and profiles
  // it names.
  for (int i = 0; i < bin->count; ++i)
    if (ObjectXStyle* style = bin->data[i] ? bin->data[i]->GetObjectXStyle() : nullptr)
      VeskPutMember(libraryScene, style, ePutKeepExisting, nullptr);
  // Nothing in the library scene is used by an object: all of it is written.
  libraryScene->saveAll = true;
  if (styles::WriteLibrary(*this, libraryScene, file) != 0)
    Diagnostics::report("The object-style library could not be written.");
}

void TorvaObjectStyleManager::AppendLibrary(AFile& file, bool replace) {
  SceneX* scene = styles::CurrentScene();
  if (!scene) return;
  if (replace) DeleteStyleBin(false, true);

  // The library's swatches are read into a bin of their own.
  styles::LibraryRead<TorvaObjectStyle> reading(bin, libraryScene, readSwatches, 1);
  const TorvaStyleList<TorvaObjectStyle>* read = &reading.read();
  styles::ReadLibrary(*this, libraryScene, file);
  {
    const ImageSearchBeside beside(file.getLocation());
    VeskCheckImageMaps(libraryScene, QueryImageLocation, nullptr, true, nullptr);
  }

  objstyleDupOption = materialDupOption = profileDupOption = 0;
  VeskApiBottomsUp(scene, libraryScene, checkDupsFunc, nullptr, false);

  reading.giveBinBack();
  const int oldRows = bin->RecalcRowCount();
  for (int i = 0; i < libraryScene->objectStyleCount(); ++i) {
    SceneMember* incoming = libraryScene->objectStyle(i);
    if (!incoming) continue;
    SceneMember* arrived = scene->objectStyle(incoming->name());
    TorvaObjectStyle* from = read->GetNamedStyle(incoming->name());
    if (!arrived || !from) continue;
    int row = from->GetRow() >= 0 ? from->GetRow() + oldRows : TorvaStyle::kNoCell;
    int col = from->GetRow() >= 0 ? from->GetCol() : TorvaStyle::kNoCell;
    if (TorvaObjectStyle* existing = bin->GetNamedStyle(arrived->name())) {
      // "Ignore new" keeps the swatch already there; the others take its cell.
      if (objstyleDupOption & styles::kIgnoreNew) continue;
      row = existing->GetRow();
      col = existing->GetCol();
      bin->DeleteItem(existing);
    }
    auto* fresh = new TorvaObjectStyle(scene, from, arrived->name(), ePutKeepExisting);
    if (!bin->AddStyle(fresh, row, col)) delete fresh;
  }
  if (TorvaOptionsWindow* w = styles::SetUpWindow()) w->SetupObjStyleControls(true);
}
