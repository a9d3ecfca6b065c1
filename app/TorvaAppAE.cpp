/*
 * Runs one editing session from start to finish and routes menu choices to the window, the scene
 * manager and the object manager. RunOptionsWindow makes a window if there is none, puts the
 * camera and lights aside, loads those of the last accepted session, runs the event loop, then
 * keeps or drops the result. Init makes the two holding scenes, so it has to come before a
 * session. The optionsWindow and currentViewer pointers only refer to the window; ownedWindow owns
 * it. A packed menu result passes through HandleMenuResult and DoMenuResult to DoMenuCommand,
 * which picks the handler by menu identifier.
 */
#include "app/TorvaAppAE.h"

#include "app/TorvaSetupServices.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/undo/VeskUndo.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/WaitCursor.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

// Set together with the global application object in the constructor and in SetApp. Code that
// needs this derived type reads this pointer, while HandleMenuResult asks the global one.
TorvaAppAE* gTheApp = nullptr;

constexpr const char* kPreRunSceneName = "## ECW Pushed stuff ##";
constexpr const char* kSetupSceneName = "## SetupWin Pushed stuff ##";
constexpr const char* kSetupWindowTitle = "Kinemastral Set-Up Window";
constexpr long kHelpMenuID = 49046;

// The object tab's commands that the menus send it.
enum eObjectTabCommand : long {
  kPreferencesCommand = 11001,
  kNewSceneCommand = 11002,
  kRemoveAllCommand = 11003,
  kResetTransformsCommand = 11005,
  kDuplicateCommand = 11006,
  kDeleteCommand = 11008,
  kCreateCommand = 11009,
  // The names ending in Value are not commands: they go as the second argument of kCreateCommand
  // or kSelectCommand. A command without such a choice is sent with 0.
  kCreateAIValue = 11010,
  kCreateLayerCyclingValue = 11011,
  kCreateTextValue = 11012,
  kSelectCommand = 11017,
  kSelectNoneValue = 1001,
  kSelectAllValue = 1002,
};

}  // namespace

TorvaAppAE::TorvaAppAE() {
  gTheApp = this;
  ::SetApp(this);
}

TorvaAppAE::~TorvaAppAE() {
  // The window goes first, while the holding scenes and the base's members still exist. Called
  // from a destructor, the virtual function runs this class's version even if a derived class
  // overrides it.
  if (optionsWindow) DeleteOptionsWindow();
  setupScene.reset();
  preRunScene.reset();
  // A deleted object is never the current one.
  if (gTheApp == this) gTheApp = nullptr;
}

TorvaAppAE* TorvaAppAE::GetApp() { return gTheApp; }

void TorvaAppAE::SetApp(TorvaAppAE* app) {
  gTheApp = app;
  ::SetApp(app);
}

bool TorvaAppAE::Init(bool interactive) {
  // The base's answer is only passed on: the holding scenes and the menu hook are set up even when
  // it is false. A second call replaces both scenes, which forgets the camera and lights kept from
  // earlier runs.
  const bool answer = TorvaApp::Init(interactive);
  WaitCursor busy(true);
  optionsWindow = nullptr;
  currentViewer = nullptr;
  preRunScene = std::make_unique<SceneX>(kPreRunSceneName);
  setupScene = std::make_unique<SceneX>(kSetupSceneName);
  SetAdjustMenusForContextHook(&TorvaAppAE::AdjustMenusForContext);
  return answer;
}

bool TorvaAppAE::InitOptionsWindow() {
  DeleteOptionsWindow();
  TorvaOptionsWindow::Frame frame{kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight};
  // A remembered frame counts only if its width and height are both above 0, so the zeros set
  // beforehand leave the default of 950 by 557 at 10, 50 in force. Holding Control skips the
  // remembered frame altogether.
  if (!(GetCurrentKeyModifiers() & controlKey) && GetSceneManager()) {
    int left = 0, top = 0, width = 0, height = 0;
    GetSceneManager()->GetOptionsWindowInfo(left, top, width, height);
    if (width > 0 && height > 0) frame = {left, top, width, height};
  }
  optionsWindow = nullptr;
  currentViewer = nullptr;
  TorvaSetupServices* services = GetTorvaSetupServices();
  ownedWindow.reset(services ? services->NewOptionsWindow(frame, kSetupWindowTitle) : nullptr);
  // Missing services and a window that could not be made both end here. The two viewer pointers
  // are already null and no menu bar is up yet, so the exception leaves nothing that refers to a
  // window.
  if (!ownedWindow) throw Failure::allocation("Set-Up window");
  optionsWindow = ownedWindow.get();
  currentViewer = optionsWindow;
  installMenuBar();
  trackManager.SceneInit(false);
  return true;
}

bool TorvaAppAE::DeleteOptionsWindow() {
  if (GetSceneManager()) GetSceneManager()->SetCameraOffline(false);
  // InitOptionsWindow puts the menu bar up only once it owns a window, so without one there is no
  // bar to take down. That lets this method be called with no window open, as InitOptionsWindow
  // does.
  if (ownedWindow) removeMenuBar();
  optionsWindow = nullptr;
  ownedWindow.reset();
  currentViewer = nullptr;
  return true;
}

void TorvaAppAE::revertCopyMissing() {
  couldRevert = false;
  static const char* const kMessage =
      "There is not enough memory to keep a copy of the scene: Cancel will keep the changes made in the Set-Up "
      "Window.";
  // With a quiet scene manager, or none at all, the text goes to the diagnostics, so that a run
  // without a user does not stop at an alert.
  if (GetSceneManager() && !GetSceneManager()->IsQuiet())
    qrShowAlert(kMessage);
  else
    Diagnostics::report("%s", kMessage);
}

int TorvaAppAE::RunOptionsWindow() {
  TorvaSceneManager* manager = GetSceneManager();
  if (!manager) return 0;
  bool createdHere = false;
  // Only a window made here is deleted at the end; one that was already open outlives the run.
  if (!optionsWindow) {
    InitOptionsWindow();
    manager->InitScene(true);
    optionsWindow->ViewerSceneInit();
    createdHere = true;
  }
  TorvaOptionsWindow* window = optionsWindow;

  window->UpdateViewMenu();
  window->InitTabs();
  window->SetupObjStyleControls(true);
  window->SetupLightStyleControls(true);
  window->SetupLightingStyleControls(true);
  window->LightTabSceneInit();
  window->SetViewerState(0, true);
  window->ReloadObjectList();

  // While the composition's camera or lights stand in, the current ones are not the scene's own.
  // They are then not saved, and preRunScene keeps what it held for that part.
  if (!useCompCamera) GetCameraManager()->PushState(preRunScene.get());
  if (!useCompLights && lightManager) lightManager->PushState(preRunScene.get(), true);

  // The copy is taken before the stored camera and lights are loaded and before the user can edit,
  // so Cancel goes back to the scene as it was on entry. A failed copy does not stop the run.
  couldRevert = window->SaveRevertScene(true);
  if (!couldRevert) revertCopyMissing();
  // The run gives the editor's cameras the preview's proportions, and so
  // does the reload of a Cancel: those of the scene as it came go back then.
  const std::array<double, 2> aspectsBefore = GetCameraManager()->StandardAspects();

  TorvaOptionsWindow* asideViewer = currentViewer;
  currentViewer = window;
  objectManager.ClearSelection();
  objectManager.RestoreSelection();
  window->ViewerSceneInit();
  window->SetViewerState(0, false);

  // Loads what the last run ended with OK pushed into setupScene. The camera mode is tested only
  // afterwards, so that the test sees the camera this run will use.
  GetCameraManager()->PopState(setupScene.get());
  if (lightManager) lightManager->PopState(setupScene.get(), true);
  if (Camera* camera = GetCameraManager()->GetSceneCamera(); camera && camera->getCameraMode() == 3) {
    camera->reset();
    camera->fitAll(0.1);
  }

  SetUpOptionsWindowState();
  window->SetUpForRunning();
  GetCameraManager()->SetAspectRatio(0, 0);
  ApplyOptionsWindowState();

  window->ShowForRun();
  // The animation window goes to the current frame at once, so that its
  // ruler and fields show the run's frame range (the host's layer may have
  // changed it since the window was laid out); the scene is evaluated there.
  if (window->HasAnimWindow())
    window->AnimWindowSetFrame(trackManager.GetCurrFrame(), true);
  else
    trackManager.SetFrame(trackManager.GetCurrFrame());
  window->RunEventLoop();

  manager->SaveStateInfo();
  manager->SavePrefsScene();
  RememberOptionsWindowState();
  window->ClearTextures();
  // Read while the window is still showing, but handed to the scene manager only after
  // ExitOptionsWindow, so the position is remembered after OK and Cancel alike.
  const TorvaOptionsWindow::Frame frame = window->GetFrame();
  window->HideAfterRun();
  objectManager.SaveSelection();
  objectManager.ClearSelection();

  // Only OK writes to setupScene. After a Cancel it still holds the camera and lights of the last
  // accepted run, and the next run starts from those.
  const bool ok = window->WasOK();
  if (ok) {
    GetCameraManager()->PushState(setupScene.get());
    if (lightManager) lightManager->PushState(setupScene.get(), true);
    // Where the composition's stand in, the scene's own wait aside: they are
    // now what the editor left.
    if (useCompCamera) GetCameraManager()->PushState(preRunScene.get());
    if (useCompLights && lightManager) lightManager->PushState(preRunScene.get(), true);
  }
  manager->ClearAllSwatches();
  if (SceneX* current = manager->GetScene()) current->deleteUnusedMembers(1);
  currentViewer = asideViewer;

  window->ExitOptionsWindow();
  // Cancel put back a scene of new objects, selected as before the run: the
  // selection saved above named the objects it replaced (the reload dropped
  // it), so the next run starts from the selection put back.
  if (!ok) {
    objectManager.SaveSelection();
    // Without a copy Cancel has put nothing back, so the proportions that go with the edited scene
    // stay.
    if (couldRevert) GetCameraManager()->RestoreStandardAspects(aspectsBefore);
  }

  manager->SetOptionsWindowInfo(static_cast<int>(frame.left), static_cast<int>(frame.top),
                                static_cast<int>(frame.width), static_cast<int>(frame.height));
  if (window->HasAnimWindow()) {
    const TorvaOptionsWindow::Frame anim = window->GetAnimFrame();
    manager->SetAnimWindowInfo(static_cast<int>(anim.left), static_cast<int>(anim.top), static_cast<int>(anim.width),
                               static_cast<int>(anim.height));
    manager->SetIsAnimAdvanced(window->AnimWindowShowsAdvancedPane());
  }
  if (TorvaRenderer* drawing = manager->GetRenderer()) drawing->ClearGL();
  if (createdHere) DeleteOptionsWindow();
  currentViewer = nullptr;
  return 0;
}

void TorvaAppAE::DoMenuCommand(long menuID, int item) {
  switch (menuID) {
    case kAppleMenu: QamAppleMenu(item); return;
    case kEditMenu: QamEditMenu(item); return;
    case kObjectMenu: QamObjectMenu(item); return;
    case kFileMenu: QamFileMenu(item); return;
    case kWindowMenu: QamWindowMenu(item); return;
    // The identifier 49046 is too large for a signed 16-bit number. A direct caller can pass it
    // whole, while DoMenuResult passes 49046 - 65536 = -16490, so both forms are accepted.
    case kHelpMenuID:
    case kHelpMenu:
      StopPlaying();
      if (!IsQuiet() && !(GetSceneManager() && GetSceneManager()->IsQuiet()))
        qrShowAlert("This help is not available while the Kinemastral Set-Up Window is being used.");
      return;
    default: return;
  }
}

void TorvaAppAE::HandleMenuResult(long result) {
  if (result == 0) return;
  if (TorvaApp* app = ::GetApp()) app->DoMenuResult(result);
}

void TorvaAppAE::DoMenuResult(long result) {
  // Item 4 of menu 1002 arrives as 1002 * 65536 + 4 = 65667076 and is split into 1002 and 4 again.
  // The cast to int16_t turns an identifier above 32767 negative, which is the form kHelpMenu has.
  if (result != 0) DoMenuCommand(static_cast<int16_t>(result >> 16), static_cast<int>(result & 0xFFFF));
}

void TorvaAppAE::QamFileMenu(int item) {
  // Playing stops before the scene can be replaced or saved. The case numbers count dividers too,
  // which is why 5 has no case.
  StopPlaying();
  TorvaSceneManager* manager = GetSceneManager();
  if (!manager) return;
  switch (item) {
    case 1:
      manager->SavePrefsScene();
      manager->NewScene(nullptr, true, true, false);
      return;
    case 2: {
      qrFileSpec none;
      manager->LoadScene(none, false);
      return;
    }
    case 3: {
      qrFileSpec none;
      manager->MergeScene(none);
      return;
    }
    case 4: {
      qrFileSpec none;
      manager->SaveScene(none, true);
      return;
    }
    case 6:
      if (optionsWindow) optionsWindow->SendObjectTabCommand(kPreferencesCommand, 0);
      return;
    default: return;
  }
}

void TorvaAppAE::QamEditMenu(int item) {
  StopPlaying();
  // The label belongs to the animation window's selection, not the Set-Up
  // window's.
  if (item == kEditLabelItem) {
    trackManager.EditLabel();
    return;
  }
  // Label editing is handled above this test because it needs no Set-Up window; the commands below
  // all go through one.
  if (!optionsWindow) return;
  switch (item) {
    case 1: optionsWindow->DoUndo(); return;
    case 2: optionsWindow->DoRedo(); return;
    case 4: optionsWindow->SendObjectTabCommand(kDeleteCommand, 0); return;
    case 5: optionsWindow->SendObjectTabCommand(kRemoveAllCommand, 0); return;
    case 6: optionsWindow->SendObjectTabCommand(kNewSceneCommand, 0); return;
    case 8: optionsWindow->SendObjectTabCommand(kDuplicateCommand, 0); return;
    case 9: optionsWindow->SendObjectTabCommand(kSelectCommand, kSelectAllValue); return;
    case 10: optionsWindow->SendObjectTabCommand(kSelectCommand, kSelectNoneValue); return;
    default: return;
  }
}

void TorvaAppAE::QamObjectMenu(int item) {
  StopPlaying();
  switch (item) {
    case 1:
      if (optionsWindow) optionsWindow->SendObjectTabCommand(kResetTransformsCommand, 0);
      return;
    case 3:
      if (optionsWindow) optionsWindow->SendObjectTabCommand(kCreateCommand, kCreateTextValue);
      return;
    case 4:
      if (optionsWindow) optionsWindow->SendObjectTabCommand(kCreateCommand, kCreateAIValue);
      return;
    case 5:
      if (optionsWindow) optionsWindow->SendObjectTabCommand(kCreateCommand, kCreateLayerCyclingValue);
      return;
    case 6: objectManager.CreatePrimitive(nullptr, true); return;
    case 8: objectManager.ImportObjectFile(nullptr, nullptr, nullptr); return;
    case 9: objectManager.ExportObjectFile(); return;
    default: return;
  }
}

void TorvaAppAE::QamWindowMenu(int item) {
  StopPlaying();
  if (item != 1 && item != 2) return;
  if (optionsWindow) optionsWindow->BringToFront(item);
  if (MenuRef menu = GetMenuHandle(kWindowMenu)) {
    // Both marks are set on each choice, so exactly one of the two items is checked afterwards.
    CheckMenuItem(menu, 1, item == 1);
    CheckMenuItem(menu, 2, item == 2);
  }
}

void TorvaAppAE::QamAppleMenu(int item) {
  if (item == 1) QamAboutDialog();
}

void TorvaAppAE::QamAboutDialog() {
  StopPlaying();
  if (TorvaSetupServices* services = GetTorvaSetupServices()) services->RunAboutDialog();
}
