#include "standalone/TorvaAppQam.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/TorvaSetupServices.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "core/UserAlerts.h"
#include "core/WaitCursor.h"
#include "materials/ImageMedia.h"
#include "platform/files/TypeCreator.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Windows.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaAboutDialog.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrEvent.h"

namespace {

TorvaAppQam* gTheApp = nullptr;

constexpr long kMainTitleText = 2;
constexpr OSType kProjectType = FourCC("QRKM");
constexpr OSType kPlastiquorProjectType = FourCC("QRPL");

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A project by its name (".qra" or ".qrp" in any case, after at least one
// more character) or by its file type.
bool isProjectFile(const FSSpec& spec) {
  std::string lower(spec.name);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() > 3 && (endsWith(lower, ".qra") || endsWith(lower, ".qrp"))) return true;
  OSType type = 0, creator = 0;
  if (!FSGetTypeCreator(FSSpecPath(spec), &type, &creator)) return false;
  return type == kProjectType || type == kPlastiquorProjectType;
}

// Each window shown or brought forward is activated before the next one
// is: activations left waiting for two windows would each bring their own
// window forward again, without end.
void settleActivation() {
  EventRecord event;
  while (GetNextEvent(activMask, &event)) qrEvent::HandleEvent(&event, true, false, nullptr, nullptr);
}

}  // namespace

TorvaAppQam::TorvaAppQam() {
  m_RenderWindows.step = 10;
  renameSceneWindows = [](const char* oldName, const char* newName) {
    if (TorvaAppQam* app = TorvaAppQam::GetApp()) app->RenameSceneWindows(oldName, newName);
  };
  stopPlaying = [] {
    if (TorvaAppQam* app = TorvaAppQam::GetApp())
      if (TorvaAnimWindow* anim = app->AnimWindow()) anim->StopPlaying();
  };
  SetApp(this);
}

TorvaAppQam::~TorvaAppQam() {
  DisposeWindows();
  if (gTheApp == this) gTheApp = nullptr;
}

void TorvaAppQam::DisposeWindows() {
  for (int i = 0; i < m_RenderWindows.count; ++i) delete m_RenderWindows[i];
  m_RenderWindows.del(0, m_RenderWindows.count, true);
  optionsWindow = nullptr;
  currentViewer = nullptr;
  m_MainWindow.reset();
}

TorvaAppQam* TorvaAppQam::GetApp() { return gTheApp; }

void TorvaAppQam::SetApp(TorvaAppQam* app) {
  gTheApp = app;
  ::SetApp(app);
}

TorvaSetupWindow* TorvaAppQam::SetupWindow() const { return dynamic_cast<TorvaSetupWindow*>(optionsWindow); }

TorvaAnimWindow* TorvaAppQam::AnimWindow() const {
  TorvaSetupWindow* setup = SetupWindow();
  return setup ? setup->AnimWindow() : nullptr;
}

qrWindow* TorvaAppQam::MainWindow() const { return dynamic_cast<qrWindow*>(optionsWindow); }

void TorvaAppQam::stopPlayback() const { TorvaApp::StopPlaying(); }

bool TorvaAppQam::Init(bool interactive) {
  TorvaSceneManager::SetStandaloneApplication(true);
  const bool answer = TorvaApp::Init(interactive);
  ImageMedia::m_AllowMovies = true;

  const uint32_t start = TickCount();
  std::unique_ptr<TorvaAboutDialog> splash;
  {
    qrRect frame(0, 0, kSplashWidth, kSplashHeight);
    splash = std::make_unique<TorvaAboutDialog>(frame, "", true);
  }
  // Events settle while the splash shows; high-level events wait for the
  // main program, which takes the first of them itself.
  int idleTurns = 0;
  for (;;) {
    EventRecord event;
    // One tick at most per turn: the splash's time passes on any screen.
    if (WaitNextEvent(everyEvent & ~highLevelEventMask, &event, 1, nullptr)) {
      qrEvent::HandleEvent(&event, true, false, nullptr, nullptr);
      continue;
    }
    ++idleTurns;
    if (idleTurns >= kSplashIdleTurns && TickCount() - start > kSplashTicks) break;
  }

  {
    WaitCursor busy(true);
    TorvaSetupServices* services = GetTorvaSetupServices();
    const char* title = GetAppStringPtr(kMainTitleText);
    const TorvaOptionsWindow::Frame frame{kMainLeft, kMainTop, kMainWidth, kMainHeight};
    m_MainWindow.reset(services ? services->NewOptionsWindow(frame, title ? title : "") : nullptr);
    if (!m_MainWindow) throw Failure::allocation("main window");
    optionsWindow = m_MainWindow.get();
    currentViewer = optionsWindow;
    splash->HideWindow();
    splash.reset();
  }
  return answer;
}

int TorvaAppQam::RunOptionsWindow() {
  TorvaSceneManager* manager = GetSceneManager();
  if (!manager || !manager->GetScene()) {
    const int answer = StartupDialog(nullptr);
    if (answer != 0) return answer;
  }
  TorvaOptionsWindow* window = optionsWindow;
  if (!window) return 0;
  window->SetUpForRunning();
  // Makes the animation window, shows the main window and focuses it.
  window->ShowForRun();
  settleActivation();
  if (TorvaAnimWindow* anim = AnimWindow()) {
    anim->ShowWindow();
    settleActivation();
  }
  if (qrWindow* main = MainWindow()) {
    main->ShowWindow();
    if (WindowRef platformWindow = main->GetPlatformWindow()) SelectWindow(platformWindow);
    settleActivation();
    main->Activate(true);
    main->SetFocusWindow(main);
  }
  MarkFrontWindow();
  qrEvent::DoEventLoop();
  if (manager) manager->SavePrefsScene();
  window->HideAfterRun();
  return 0;
}

int TorvaAppQam::SaveCurrentScene() {
  TorvaSceneManager* manager = GetSceneManager();
  return manager ? manager->SaveScene(m_SceneFile, false) : -1;
}

bool TorvaAppQam::CheckSaveDirtyScene() {
  TorvaSceneManager* manager = GetSceneManager();
  SceneX* current = manager ? manager->GetScene() : nullptr;
  if (!current) return true;
  int undoSteps = 0, redoSteps = 0;
  VeskUndoState(current, &undoSteps, &redoSteps);
  // Saving and loading clear the undo history: a scene without steps is
  // as it was read or written.
  if (undoSteps == 0 && redoSteps == 0) return true;
  UserAlertMessage message;
  message.text = "Would you like to save the current scene?";
  message.style = eUserAlertStyle::kStop;
  message.button1 = "Yes";
  message.button2 = "No";
  message.button3 = "Cancel";
  // Nobody there to ask: the scene is left as it is and the caller goes on.
  message.defaultAnswer = eUserAnswer::kButton2;
  switch (UserAlerts::show(message)) {
    case eUserAnswer::kButton3: return false;
    case eUserAnswer::kButton2: return true;
    // A scene that was not saved (the file dialog cancelled, the file not
    // written) is kept: going on would throw the changes away.
    case eUserAnswer::kButton1: return SaveCurrentScene() == 0;
  }
  return true;
}

bool TorvaAppQam::DoQuit(bool ask) {
  stopPlayback();
  if (ask && !CheckSaveDirtyScene()) return false;
  qrEvent::PostQuitMessage();
  return true;
}

bool TorvaAppQam::DoLoadFileRequest(FSSpec* spec) {
  if (!spec) return false;
  if (!isProjectFile(*spec)) {
    char text[AFileSpec::kNameSize + 128];
    std::snprintf(text, sizeof text,
                  "Unable to open: %s\r\rTry opening the file inside of the application or importing the file.",
                  spec->name);
    UserAlerts::show(text);
    return false;
  }
  if (!CheckSaveDirtyScene()) return false;
  TorvaSceneManager* manager = GetSceneManager();
  if (!manager) return false;
  AFileSpec location(spec);
  const int status = manager->NewScene(&location, true, true, false);
  m_SceneFile = status == 0 ? qrFileSpec(spec) : qrFileSpec();
  return true;
}
