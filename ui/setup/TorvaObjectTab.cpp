/*
 * Builds the tab for creating, choosing and changing scene objects, and turns its controls'
 * commands into calls on the object, scene and track managers. The object menu is handled in two
 * stages: ReloadObjectList fills it from the scene without marks, then UpdateObjectMenu finds the
 * entries by name and marks the selected and invisible ones. Both must therefore build their
 * labels the same way. Commands arrive in OnCommand; most end in commonEnding, which announces the
 * selection and repaints, while the two transform buttons go through withTweakNotice and the check
 * boxes repaint by themselves.
 */
#include "app/AppStrings.h"
#include "ui/setup/TorvaObjectTab.h"

#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/Color.h"
#include "core/UserAlerts.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/TorvaPrefsDialog.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr long kTweakNoticeText = 504;
const char* const kNoneSelected = "None Selected";

// The label of a text block's submenu.
std::string blockLabel(const char* name) { return std::string(name) + "   "; }

// The text block a character object belongs to, with its character index;
// null for any other object.
TextBlock* blockOf(SceneMember* member, int* charIndex) {
  // Both casts must succeed: the member has to be an ObjectX whose face profile is a ProfileT.
  // When one fails, charIndex is left untouched.
  auto* object = dynamic_cast<ObjectX*>(member);
  auto* face = object ? dynamic_cast<ProfileT*>(object->getFaceProfile()) : nullptr;
  if (!face) return nullptr;
  if (charIndex) *charIndex = face->getCharIndex();
  return face->getTextBlock();
}

}  // namespace

TorvaObjectTab::TorvaObjectTab(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  qrRect r = TorvaRect(10, 14, 130, 18);
  createMenu = std::make_unique<TorvaMenuControl>(r, this, kCreateMenuID, false, false, false, nullptr);
  createMenu->MakeCommandMenu(GetAppText(215, "Object"), false, false);
  createMenu->AddMenuItem(GetAppText(218, "Create 3D Text"), kCreateTextItem);
  createMenu->AddMenuItem(GetAppText(216, "Open Illustrator File"), kOpenIllustratorItem);
  createMenu->AddMenuItem(GetAppText(217, "Create Layer Cycling Object"), kLayerCyclingItem);
  createMenu->AddMenuItem(GetAppText(219, "Create 3D Primitive"), kCreatePrimitiveItem);
  createMenu->AddDivider();
  createMenu->AddMenuItem(GetAppText(220, "Import 3D Object"), kImportItem);
  createMenu->AddMenuItem(GetAppText(221, "Export 3D Object"), kExportItem);
  createMenu->SetItemSelected(0);

  // The entries hold references to the member pointers, so the loop below fills the members
  // themselves.
  const struct {
    std::unique_ptr<qrButton>& button;
    const char* title;
    long id;
    qrRect rect;
  } buttons[] = {
      {prefsButton, "User Prefs", kUserPrefsID, TorvaRect(10, 44, 130, 20)},
      {clearObjectsButton, "Clear Objects", kClearObjectsID, TorvaRect(10, 72, 130, 20)},
      {clearSceneButton, "Clear Scene", kClearSceneID, TorvaRect(10, 100, 130, 20)},
      {resetButton, "Reset", kResetID, TorvaRect(158, 80, 66, 20)},
      {centerButton, "Move To Center", kMoveToCenterID, TorvaRect(228, 80, 68, 20)},
      {deleteButton, "Delete", kDeleteID, TorvaRect(158, 104, 66, 20)},
      {duplicateButton, "Duplicate", kDuplicateID, TorvaRect(228, 104, 68, 20)},
  };
  for (const auto& b : buttons) {
    qrRect br = b.rect;
    b.button = std::make_unique<qrButton>(br, this, b.title, b.id);
  }

  r = TorvaRect(158, 10, 140, 16);
  axesBox = std::make_unique<TorvaCheckboxControl>(r, this, GetAppText(232, "Drag Using Object's Axes"), kUseAxesID,
                                                   true, false, nullptr);
  r = TorvaRect(158, 32, 138, 18);
  objectMenu = std::make_unique<TorvaMenuControl>(r, this, kObjectMenuID, false, false, false, nullptr);
  objectMenu->AllowMenuScrolls();
  objectMenu->SetMarkLastSelectedSubMenu(false);
  r = TorvaRect(158, 56, 138, 16);
  invisibleBox = std::make_unique<TorvaCheckboxControl>(r, this, GetAppText(231, "Make Invisible"), kMakeInvisibleID,
                                                        true, false, nullptr);

  // The groove between the columns.
  qrColor dark(qrColor::eUIDisabledText), light(qrColor::eUIWhite);
  r = TorvaRect(148, 10, 1, 114);
  CreateFill(r, this, dark);
  r = TorvaRect(149, 10, 1, 114);
  CreateFill(r, this, light);
  // Nothing is taken as selected at the start; SelectionChanged enables these controls once there
  // is a primary selection.
  EnableObjControls(false);
}

TorvaObjectTab::~TorvaObjectTab() = default;

qrButton* TorvaObjectTab::Button(long id) const {
  for (qrButton* b : {prefsButton.get(), clearObjectsButton.get(), clearSceneButton.get(), resetButton.get(),
                      centerButton.get(), deleteButton.get(), duplicateButton.get()})
    if (b->GetCommandID() == id) return b;
  return nullptr;
}

qrCheckbox* TorvaObjectTab::Box(long id) const {
  if (id == kMakeInvisibleID) return invisibleBox.get();
  if (id == kUseAxesID) return axesBox.get();
  return nullptr;
}

// Sets the stored face and the menu's own together. Callers that also mark an item do that first
// and set the face last.
void TorvaObjectTab::setObjectFace(const char* face) {
  objectFace = face;
  objectMenu->MakeCommandMenu(face, true, false);
}

// Covers only the controls that act on selected objects. The object menu must stay usable without
// a selection, since it is a way to make one, and the axes box is a mode of the window.
void TorvaObjectTab::EnableObjControls(bool on) {
  for (qrControl* c : {static_cast<qrControl*>(invisibleBox.get()), static_cast<qrControl*>(duplicateButton.get()),
                       static_cast<qrControl*>(centerButton.get()), static_cast<qrControl*>(deleteButton.get()),
                       static_cast<qrControl*>(resetButton.get())})
    on ? c->EnableControl() : c->DisableControl();
}

bool TorvaObjectTab::GetUseAxesCheckOn() { return axesBox->IsCheckOn(); }

void TorvaObjectTab::UpdateSelectionCheckboxes() {
  TorvaApp* app = GetApp();
  // With several objects selected, the primary one alone decides the Make Invisible box.
  Object* primary = app ? app->objectManager.GetPrimarySelection() : nullptr;
  (primary && !primary->isEnabled()) ? invisibleBox->SetCheckOn() : invisibleBox->SetCheckOff();
  TorvaOptionsWindow* window = TorvaTabWindow();
  (window && window->GetObjectAxisMode()) ? axesBox->SetCheckOn() : axesBox->SetCheckOff();
}

void TorvaObjectTab::SelectionChanged() {
  TorvaApp* app = GetApp();
  const bool selected = app && app->objectManager.GetPrimarySelection();
  EnableObjControls(selected);
  // Runs without a selection too, so that the menu falls back to "None Selected". The check boxes
  // are only read again when there is something selected.
  UpdateObjectMenu();
  if (selected) UpdateSelectionCheckboxes();
}

// Rebuilds the list without marks, even while objects are selected, so UpdateObjectMenu has to
// follow to show the selection.
void TorvaObjectTab::ReloadObjectList() {
  objectMenu->ClearItems();
  objectMenu->AddMenuItem("Select All", kSelectAllItem);
  objectMenu->AddMenuItem("Deselect All", kDeselectAllItem);
  objectMenu->AddMenuItem("Select Invisible", kSelectInvisibleItem);
  objectMenu->AddDivider();
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  // One counter numbers the main menu and the submenus, so an ID stands for one entry in the whole
  // tree. For a box, a text "Hi" and a ball, in that order, the IDs are: box 1, text block 2, its
  // characters 3 and 4, ball 5.
  long next = 1;
  char name[SceneMember::kNameSize];
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    SceneMember* member = scene->object(i);
    if (!TextBlock::IsTextObject(member)) {
      objectMenu->AddMenuItem(member->name(), next++);
      continue;
    }
    int charIndex = 0;
    TextBlock* block = blockOf(member, &charIndex);
    // A block is entered once, when the scan meets its character 0. Its other characters are
    // passed over here because the inner loop puts them in the submenu.
    if (!block || charIndex != 0) continue;
    qrRect off(-100, -100, 43, -82);
    auto sub = std::make_unique<qrMenu>(off, objectMenu.get(), kObjectMenuID, false, false, true, nullptr, true);
    sub->AddMenuItem(block->name(), next++);
    sub->AddDivider();
    for (int k = 0; k < scene->objectCount(); ++k) {
      SceneMember* other = scene->object(k);
      // Characters are matched by their block's pointer, not its name, so two blocks with equal
      // names do not mix.
      if (TextBlock::IsTextObject(other) && blockOf(other, nullptr) == block) sub->AddMenuItem(other->name(), next++);
    }
    std::snprintf(name, sizeof name, "%s", blockLabel(block->name()).c_str());
    // release() gives the submenu away to the menu; the tab does not free it.
    objectMenu->AddSubMenu(name, sub.release());
  }
  // Index 1 is "Deselect All", the entry that stands for an empty selection.
  objectMenu->SetItemSelected(1);
  setObjectFace(kNoneSelected);
}

void TorvaObjectTab::UpdateObjectMenu() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  char primary[SceneMember::kNameSize] = {};
  objects.GetPrimarySelectionName(primary);
  bool anySelected = false;
  char name[SceneMember::kNameSize];
  bool selected = false, visible = false;
  int index = 0;
  while (objects.GetNextObjectName(&index, name, &selected, &visible)) {
    anySelected = anySelected || selected;
    qrMenu* holder = nullptr;
    long at = -1;
    // The entry may be in the main menu or in a text block's submenu; holder tells which, and the
    // index only has meaning there. Names without an entry are skipped.
    if (!TorvaFindMenuItem(objectMenu.get(), name, &holder, &at)) continue;
    holder->SetItemFlagsByIndex(at, selected, !visible, false);
    if (primary[0] && std::strcmp(name, primary) == 0) {
      bool found = false;
      const long id = holder->FindIDByString(name, &found);
      // Selected by ID rather than index, because the entry may sit in a submenu and IDs are
      // unique across the menus.
      if (found) objectMenu->SelectItemByID(id);
      setObjectFace(name);
    }
  }
  SceneX* scene = app->GetScene();
  for (int i = 0; scene && i < scene->textBlockCount(); ++i) {
    auto* block = dynamic_cast<TextBlock*>(scene->textBlock(i));
    if (!block) continue;
    // The label must be built by blockLabel as in ReloadObjectList. Its trailing blanks keep it
    // apart from an object that has the block's plain name.
    const long label = objectMenu->FindItemString(blockLabel(block->name()).c_str());
    if (label < 0) continue;
    qrArrayClass<Object*> members;
    block->GetAllObjects(members);
    // A block is marked only if all its characters are selected: for "Hi" with just the H
    // selected, the i ends the loop with all false. A block without objects is not marked.
    bool all = members.count > 0;
    for (int m = 0; m < members.count && all; ++m) {
      bool in = false;
      for (int s = 0; s < scene->selectedCount() && !in; ++s) in = scene->selected(s) == members[m];
      all = in;
    }
    objectMenu->SetItemFlagsByIndex(label, all, false, false);
    // Entry 0 of the submenu is the block itself and carries the same mark as the label.
    if (qrMenu* sub = objectMenu->SubMenuAt(label)) sub->SetItemFlagsByIndex(0, all, false, false);
  }
  if (!anySelected) {
    objectMenu->SetItemSelected(1);
    setObjectFace(kNoneSelected);
  }
}

void TorvaObjectTab::OnCreateMenu(qrEvent& event) {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  // Each call reports its own failures.
  switch (event.m_Message) {
    case kOpenIllustratorItem: objects.CreateAIObject(true, false, nullptr); break;
    case kLayerCyclingItem: objects.CreateAIObject(true, true, nullptr); break;
    case kCreateTextItem: objects.CreateTextObject(nullptr, true); break;
    case kCreatePrimitiveItem: objects.CreatePrimitive(app->GetScene(), true); break;
    case kImportItem: objects.ImportObjectFile(nullptr, nullptr, nullptr); break;
    case kExportItem: objects.ExportObjectFile(); break;
    default: break;
  }
}

void TorvaObjectTab::DoPrefsDialog() {
  TorvaPrefsDialog::Run();
  TorvaTabRefreshViewer();
  TorvaApp* app = GetApp();
  TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr;
  TorvaRenderer* renderer = scenes ? scenes->GetRenderer() : nullptr;
  // A renderer can only have been reached through app, so app needs no test of its own here.
  if (renderer && app->GetCameraManager()) {
    Color background = renderer->GetBGColor();
    app->GetCameraManager()->SetBackgroundColor(background);
  }
}

void TorvaObjectTab::commonEnding() {
  if (TorvaApp* app = GetApp()) app->objectManager.ObjectSelectionChanged();
  TorvaTabRefreshViewer();
}

// Runs a change of the selection's transforms, passed in as a call on the object manager. The
// notice flag is a static of TorvaTrackManager, so a warning given for Reset also counts for Move
// To Center.
template <typename Call>
void TorvaObjectTab::withTweakNotice(Call call) {
  if (!TorvaTrackManager::m_HaveINotifiedAboutTweaks) {
    // The first one only warns; the user's next click carries it out.
    TorvaTrackManager::m_HaveINotifiedAboutTweaks = true;
    UserAlerts::show(GetAppText(kTweakNoticeText, "You are about to Tweak something."));
    commonEnding();
    return;
  }
  TorvaApp* app = GetApp();
  if (!app) return;
  call(app->objectManager);
  // The tweaks are worked out after the call has moved the objects. Then the current frame is set
  // again, without moving in time, and the viewer is repainted last.
  app->trackManager.CalculateTweakTransforms(false, true, false, nullptr, nullptr, true);
  app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
  TorvaTabRefreshViewer();
}

void TorvaObjectTab::chooseObjectItem(long code, bool shift) {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  switch (code) {
    case kSelectAllItem:
      objects.SelectAll(true);
      setObjectFace("All Selected");
      return;
    case kSelectInvisibleItem:
      objects.SelectAll(false);
      setObjectFace("Invisible Selected");
      return;
    case kDeselectAllItem:
      objects.ClearSelection();
      objectMenu->SetItemSelected(1);
      setObjectFace(kNoneSelected);
      return;
    default: break;
  }
  char name[qrMenu::kItemTextSize];
  // Codes other than the three above are the running IDs from ReloadObjectList. They are not tied
  // to objects, so the entry's text is fetched and used as the name to select.
  if (!objectMenu->GetItemTextByID(code, name)) return;
  SceneX* scene = app->GetScene();
  char member[SceneMember::kNameSize];
  std::snprintf(member, sizeof member, "%s", name);
  // Text blocks are looked up first, so if a block and an object share a name, the block is
  // selected.
  if (scene && scene->textBlock(member))
    objects.SelectTextBlockByName(member, shift);
  else
    objects.SelectObjectByName(member, shift);
  setObjectFace(name);
}

bool TorvaObjectTab::OnCommand(qrEvent& event) {
  TorvaApp* app = GetApp();
  TorvaOptionsWindow* window = TorvaTabWindow();
  switch (event.m_SenderID) {
    case kUserPrefsID: DoPrefsDialog(); break;
    case kClearSceneID:
      // If the check returns false, the scene stays as it is. Otherwise the prefs scene is saved
      // before NewScene replaces the current one.
      if (app && app->CheckSaveDirtyScene()) {
        TorvaSceneManager* scenes = app->GetSceneManager();
        scenes->SavePrefsScene();
        scenes->NewScene(nullptr, true, true, false);
        if (window) {
          // Tool and mode are set to the values they already have, so that the window goes through
          // setting them again after the scene has changed.
          window->SetViewerTool(window->GetViewerTool());
          window->SetViewerMode(window->GetViewerMode());
        }
      }
      break;
    case kClearObjectsID:
      if (app) app->GetSceneManager()->ClearObjects();
      if (window) {
        window->SetViewerTool(window->GetViewerTool());
        window->SetViewerMode(window->GetViewerMode());
      }
      break;
    // Returns without commonEnding, because withTweakNotice does its own repainting on both of its
    // paths.
    case kResetID: withTweakNotice([](TorvaObjectManager& o) { o.ResetSelectionTransforms(); }); return true;
    case kMoveToCenterID: withTweakNotice([](TorvaObjectManager& o) { o.MoveSelectionToCenter(false); }); return true;
    case kDuplicateID:
    case kDeleteID:
      if (app) {
        if (event.m_SenderID == kDuplicateID)
          app->objectManager.DuplicateSelection();
        else
          app->objectManager.DeleteSelection(true, true);
        // The objects in the scene have changed, so the list is rebuilt before the selection
        // change is announced; the rebuild itself leaves the entries unmarked.
        ReloadObjectList();
        app->objectManager.ObjectSelectionChanged();
      }
      break;
    case kCreateMenuID: OnCreateMenu(event); break;
    case kObjectMenuID: chooseObjectItem(event.m_Message, event.m_ShiftDown); break;
    case kMakeInvisibleID:
      // A checked box means invisible, hence the negation. The menu is updated afterwards because
      // its entries also show which objects are invisible.
      if (app) app->objectManager.SetSelectionEnable(!invisibleBox->IsCheckOn());
      UpdateObjectMenu();
      TorvaTabRefreshViewer();
      return true;
    case kUseAxesID:
      if (window) window->SetObjectAxisMode(axesBox->IsCheckOn());
      TorvaTabRefreshViewer();
      return true;
    default: break;
  }
  // Reached by the cases that break, and by senders not listed above.
  commonEnding();
  return true;
}

bool TorvaObjectTab::OnPaint(qrEvent&) {
  // The top edge stays open where the tab strip's tab comes down to it.
  TorvaPaintLeftTabFrame(this, 47, 71);
  return true;
}
