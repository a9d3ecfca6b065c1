/*
 * Builds, runs and takes down the main editing window: panes, scene viewer, tabs, buttons and a
 * companion animation window. Control events arrive in OnCommand, which switches on the sender's
 * identifier and hands the work to a tab, the viewer or a command method; most other methods
 * forward calls to the part that owns the data and note them in a call log. A run needs its calls
 * in order: keep a copy of the scene, set up, show, loop, hide, then exit, where the wasOK flag
 * decides whether the kept copy is loaded back. After an undo or redo, the kind of scene member
 * that changed selects which parts are built again. The animation window and the material palette
 * may be absent, so calls to them are guarded, while the viewer and the materials tab are used
 * unchecked.
 */
#include "ui/setup/TorvaSetupWindow.h"

#include <cstdio>

#include "app/TorvaApp.h"
#include "app/TorvaAppAE.h"
#include "app/cameras/TorvaCameraManager.h"
#include "render/driver/TorvaRenderer.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "scene/Camera.h"
#include "scene/DAGNode.h"
#include "scene/SceneX.h"
#include "core/Failure.h"
#include "core/NameTag.h"
#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaPanelsLink.h"
#include "ui/panels/TorvaPrefsDialog.h"
#include "ui/panels/TorvaProfToolbar.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/panels/TorvaTabBase.h"
#include "ui/setup/TorvaCameraTab.h"
#include "ui/setup/TorvaObjectTab.h"
#include "ui/setup/TorvaObjectXTabR.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaMaterialOptionsDialog.h"
#include "ui/setup/TorvaMaterialTabL.h"
#include "ui/setup/TorvaMaterialsTabR.h"
#include "ui/setup/TorvaObjectStylesTabR.h"
#include "ui/setup/TorvaPane.h"
#include "ui/controls/TorvaParentPictureButton.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrTabs.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSceneViewerLink.h"

namespace {

// Turns position and size into edges: a frame at 100, 50 of 800 by 600 becomes the rectangle 100,
// 50, 900, 650.
qrRect screenRect(const TorvaOptionsWindow::Frame& f) {
  return qrRect(f.left, f.top, f.left + f.width, f.top + f.height);
}

// Gives null when there is no application object, so callers test the result before using it.
TorvaSceneManager* sceneManager() {
  TorvaApp* app = GetApp();
  return app ? app->GetSceneManager() : nullptr;
}

// Builds the text of a log entry, for example "dock selection 3" from "dock selection" and 3.
std::string withNumber(const char* what, long n) { return std::string(what) + " " + std::to_string(n); }

}  // namespace

// The order matters: the viewer's mode and tool are set through sceneViewer, which createViewer
// has to make first, and the strip and tab selected at the end must already have been created. The
// rectangle for the base class is a temporary that lives just until the base constructor returns.
TorvaSetupWindow::TorvaSetupWindow(const Frame& frame, const char* title)
    : TorvaWindow(*std::make_unique<qrRect>(screenRect(frame)), title, false) {
  const long width = frame.width, height = frame.height;
  createPanes(width, height);
  createViewer();
  // The window starts in object mode with the tumble tool.
  sceneViewer->SetManipulatorMode(TorvaSceneViewer::kObjectMode);
  sceneViewer->SetManipulatorTool(TorvaSceneViewer::kTumbleTool);
  sceneViewer->ShowModeOnToolbar(false);
  sceneViewer->ShowToolOnToolbar(false);
  createTabs();
  createRightPaneControls(height);
  createButtons(width, height);
  // The object styles tab and its swatch menu are what the window first
  // shows.
  objectStrip->SetCurrentTab(kObjectStylesTab);
  // Forced because rightTab already starts out as the object styles tab; an unforced request would
  // count as current and need not show the tab or its menu.
  SetRightTab(kObjectStylesTab, true);
  createAnimWindow(frame);
}

// By default the window goes directly below this one, 950 wide and 232 high. For a frame with top
// 40 and height 700 the rectangle runs from 740 to 972, while the separate y position is 745, 5
// lower. Without an application nothing is made and animWindow stays null, which is why its users
// test it.
void TorvaSetupWindow::createAnimWindow(const Frame& frame) {
  TorvaApp* app = GetApp();
  if (!app) return;
  const bool standalone = standaloneForm();
  qrRect rect(frame.left, frame.top + frame.height, frame.left + 950, frame.top + frame.height + 232);
  long x = frame.left, y = frame.top + frame.height + 5;
  // The plug-in puts the window back where the user left it, unless
  // Control is held.
  TorvaSceneManager* manager = sceneManager();
  if (!standalone && manager && !(GetCurrentKeyModifiers() & controlKey)) {
    // The sizes start at zero, so if the manager fills in nothing the test below fails and the
    // default place under the window is kept.
    int left = 0, top = 0, width = 0, height = 0;
    manager->GetAnimWindowInfo(left, top, width, height);
    if (width > 0 && height > 0) {
      rect = qrRect(left, top, left + width, top + height);
      // The separate position has to follow the rectangle, otherwise the window would get the
      // remembered size with the default corner.
      x = left;
      y = top;
    }
  }
  animWindow =
      std::make_unique<TorvaAnimWindow>(rect, nullptr, standalone ? "Animation" : "Kinemastral Animation Window",
                                        static_cast<int>(x), static_cast<int>(y), app->trackManager);
  // The track manager rebuilt its rows before this track area existed:
  // without rows no track takes a drag's tweak.
  app->trackManager.SetUpTrackInterface();
}

// Members are released by hand because their declaration order does not give the order needed
// here: previewPane, for one, is declared after sceneViewer and would by default be destroyed
// before it.
TorvaSetupWindow::~TorvaSetupWindow() {
  freeRevert();
  // The children go before the panes that hold them.
  for (auto& fill : divider) fill.reset();
  tabRule.reset();
  for (auto* box : {&scenePreviewBox, &materialSetUpBox, &paletteBox, &offlineCameraBox}) box->reset();
  objectStrip.reset();
  lightStrip.reset();
  // These three point at tabs and menus owned by the members released next. Clearing them first
  // leaves no pointer to a deleted object while the rest is taken down.
  leftTab = nullptr;
  currentRight = nullptr;
  currentMenu = nullptr;
  for (auto* tab : {&cameraTab, &objectTab, &lightTab, &materialPalette}) tab->reset();
  for (auto& tab : rightTabs) tab.reset();
  for (auto& menu : swatchMenus) menu.reset();
  sceneViewer.reset();
  for (auto& fill : frameFills) fill.reset();
  for (auto* button : {&undoButton, &redoButton, &helpButton, &cancel, &renderButton, &ok}) button->reset();
  animWindow.reset();
  grip.reset();
  previewPane.reset();
  rightPane.reset();
  bottomPane.reset();
}

// This accessor and the two after it use sceneViewer unchecked, so they may be called only between
// createViewer and the viewer's release in the destructor.
TorvaViewerWindow* TorvaSetupWindow::ViewerWindow() const { return sceneViewer->GetViewerWindow(); }
TorvaToolbar* TorvaSetupWindow::Toolbar() const { return sceneViewer->GetToolbar(); }
TorvaProfToolbar* TorvaSetupWindow::ProfileToolbar() const { return sceneViewer->GetProfToolbar(); }

bool TorvaSetupWindow::OnResize(qrEvent&) {
  // Zeros ask for the window's current size, which the resize has already changed by the time this
  // runs.
  SetupInterface(0, 0);
  return true;
}

bool TorvaSetupWindow::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  return true;
}

// Returns true for an event it has dealt with and false for an unknown sender. The meaning of code
// depends on the sender: a tab index from the strips, an item command from the swatch menus.
bool TorvaSetupWindow::OnCommand(qrEvent& event) {
  const long code = event.m_Message;
  switch (event.m_SenderID) {
    case kOKID: okCommand(); return true;
    case kCancelID:
      // Cancel just records the answer and ends the loop. The scene is put back later, in
      // ExitOptionsWindow, which reads this flag.
      wasOK = false;
      qrEvent::PostQuitMessage();
      return true;
    case kRenderID: renderCommand(); return true;
    case kUndoID: DoUndo(); return true;
    case kRedoID: DoRedo(); return true;
    case kHelpID: helpCommand(); return true;
    case kPaletteID: HandlePaletteCheck(paletteBox->IsCheckOn()); return true;
    case kScenePreviewID:
    // Both boxes of the radio pair arrive here, and the sender's identifier alone says which view
    // is wanted; the box's own check state is not read.
    case kMaterialSetUpID: HandleViewerRadioButton(event.m_SenderID == kMaterialSetUpID); return true;
    case kOfflineCameraID: offlineCameraCommand(code); return true;
    case kObjectKindID: showObjectKindTab(code); return true;
    case kObjectStripID:
      showObjectKindTab(code);
      // Unlike the kObjectKindID report above, a click on the strip also has the extruded object
      // tab read the selection again.
      ExtrudedObjectTabSelectionChanged();
      return true;
    case kLightStripID:
      // The strip's two positions map onto the right tabs that follow kLightingTab: 0 gives tab 4
      // and 1 gives tab 5. Another code is swallowed without changing anything.
      if (code >= 0 && code <= 1) {
        lightStrip->SetCurrentTab(code);
        SetRightTab(kLightingTab + int(code), false);
      }
      return true;
    // The grip's command needs no action, since the resizing is done by the mouse handlers;
    // returning true marks it as handled.
    case kGripID: return true;
    default: break;
  }
  // Menu identifiers are consecutive from kFirstSwatchMenuID in the order of eSwatchMenu, so
  // subtracting the first gives the menu's index: 10308 gives 2, the object style menu. Adding a
  // menu means keeping both enumerations in step.
  if (event.m_SenderID >= kFirstSwatchMenuID &&
      event.m_SenderID < kFirstSwatchMenuID + static_cast<long>(kSwatchMenuCount)) {
    handleSwatchMenu(int(event.m_SenderID - kFirstSwatchMenuID), code);
    // Called whichever swatch menu sent the event, so the handler has to tell the light menus from
    // the others itself.
    handleLightSwatchMenu(event);
    if (event.m_SenderID == kFirstSwatchMenuID + static_cast<long>(kMaterialMenu)) {
      MaterialsTab()->HandleSwatchMenu(event);
      swatchMenus[kMaterialMenu]->SetItemSelected(0);
    }
    // The names-and-notes item reached the tab above, through the window's toggle.
    if (event.m_SenderID == kFirstSwatchMenuID + static_cast<long>(kObjectStyleMenu) && code != kToggleNamesItem)
      ObjectStylesTab()->HandleSwatchMenu(event);
    return true;
  }
  return false;
}

// Sets workArea on each call, to false when there is no animation window, so the caller need not
// initialise it.
bool TorvaSetupWindow::IsAnimPlaying(bool& workArea) const {
  workArea = animWindow && animWindow->AmIPlayingWorkspace();
  return animWindow && animWindow->AmIPlaying();
}
void TorvaSetupWindow::StopAnim() {
  if (animWindow) animWindow->StopPlaying();
}
void TorvaSetupWindow::SendAnimCommand(int command) {
  // Logged before the window is tested, so Calls() shows the request even when there is no window
  // to receive it.
  log(withNumber("animation command", command));
  if (animWindow) animWindow->SendMessage(command, 0, eEventPlatform);
}

void TorvaSetupWindow::SetViewerState(int state, bool redraw) {
  log(withNumber("viewer state", state) + (redraw ? " redraw" : ""));
  sceneViewer->SetViewerState(state, redraw);
}
void TorvaSetupWindow::ViewerSceneInit() {
  log("viewer scene init");
  sceneViewer->SceneInit();
}

void TorvaSetupWindow::TakeFocus() {
  if (GetPlatformWindow()) SetFocusWindow(this);
}

int TorvaSetupWindow::GetViewerMode() const { return sceneViewer->GetManipulatorMode(); }
// The toolbar follows the controller's mode and tool.
void TorvaSetupWindow::SetViewerMode(int mode) {
  sceneViewer->SetManipulatorMode(mode);
  sceneViewer->ShowModeOnToolbar(false);
}
int TorvaSetupWindow::GetViewerTool() const { return sceneViewer->GetManipulatorTool(); }
void TorvaSetupWindow::SetViewerTool(int tool) {
  sceneViewer->SetManipulatorTool(tool);
  sceneViewer->ShowToolOnToolbar(false);
}
bool TorvaSetupWindow::GetObjectAxisMode() const { return sceneViewer->GetObjectAxisMode(); }
void TorvaSetupWindow::SetObjectAxisMode(bool on) { sceneViewer->SetObjectAxisMode(on); }
// The manipulator's camera while it still belongs to the current scene: a
// scene loaded since the last scene set-up has cameras of its own.
Camera* TorvaSetupWindow::GetViewerCamera() const {
  // The camera is accepted only if it is the very object the scene holds under "dflt_cam"; the
  // cast brings both sides to the same base type so that their addresses compare. Callers must
  // expect null, also when there is no application or scene.
  Camera* camera = sceneViewer->GetCamera();
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  return camera && scene && scene->camera("dflt_cam") == static_cast<SceneMember*>(camera) ? camera : nullptr;
}

void TorvaSetupWindow::ResetViewer() { sceneViewer->SceneInit(); }
void TorvaSetupWindow::RefreshViewer() { sceneViewer->RefreshViewer(); }

TorvaOptionsWindow::Frame TorvaSetupWindow::GetFrame() const {
  long x = 0, y = 0, w = 0, h = 0;
  // The const_cast lets this const method call the toolkit's position and size getters, which just
  // fill the locals here.
  auto* self = const_cast<TorvaSetupWindow*>(this);
  self->GetWindowPos(&x, &y);
  self->GetWindowSize(&w, &h);
  return {x, y, w, h};
}

void TorvaSetupWindow::SetFrame(const Frame& frame) {
  MoveWindow(static_cast<int>(frame.left), static_cast<int>(frame.top));
  ResizeWindow(static_cast<int>(frame.width), static_cast<int>(frame.height));
  // The new size is passed on explicitly, so the layout is made for the requested frame instead of
  // being read back from the window.
  SetupInterface(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

// One tab is refreshed per call. The camera and object style branches do not return, but a tab
// that is neither a light tab nor the material tab leaves at the test further down, before the
// material controls are touched.
void TorvaSetupWindow::RefreshTab(eTab tab, bool clearEdited) {
  log(withNumber("refresh tab", tab) + (clearEdited ? " clear" : ""));
  if (TorvaCameraTab* camera = CameraControls(); camera && tab == kCameraTab) camera->SetUpWithCurrentData();
  if (tab == kObjectStyleTab) ObjectStylesTab()->SetupObjStyleControls(true);
  if (refreshLightTab(tab, clearEdited)) return;
  if (tab != kMaterialTab) return;
  // The bin was emptied: its swatches, the edited one too, are gone.
  if (clearEdited) MaterialsTab()->ForgetEditMaterial();
  // Must follow the forgetting above: rebuilding first would let the controls work with an edited
  // swatch that no longer exists.
  MaterialsTab()->SetupMaterialControls(true, false);
}
void TorvaSetupWindow::InitTabs() {
  log("init material tab");
  MaterialsTab()->InitMaterialTab();
}
void TorvaSetupWindow::UpdateViewMenu() {
  log("update view menu");
  if (TorvaCameraTab* tab = CameraControls()) tab->UpdateViewMenu();
}
void TorvaSetupWindow::ReloadObjectList() {
  log("reload object list");
  // The cast gives null both for a missing tab and for one of another type, so the request is then
  // logged and otherwise ignored.
  if (auto* tab = dynamic_cast<TorvaObjectTab*>(objectTab.get())) tab->ReloadObjectList();
}
void TorvaSetupWindow::ObjectTabSelectionChanged() {
  log("object tab selection changed");
  if (auto* tab = dynamic_cast<TorvaObjectTab*>(objectTab.get())) tab->SelectionChanged();
}
void TorvaSetupWindow::ExtrudedObjectTabSelectionChanged() {
  log("extruded object tab selection changed");
  if (auto* tab = dynamic_cast<TorvaObjectXTabR*>(rightTabs[kExtrudedObjectTab].get())) tab->SelectionChanged();
}
TorvaMaterialsTabR* TorvaSetupWindow::MaterialsTab() const {
  // An unchecked cast: the kMaterialsTab slot has to hold a TorvaMaterialsTabR. Callers use the
  // result without a test, so it is valid only once the tabs are made and until the destructor
  // releases them.
  return static_cast<TorvaMaterialsTabR*>(rightTabs[kMaterialsTab].get());
}
TorvaMaterialStyle* TorvaSetupWindow::GetEditMaterial() const { return MaterialsTab()->GetEditMaterial(); }
void TorvaSetupWindow::SetEditMaterial(TorvaMaterialStyle* swatch) {
  log("set edit material");
  MaterialsTab()->SetEditMaterial(swatch);
}
TorvaSwatchControl* TorvaSetupWindow::GetMaterialEditorControl() const { return MaterialsTab()->EditSwatch(); }
void TorvaSetupWindow::SetupMaterialControls(bool rebuild, bool updateName) {
  MaterialsTab()->SetupMaterialControls(rebuild, updateName);
}
void TorvaSetupWindow::UpdateMaterialSelectionRight() { MaterialsTab()->UpdateMaterialSelection(); }
void TorvaSetupWindow::ShowMaterialTab() { SetRightTab(kMaterialsTab, false); }
// Each bin has its own scroll bar, and a tab without one answers 0. SetBinScroll uses the same
// mapping, so a row read here can be handed back for the same tab.
int TorvaSetupWindow::GetBinScroll(eTab tab) const {
  if (tab == kObjectStyleTab) return static_cast<int>(ObjectStylesTab()->ScrollBar()->GetPos());
  if (qrScrollbar* bar = lightScrollBar(tab)) return static_cast<int>(bar->GetPos());
  return tab == kMaterialTab ? static_cast<int>(MaterialsTab()->ScrollBar()->GetPos()) : 0;
}
void TorvaSetupWindow::SetBinScroll(eTab tab, int row) {
  if (tab == kObjectStyleTab) ObjectStylesTab()->ScrollBar()->SetPos(row);
  if (qrScrollbar* bar = lightScrollBar(tab)) bar->SetPos(row);
  if (tab == kMaterialTab) MaterialsTab()->ScrollBar()->SetPos(row);
}
// The material palette's calls are logged as well as carried out. The
// palette is gone while the window is taken down.
TorvaMaterialTabL* TorvaSetupWindow::PaletteTab() const {
  return dynamic_cast<TorvaMaterialTabL*>(materialPalette.get());
}
void TorvaSetupWindow::ShowDockSelection(int dock) {
  log(withNumber("dock selection", dock));
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->ShowDockSelection(dock);
}
void TorvaSetupWindow::UpdatePaletteMaterial(const NameTag& material) {
  // A material without a name is logged as an empty string, because appending a null pointer to a
  // std::string is undefined.
  log(std::string("palette updates ") + (material.name() ? material.name() : ""));
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->UpdateMaterial(material);
}
void TorvaSetupWindow::MaterialPaletteChanged() {
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->MaterialPaletteChanged();
}
void TorvaSetupWindow::UpdateMaterialSelectionLeft() {
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->UpdateMaterialSelection();
}
TorvaStyle* TorvaSetupWindow::GetDockStyle(int dock) const {
  TorvaMaterialTabL* palette = PaletteTab();
  return palette ? palette->GetDockStyle(dock) : nullptr;
}
void TorvaSetupWindow::SetDockStyle(int dock, TorvaStyle* swatch) {
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->SetDockStyle(dock, swatch);
}
void TorvaSetupWindow::ReplacedDock(int identifier) {
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->ReplacedDock(identifier);
}
// Without the palette every material counts as used, so none is lost.
bool TorvaSetupWindow::CheckMaterialUsed(const NameTag& material) const {
  TorvaMaterialTabL* palette = PaletteTab();
  return !palette || palette->CheckMaterialUsed(material);
}
void TorvaSetupWindow::RunMaterialOptions(MaterialX* material) {
  log("material options");
  GetMaterialOptions(material);
}
void TorvaSetupWindow::ClearLayerMaps() { MaterialsTab()->ClearLayerMaps(); }
void TorvaSetupWindow::AddLayerMap(int n) { MaterialsTab()->AddLayerMap(n); }
void TorvaSetupWindow::UpdateSelectionCheckboxes() {
  log("selection check boxes");
  if (auto* tab = dynamic_cast<TorvaObjectTab*>(objectTab.get())) tab->UpdateSelectionCheckboxes();
}
void TorvaSetupWindow::SwapMaterials() {
  // The panels' own swap comes first and takes place even without a palette; the palette then
  // follows it.
  TorvaPanelsLink::Current().SwapMaterials();
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->SwapMaterials();
}
void TorvaSetupWindow::ClearSelectedDocks() {
  TorvaPanelsLink::Current().ClearSelectedDocks();
  if (TorvaMaterialTabL* palette = PaletteTab()) palette->ClearSelectedDocks();
}
void TorvaSetupWindow::SendObjectTabCommand(long command, long value) {
  log(withNumber("object tab", command) + " " + std::to_string(value));
  if (objectTab) objectTab->SendMessage(command, value, eEventCommand);
}

void TorvaSetupWindow::SetUpForRunning() {
  // Cleared at the start of each run, so a run that ends without an OK is treated as cancelled and
  // the kept scene is loaded back.
  wasOK = false;
  // The toolbar shows the viewer's tool and then its mode.
  sceneViewer->SetManipulatorTool(true);
  sceneViewer->SetManipulatorMode(true);
  log("set up for running");
  // The tab that reads the axes box is not here yet.
  log("light tab selects its light again");
  reselectLight();
  TorvaApp* app = GetApp();
  TorvaSceneManager* manager = sceneManager();
  if (app && manager) {
    // The background is copied from the renderer to the camera manager, which needs both of them
    // to exist; otherwise the camera manager keeps the colour it had.
    if (TorvaCameraManager* cameras = app->GetCameraManager(); cameras && manager->GetRenderer()) {
      Color background = manager->GetRenderer()->GetBGColor();
      cameras->SetBackgroundColor(background);
    }
    // The standalone loads its bins with the project instead.
    if (!TorvaSceneManager::IsStandaloneApplication()) manager->LoadAllSwatches(true);
    manager->SetUpOptionsWindowControls();
  }
  // Setting the swatch that is already being edited is not idle: it passes through the tab's
  // setter again after the bins may have been reloaded above.
  SetEditMaterial(GetEditMaterial());
  // Each run begins in the scene view with the palette put away, whatever the last run left
  // showing.
  HandleViewerRadioButton(false);
  HandlePaletteCheck(false);
  if (app) app->trackManager.SetUpForRemoteCamera(app->trackManager.HasRemoteCamera());
}

void TorvaSetupWindow::freeRevert() {
  DisposeStreamBlock(revert);
  // Nulled after the release, so HasRevertCopy answers false and a second call cannot dispose of
  // the same block twice.
  revert = nullptr;
}

// Drops the previous copy before making a new one, so at most one is held. On false no copy
// remains, and a later Cancel leaves the scene as it was edited. The parameter is ignored.
bool TorvaSetupWindow::SaveRevertScene(bool) {
  freeRevert();
  TorvaSceneManager* manager = sceneManager();
  if (!manager || !manager->GetScene()) return false;
  // The block grows with the stream: a scene of any size can be kept. Run
  // from a host call, the stream grows it through the host's handles.
  revert = NewStreamBlock(0);
  if (!revert) return false;
  int length = 0;
  // A nonzero status means the save failed. The block may then hold part of a scene, so it is
  // freed, which keeps ExitOptionsWindow from loading it.
  if (manager->SaveSceneToMemory(revert, 0, 0, &length, false, true, true) != 0) {
    freeRevert();
    return false;
  }
  return true;
}

// Decides the outcome of the run. After OK, or when there is no copy or no manager, the edited
// scene stays and the copy is just dropped; otherwise the copy is loaded over the scene. The copy
// is gone afterwards on each path, so the next run needs a new SaveRevertScene.
void TorvaSetupWindow::ExitOptionsWindow() {
  TorvaSceneManager* manager = sceneManager();
  if (wasOK || !revert || !manager) {
    freeRevert();
    return;
  }
  // A load that fails keeps the scene that was there.
  const int status = manager->LoadSceneFromMemory(revert, true, 0, false);
  // Released before the status is tested, so the exception below does not leave the block
  // allocated.
  freeRevert();
  if (status != 0) throw Failure::osError(static_cast<int16_t>(status), "the scene kept for Cancel");
}

void TorvaSetupWindow::ShowForRun() {
  // Activations still waiting from the windows' making (the animation
  // window took the focus while hidden) are handled first: left behind the
  // ones the shows make, they would bring each window forward in turn
  // without end. Only what waits is taken, so the run's first wait for the
  // user stays the event loop's.
  EventRecord waiting;
  // EventAvail looks without removing, and GetNextEvent then takes the event off the queue. The
  // mask limits both to activations, so waiting clicks and keys stay queued for the run.
  while (EventAvail(activMask, &waiting) && GetNextEvent(activMask, &waiting))
    qrEvent::HandleEvent(&waiting, true, false, nullptr, nullptr);
  ShowWindow();
  // Both windows show for the run, this one in front and active. Brought
  // forward first, the animation window would leave its own activation
  // waiting behind this window's, and the two would take the front from
  // each other for as long as the run's loop went on.
  if (animWindow) animWindow->ShowBehind(this);
  SetFocusWindow(this);
  log("shown");
}

void TorvaSetupWindow::HideAfterRun() {
  HideWindow();
  if (animWindow) animWindow->HideWindow();
  log("hidden");
}

TorvaOptionsWindow::Frame TorvaSetupWindow::GetAnimFrame() const {
  // With no animation window the caller gets a value-initialised frame, so HasAnimWindow is the
  // way to tell this from a real placement.
  if (!animWindow) return {};
  long x = 0, y = 0, width = 0, height = 0;
  animWindow->GetWindowPos(&x, &y);
  animWindow->GetWindowSize(&width, &height);
  return {x, y, width, height};
}

// Moves and sizes the window without asking for a new layout; SetAnimFrame calls this and then has
// the contents laid out.
void TorvaSetupWindow::PlaceAnimWindow(const Frame& frame) {
  if (!animWindow) return;
  animWindow->MoveWindow(static_cast<int>(frame.left), static_cast<int>(frame.top));
  animWindow->ResizeWindow(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

void TorvaSetupWindow::SetAnimFrame(const Frame& frame, bool advanced) {
  if (!animWindow) return;
  PlaceAnimWindow(frame);
  // The layout keeps the width; the height follows the rows and the panes.
  animWindow->SetupToCurrentWindowSize(advanced);
}

bool TorvaSetupWindow::AnimWindowShowsAdvancedPane() const {
  return animWindow && animWindow->AmIShowingAdvancedPane();
}

void TorvaSetupWindow::AnimWindowSetFrame(int frame, bool redraw) {
  if (animWindow) animWindow->SetFrame(frame, redraw);
}

// The loop serves both windows, and the quit that OK or Cancel posts ends it. The second pointer
// is null when no animation window was made.
long TorvaSetupWindow::RunEventLoop() { return qrEvent::DoMultiWinEventLoop(true, this, animWindow.get()); }

void TorvaSetupWindow::DoUndo() { undoStep(false); }

void TorvaSetupWindow::DoRedo() { undoStep(true); }

// The history is asked first, so a step is tried only when there is one. With counts of 2 to undo
// and 0 to redo, undo runs and redo just beeps. The member kind the step answers goes straight to
// ResetAfterUndo.
void TorvaSetupWindow::undoStep(bool redo) {
  log(redo ? "redo" : "undo");
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  int undoCount = 0, redoCount = 0;
  VeskUndoState(scene, &undoCount, &redoCount);
  if ((redo ? redoCount : undoCount) == 0) {
    SysBeep(1);
    return;
  }
  ResetAfterUndo(redo ? VeskRedo(scene) : VeskUndo(scene));
}

// The order matters. Text blocks are laid out before tracks are matched with objects, so the
// matching sees the objects as the layout left them; objects without a track then get one, tracks
// without objects go, and the object list is read last from the finished result.
void TorvaSetupWindow::rebuildObjects() {
  TorvaApp* app = GetApp();
  if (!app) return;
  app->trackManager.SceneInit(false);
  app->objectManager.RecalcTextBlocks();
  app->objectManager.UpdateTextBlockObjects(true);
  app->trackManager.CreateTracksForOrphanObjects();
  app->trackManager.DeleteTracksWithNoObjects(true);
  ReloadObjectList();
  app->objectManager.ObjectSelectionChanged();
}

void TorvaSetupWindow::showFrame() {
  if (TorvaApp* app = GetApp(); app && animWindow) animWindow->SetFrame(app->trackManager.GetCurrFrame(), false);
}

void TorvaSetupWindow::focusAnimWindow() {
  // Focus is given only to an animation window that exists, is not hidden and has its platform
  // window; otherwise the call does nothing.
  if (animWindow && !animWindow->IsHidden() && animWindow->GetPlatformWindow()) SetFocusWindow(animWindow.get());
}

// Brings the parts that depend on the changed kind up to date, then redraws the viewer once at the
// end. A kind not listed, which includes any answer that names no member, changes nothing and
// skips that redraw.
void TorvaSetupWindow::ResetAfterUndo(int kind) {
  log(withNumber("reset after undo", kind));
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  bool redraw = true;
  switch (kind) {
    case SceneMember::kObject:
    case SceneMember::kObjectStyle:
    case SceneMember::kGroup:
    case SceneMember::kProfile:
      rebuildObjects();
      showFrame();
      break;
    // The undone step put a copy of the light in place of the edited one.
    case SceneMember::kLight:
      log("light tab selects its light again");
      reselectLight();
      break;
    // A camera step needs no controls rebuilt here; the redraw at the end is enough.
    case SceneMember::kCamera: break;
    case SceneMember::kImageMap:
    case SceneMember::kMaterial:
      // The undone step put a copy of the material in place of the one the
      // controls showed.
      SetEditMaterial(GetEditMaterial());
      MaterialPaletteChanged();
      SetupMaterialControls(true, false);
      MaterialsTab()->UpdateWorkEditMaterial();
      break;
    case SceneMember::kAnimGlobals:
      if (app) {
        // Segment sizes are worked out before the window lays itself out, and the tracks are drawn
        // after both, so they appear with the new sizes in the new layout.
        app->trackManager.RecalcSegmentSizes(nullptr);
        if (animWindow) {
          animWindow->SetupInterface();
          animWindow->UpdatePanes(-1);
        }
        app->trackManager.RedrawTracks(nullptr);
      }
      focusAnimWindow();
      showFrame();
      break;
    case SceneMember::kAnimTrack:
      focusAnimWindow();
      rebuildObjects();
      sceneViewer->RefreshViewer();
      showFrame();
      if (scene) {
        // Each member's group (below the root) becomes the active selection
        // in its place, the first member's last.
        qrArrayClass<SceneMember*> selected;
        // The selection is copied out because the calls below change it, and reading it by index
        // while changing it would skip or repeat members.
        for (int i = 0; i < scene->selectedCount(); ++i) selected.add(scene->selected(i));
        scene->select(nullptr);
        // Runs backwards because the last one made active stays so: with A, B, C selected, the
        // calls are made for C, B and A, leaving A's entry active.
        for (int i = selected.count - 1; i >= 0; --i) {
          DAGNode* node = DAGNode::asNode(selected[i]);
          DAGNode* parent = node ? node->parent() : nullptr;
          // A member with no parent, or sitting directly under the root, is selected itself. One
          // inside a group under the root selects the group, so two members of the same group lead
          // to the same node twice.
          scene->selectActive(parent && !parent->isRoot() ? parent : selected[i]);
        }
      }
      focusAnimWindow();
      break;
    case SceneMember::kTextBlock:
      rebuildObjects();
      // The number does not change, but setting it again after the rebuild makes the track manager
      // go through the frame with the new objects before the window shows it.
      if (app) app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
      showFrame();
      break;
    default: redraw = false; break;
  }
  if (redraw) sceneViewer->RefreshViewer();
}

void TorvaSetupWindow::BringToFront(int which) {
  log(withNumber("bring to front", which));
  // The value 2 means the animation window and any other value means this one. The cast gives both
  // branches the common type qrWindow, and a missing animation window yields null, which the next
  // test catches.
  qrWindow* front = which == 2 ? static_cast<qrWindow*>(animWindow.get()) : this;
  if (front && front->GetPlatformWindow()) {
    // Shown before it is selected, since selecting alone does not make a hidden window visible.
    front->ShowWindow();
    SelectWindow(front->GetPlatformWindow());
  }
}

void TorvaSetupWindow::OnMenuSelect(long result) { TorvaAppAE::HandleMenuResult(result); }
