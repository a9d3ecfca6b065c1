/*
 * Carries the application object through its life: Init makes the parts in a fixed order,
 * DoMainWindow runs an editing session and turns escaping exceptions into result codes, and the
 * destructor takes the parts down. The current application is a plain file-level pointer that
 * SetApp sets; the constructor leaves it alone. Around a session, the state functions copy the
 * window's settings out and back in, holding the edited material by name. The string table is
 * owned here but also published globally, so each replacement or deletion has to unhook it first.
 */
#include "app/TorvaApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskValidateName.h"
#include "app/TorvaOptionsWindow.h"
#include "app/TorvaSetupServices.h"
#include "core/AFile.h"
#include "core/Failure.h"
#include "materials/MaterialX.h"
#include "platform/movies/Movie.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/toolbox/Windows.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"
#include "ui/toolkit/qrWindow.h"

void* gReserveMem = nullptr;

namespace {

TorvaApp* currentApp = nullptr;
TorvaApp::PartHook partHook = nullptr;
void* partHookContext = nullptr;

// The movie toolbox is the platform's movie reader: present when this
// build reads movies at all.
bool movieToolboxStarts() { return true; }
TorvaApp::MovieCheck movieCheck = movieToolboxStarts;

constexpr size_t kReserveBytes = 1000;

void freeReserve() {
  std::free(gReserveMem);
  gReserveMem = nullptr;
}

unsigned bit(TorvaApp::ePart part) { return 1u << static_cast<unsigned>(part); }

}  // namespace

void TorvaApp::SetPartHook(PartHook hook, void* context) {
  partHook = hook;
  partHookContext = context;
}

// A null check restores the built-in one, so movieCheck can be called without a test.
void TorvaApp::SetMovieCheck(MovieCheck check) { movieCheck = check ? check : movieToolboxStarts; }

TorvaApp::TorvaApp()
    : trackManager(*this),
      objectManager(*this),
      materialManager(std::make_unique<TorvaMaterialManager>()),
      objectStyleManager(std::make_unique<TorvaObjectStyleManager>()),
      lightManager(std::make_unique<TorvaLightManager>()),
      lightingStyleManager(std::make_unique<TorvaLightingStyleManager>()) {
  // A new application object remembers no dialog place until its
  // preferences give one.
  textManager.ResetDialogPlace();
  // The object manager's word that the selection or a style changed
  // reaches the material and style bins.
  materialSelectionChanged = [] {
    // The application is looked up at the time of the call because a lambda that becomes a plain
    // function pointer cannot capture this. The manager is tested too, since the destructor resets
    // it while the object is still current.
    if (TorvaApp* app = GetApp(); app && app->materialManager) app->materialManager->ObjectSelectionChanged();
  };
  objStyleChanged = [](const char* name) {
    if (TorvaApp* app = GetApp(); app && app->objectStyleManager) app->objectStyleManager->ObjStyleChanged(name);
  };
}

// The hook runs before the bit is set. If it throws, the part stays unmarked and the destructor
// reports no deletion for it.
void TorvaApp::making(ePart part) {
  if (partHook) partHook(part, ePartEvent::kMaking, partHookContext);
  partsMade |= bit(part);
}

// Reports only parts that Init announced, and clears the bit first so that one making gives at
// most one deletion report. The actual release is up to the caller and happens whether or not the
// part was announced.
void TorvaApp::deleting(ePart part) {
  if (partsMade & bit(part)) {
    partsMade &= ~bit(part);
    if (partHook) partHook(part, ePartEvent::kDeleting, partHookContext);
  }
}

TorvaApp::~TorvaApp() {
  // The managers may reach the application while they go.
  TorvaApp* previous = currentApp;
  // GetApp has to answer this object during the teardown, even if another one was current.
  currentApp = this;
  optionsState.editMaterialName[0] = 0;
  VeskApiEnd();
  // The Set-Up window is the deliverable's to delete; it is gone by now.
  deleting(ePart::kOptionsWindow);
  // The track, text and object managers are only reported here. The track and object managers are
  // direct members and are destroyed after this body ends; the text manager is a reference to the
  // process's shared one.
  deleting(ePart::kTrackManager);
  deleting(ePart::kTextManager);
  // Swatches unlock their members as they go: the bins go before the
  // scenes that hold those members.
  deleting(ePart::kLightManager);
  lightManager.reset();
  deleting(ePart::kLightingStyleManager);
  lightingStyleManager.reset();
  deleting(ePart::kMaterialManager);
  materialManager.reset();
  deleting(ePart::kObjectStyleManager);
  objectStyleManager.reset();
  deleting(ePart::kObjectManager);
  deleting(ePart::kCameraManager);
  cameraManager.reset();
  deleting(ePart::kPreferences);
  prefs.ReleasePrefData();
  deleting(ePart::kSceneManager);
  sceneManager.reset();
  deleting(ePart::kStringTable);
  // The global table pointer is cleared before the table is freed, and only if it points at this
  // object's table; another application's table stays in place.
  if (stringTable && GetAppStringTable() == stringTable.get()) SetAppStringTable(nullptr);
  stringTable.reset();
  // Another application that was current becomes current again; if it was this one, none is.
  currentApp = previous == this ? nullptr : previous;
}

bool TorvaApp::Init(bool interactive) {
  // A new user's local folder is made from the master folders beside the
  // program before anything (the preferences among them) makes it empty.
  // Without it the bins simply start empty: nothing to stop for.
  (void)AFile::CheckLocalFolders(kProductName);

  making(ePart::kStringTable);
  // A repeated Init frees the previous table on the next line, so the global pointer must let go
  // of it first.
  if (stringTable && GetAppStringTable() == stringTable.get()) SetAppStringTable(nullptr);
  stringTable = std::make_unique<qrStringTable>();
  // Deliverable is virtual: called from the base constructor it would give the base's answer, so
  // the texts can only be chosen once the derived object exists.
  LoadTorvaStrings(stringTable.get(), Deliverable());
  if (currentApp == this) SetAppStringTable(stringTable.get());

  optionsState = OptionsWindowState();

  HalvorenStartUp();
  // The presence of the presets scene is the sign that the scene API started. Init carries on
  // without it and reports the result only at the end.
  const bool apiStarted = getPresetsScene() != nullptr;
  // The start-up's process table gives way to this object's own.
  if (currentApp == this) SetAppStringTable(stringTable.get());

  making(ePart::kSceneManager);
  // A scene manager adopted before Init is kept, as are the bins' managers made by the
  // constructor.
  if (!sceneManager) AdoptSceneManager(new TorvaSceneManager);
  making(ePart::kPreferences);
  prefs.LoadPrefData();
  making(ePart::kCameraManager);
  if (!cameraManager) cameraManager = std::make_unique<TorvaCameraManager>();
  // The object and track managers and the text manager live with the
  // object; the bins' managers were made with it too.
  making(ePart::kObjectManager);
  making(ePart::kObjectStyleManager);
  if (!objectStyleManager) objectStyleManager = std::make_unique<TorvaObjectStyleManager>();
  making(ePart::kMaterialManager);
  if (!materialManager) materialManager = std::make_unique<TorvaMaterialManager>();
  making(ePart::kLightManager);
  if (!lightManager) lightManager = std::make_unique<TorvaLightManager>();
  making(ePart::kLightingStyleManager);
  if (!lightingStyleManager) lightingStyleManager = std::make_unique<TorvaLightingStyleManager>();
  making(ePart::kTrackManager);
  making(ePart::kTextManager);

  // An interactive start does not switch quiet off, so an earlier SetQuiet(true) survives it.
  if (!interactive) SetQuiet(true);

  // Both flags are static: the check runs once per process and later Inits reuse its answer until
  // ForgetMovieCheck.
  if (!m_HaveICheckedForQuicktime) {
    m_HaveICheckedForQuicktime = true;
    m_IsQuicktimeAvailable = movieCheck();
  }
  return apiStarted;
}

int TorvaApp::DoMainWindow() {
  if (!gReserveMem) gReserveMem = std::malloc(kReserveBytes);
  // This throw lies outside the try block, so a failed reservation reaches the caller instead of
  // ending in an alert.
  if (!gReserveMem) throw Failure::allocation("reserve block");
  try {
    // On a normal return the block is freed here; on a failure ErrorExit does it.
    const int result = RunOptionsWindow();
    freeReserve();
    return result;
  } catch (const Failure& f) {
    char message[160];
    if (f.kind == eFailureKind::kOSError) {
      std::snprintf(message, sizeof message, "Fatal system error (%d) occurred during operation.",
                    static_cast<int>(f.number));
      ErrorExit(message, true);
      return -108;
    }
    if (f.kind == eFailureKind::kTorvaError) {
      std::snprintf(message, sizeof message, "Fatal Orbixandrel error (%d) occurred during operation.",
                    static_cast<int>(f.number));
      ErrorExit(message, true);
      return 100;
    }
    ErrorExit("Unable to complete the operation. (*6)", true);
    return 100;
  } catch (...) {
    ErrorExit("Unable to complete the operation. (*6)", true);
    return 100;
  }
}

void TorvaApp::ErrorExit(const char* message, bool offerSave) {
  // The reserve goes back to the heap first, so that the alert and the offer to save have some
  // memory to work with.
  if (gReserveMem) freeReserve();
  const TorvaApp* app = GetApp();
  // Without a current application or a scene manager there is no alert either, but the offer to
  // save below still runs.
  if (app && app->GetSceneManager() && !app->GetSceneManager()->IsQuiet()) qrShowAlert(message);
  if (offerSave) CheckSaveDirtyScene();
}

int TorvaApp::StartupDialog(void*) {
  TorvaSetupServices* services = GetTorvaSetupServices();
  if (!services) return -1;
  // The effect plug-in's dialog lacks the standalone application's "Open
  // a Scene" button and is that much shorter.
  constexpr int kWidth = 294, kHeight = 250, kOpenButtonHeight = 36;
  const bool standalone = Deliverable() == eDeliverable::kStandalone;
  // The effect plug-in's height comes to 250 - 36 = 214.
  std::unique_ptr<TorvaStartupDialogWindow> dialog(services->NewStartupDialog(
      kWidth, standalone ? kHeight : kHeight - kOpenButtonHeight, kProductName, Deliverable()));
  if (!dialog) throw Failure::allocation("first-action dialog");
  dialog->RunModal();
  const int answer = dialog->DoAnswer();
  dialog.reset();
  if (answer != 0) return -1;
  // An answer of 0 is not enough: the dialog must also have left a current scene.
  return sceneManager && sceneManager->GetScene() ? 0 : -1;
}

void TorvaApp::RememberOptionsWindowState() {
  if (currentViewer) {
    optionsState.mode = currentViewer->GetViewerMode();
    optionsState.tool = currentViewer->GetViewerTool();
    optionsState.objectAxisMode = currentViewer->GetObjectAxisMode();
  }
  if (!optionsWindow) return;
  optionsState.rightTab = optionsWindow->GetRightTab();
  TorvaMaterialStyle* swatch = optionsWindow->GetEditMaterial();
  MaterialX* material = swatch ? swatch->GetMaterial() : nullptr;
  if (material) {
    optionsState.editMaterial = true;
    // The name is copied, cut to 255 characters if longer, so no pointer to the material has to
    // stay valid between runs.
    std::snprintf(optionsState.editMaterialName, sizeof optionsState.editMaterialName, "%s", material->name());
    // Removing unused members after the run keeps it.
    material->used = true;
  } else {
    // The old name may remain in the buffer; the cleared flag alone makes rememberedMaterial
    // answer null.
    optionsState.editMaterial = false;
  }
}

namespace {

// Looks the material up by name in the scene that is current now. The result is null when the
// scene has no such entry or when the entry found is not a MaterialX, which the cast filters out.
MaterialX* rememberedMaterial(const TorvaApp& app, const TorvaApp::OptionsWindowState& state) {
  SceneX* scene = app.GetScene();
  if (!state.editMaterial || !state.editMaterialName[0] || !scene) return nullptr;
  return dynamic_cast<MaterialX*>(scene->material(state.editMaterialName));
}

}  // namespace

void TorvaApp::SetUpOptionsWindowState() {
  if (MaterialX* material = rememberedMaterial(*this, optionsState)) material->used = true;
}

void TorvaApp::ApplyOptionsWindowState() {
  if (currentViewer && optionsWindow) {
    currentViewer->SetViewerMode(optionsState.mode);
    currentViewer->SetViewerTool(optionsState.tool);
    currentViewer->SetObjectAxisMode(optionsState.objectAxisMode);
  }
  if (!optionsWindow) return;
  optionsWindow->UpdateSelectionCheckboxes();
  // In light mode (2) the remembered tab is not put back.
  if (optionsState.mode != 2) optionsWindow->SetRightTab(optionsState.rightTab, true);
  optionsWindow->ExtrudedObjectTabSelectionChanged();
  if (MaterialX* material = rememberedMaterial(*this, optionsState); material && materialManager) {
    TorvaMaterialStyle* swatch = materialManager->FindMaterial(material);
    // A material that has no swatch in the bin yet gets one, since the window edits swatches and
    // not bare materials.
    if (!swatch) swatch = materialManager->AddMaterial(material);
    if (swatch) optionsWindow->SetEditMaterial(swatch);
  }
}

// An empty name is enough to forget the material, because rememberedMaterial needs both the flag
// and a name.
void TorvaApp::ClearOptionsWindowState() { optionsState.editMaterialName[0] = 0; }

// Once a scene manager exists, the scene given to SetScene is ignored, even while the manager has
// none.
SceneX* TorvaApp::GetScene() const { return sceneManager ? sceneManager->GetScene() : scene; }

void TorvaApp::SetQuiet(bool q) {
  // The value is kept here as well, so that AdoptSceneManager can hand it to a manager that
  // arrives later.
  quiet = q;
  if (sceneManager) sceneManager->SetQuiet(q);
}

void TorvaApp::AdoptSceneManager(TorvaSceneManager* manager) {
  // Any scene manager held before is deleted here.
  sceneManager.reset(manager);
  if (sceneManager) sceneManager->SetQuiet(quiet);
  if (!cameraManager) cameraManager = std::make_unique<TorvaCameraManager>();
}

TorvaRenderer* TorvaApp::GetRenderer() const { return sceneManager ? sceneManager->GetRenderer() : renderer; }

bool TorvaApp::DoesSwatchExist(int kind, const char* name) const {
  if (!sceneManager) return false;
  switch (kind) {
    case eNameMaterial: return sceneManager->DoesMaterialSwatchExist(name);
    case eNameObjectStyle: return sceneManager->DoesObjectStyleSwatchExist(name);
    case eNameLight: return sceneManager->DoesLightingSwatchExist(name);
    case eNameLightingStyle: return sceneManager->DoesLightingStyleSwatchExist(name);
    default: return false;
  }
}

void TorvaApp::StopPlaying() const {
  if (stopPlaying) stopPlaying();
}

void TorvaApp::RenameSceneWindows(const char* oldName, const char* newName) const {
  // Null names reach the callback as empty strings.
  if (renameSceneWindows) renameSceneWindows(oldName ? oldName : "", newName ? newName : "");
}

void TorvaApp::RenameRenderWindow(qrWindow* window, const char* name) {
  if (!window || !name) return;
  window->SetWindowName(name);
  // The title bar belongs to the platform window and takes a Pascal string, so it is set
  // separately, and only if that window exists.
  if (WindowRef platformWindow = window->GetPlatformWindow()) {
    Str255 title;
    CopyCStringToPascal(name, title);
    SetWTitle(platformWindow, title);
  }
}

TorvaApp* GetApp() { return currentApp; }

void SetApp(TorvaApp* app) {
  currentApp = app;
  // An application that has not run Init has no table yet; Init publishes it later if the object
  // is current by then. Passing null leaves the installed table in place.
  if (app && app->GetStringTable()) SetAppStringTable(app->GetStringTable());
}

namespace {
TorvaSetupServices* setupServices = nullptr;
}

// Only the pointer is stored, so the services must outlive their use here.
void SetTorvaSetupServices(TorvaSetupServices* services) { setupServices = services; }
TorvaSetupServices* GetTorvaSetupServices() { return setupServices; }
