// TorvaAppQam: the standalone application's object, one for the whole
// run. Its main window is the Set-Up window, made once at start-up and
// run until the quit flag rises; it opens project files handed to it as
// open-document events, asks to save a changed scene before the scene
// goes, keeps the render windows a render leaves on screen in its Window
// menu and answers the menu bar.
#pragma once

#include <memory>

#include "app/TorvaApp.h"
#include "core/qrArrayClass.h"
#include "platform/events/AppleEvents.h"
#include "platform/files/FSSpec.h"
#include "platform/toolbox/Menu.h"
#include "ui/toolkit/qrFileSpec.h"

class TorvaAnimWindow;
class TorvaRenderWindow;
class TorvaSetupWindow;
class qrWindow;

class TorvaAppQam : public TorvaApp {
 public:
  // The menus: the bar MBAR 128 holds 1000 to 1004; 200 is the recent
  // scenes' submenu of File item 4.
  static constexpr short kMenuBarID = 128;
  static constexpr short kAppleMenu = 1000;
  static constexpr short kFileMenu = 1001;
  static constexpr short kEditMenu = 1002;
  static constexpr short kObjectMenu = 1003;
  static constexpr short kWindowMenu = 1004;
  static constexpr short kRecentMenu = 200;
  static constexpr int kRecentItem = 4;
  // The Window menu: the main window, the animation window, a divider,
  // then one item per listed render window.
  static constexpr int kMainWindowItem = 1;
  static constexpr int kAnimWindowItem = 2;
  static constexpr int kFirstRenderItem = 4;
  // The main window's and the splash's frames.
  static constexpr long kMainLeft = 10, kMainTop = 50, kMainWidth = 950, kMainHeight = 557;
  static constexpr long kSplashWidth = 600, kSplashHeight = 300;
  // The splash stays up past this many ticks and three idle turns.
  static constexpr unsigned kSplashTicks = 120;
  static constexpr int kSplashIdleTurns = 3;

  TorvaAppQam();
  ~TorvaAppQam() override;

  static TorvaAppQam* GetApp();
  static void SetApp(TorvaAppQam* app);

  eDeliverable Deliverable() const override { return eDeliverable::kStandalone; }
  // The shared start-up, then the splash while events settle, then the
  // main window. Answers what the shared start-up answered.
  bool Init(bool interactive = true) override;
  // Runs the main window until the quit flag rises, after the first-action
  // dialog when there is no scene yet (whose non-zero answer it answers).
  int RunOptionsWindow() override;
  // False when the user cancelled at the save prompt, or asked to save and
  // the scene was not saved.
  bool CheckSaveDirtyScene() override;
  void DoSaveCurrentScene() override { SaveCurrentScene(); }
  // Saves under the scene's file (asking for one when it has none); the
  // scene manager's status, 0 on success.
  int SaveCurrentScene();
  // Stops playback; asks to save when `ask`; raises the quit flag. False
  // when the user cancelled.
  bool DoQuit(bool ask);
  // Opens a project file as the scene: refused (with an alert, false) when
  // neither its name nor its file type says it is a project; false when
  // the user cancelled at the save prompt; true when it was taken, loaded
  // or not.
  bool DoLoadFileRequest(FSSpec* spec);
  const qrFileSpec& SceneFile() const { return m_SceneFile; }
  qrFileSpec* CurrentSceneFile() override { return &m_SceneFile; }
  // Deletes the listed render windows in list order, then the main window
  // (the destructor's first step; a caller whose screen goes first calls
  // it before).
  void DisposeWindows();

  // The four required Apple events.
  static OSErr MyHandleOpenApp(const AppleEvent* event, AppleEvent* reply, void* refcon);
  static OSErr MyHandleOpenDocs(const AppleEvent* event, AppleEvent* reply, void* refcon);
  static OSErr MyHandlePrintDocs(const AppleEvent* event, AppleEvent* reply, void* refcon);
  static OSErr MyHandleQuitApp(const AppleEvent* event, AppleEvent* reply, void* refcon);
  // Installs the four handlers in order; false at the first that fails.
  static bool InstallAppleEventHandlers();

  // The render-window list and the Window menu.
  bool AddRenderWindow(TorvaRenderWindow* window) override;
  void RemoveListWindow(qrWindow* window) override;
  void RenameRenderWindow(qrWindow* window, const char* name) override;
  void DoWindowRename(qrWindow* window, int item, const char* name);
  void RenameSceneWindows(const char* oldName, const char* newName);
  void QamWindowMenu(int item);
  int RenderWindowCount() const override { return m_RenderWindows.count; }
  TorvaRenderWindow* RenderWindowAt(int i) const;
  // Marks the front window's Window-menu item alone.
  void MarkFrontWindow();

  // The menu bar: installed once, brought up to date before each
  // tracking, released at the end.
  static bool QamSetupMenuBar();
  static void QamReleaseMenus();
  static void AdjustMenusForContext();
  void DoMenuResult(long result) override;
  void QamFileMenu(int item);
  void RecentFileMenu(int item);
  void QamEditMenu(int item);
  void QamObjectMenu(int item);
  void QamAppleMenu(int item);
  void QamAboutDialog();

  TorvaSetupWindow* SetupWindow() const;
  TorvaAnimWindow* AnimWindow() const;
  qrWindow* MainWindow() const;

 private:
  void stopPlayback() const;
  void rebuildRecentMenu();
  TorvaRenderWindow* frontRenderWindow(int* index) const;
  int listIndexOf(const qrWindow* window) const;

  qrFileSpec m_SceneFile;
  qrArrayClass<TorvaRenderWindow*> m_RenderWindows;
  std::unique_ptr<TorvaOptionsWindow> m_MainWindow;
};

// The menus of the bar (null until installed) and the recent scenes'
// submenu (rebuilt before every tracking).
extern MenuRef gHAppleMenu, gHFileMenu, gHEditMenu, gHObjectMenu, gHWindowMenu, gHRecentMenu;
