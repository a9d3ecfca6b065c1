// TorvaAppAE: the effect plug-in's application object, one per effect
// instance, made current by the front end before every host call. Beyond
// the base it keeps two holding scenes for the camera and the lights (one
// filled before each editing run, one carrying the last run ended with OK
// into the next), the host's "Use Comp Camera" and "Use Comp Lights"
// check boxes, makes and deletes the Set-Up window of an editing run, runs
// it, reverting the scene on Cancel, and answers the plug-in's menu bar.
#pragma once

#include <memory>

#include "app/TorvaApp.h"

class SceneX;

class TorvaAppAE : public TorvaApp {
 public:
  // The plug-in's menus while the Set-Up window is open.
  static constexpr short kAppleMenu = 1000;
  static constexpr short kEditMenu = 1002;
  static constexpr int kEditLabelItem = 12;
  static constexpr short kObjectMenu = 1003;
  static constexpr short kFileMenu = 1005;
  static constexpr short kWindowMenu = 1006;
  static constexpr short kHelpMenu = static_cast<short>(49046 - 65536);

  // The Set-Up window's frame when none is remembered (or Control is held).
  static constexpr long kDefaultLeft = 10, kDefaultTop = 50, kDefaultWidth = 950, kDefaultHeight = 557;

  // Makes the new object the current one.
  TorvaAppAE();
  ~TorvaAppAE() override;

  // The current object of the process (null before any).
  static TorvaAppAE* GetApp();
  static void SetApp(TorvaAppAE* app);

  bool Init(bool interactive = true) override;
  // The editing run; answers 0. Makes the Set-Up window itself when there
  // is none, and deletes it again at the end.
  int RunOptionsWindow() override;
  virtual bool InitOptionsWindow();
  virtual bool DeleteOptionsWindow();

  // The menus' commands by 1-based item number.
  void QamFileMenu(int item);
  void QamEditMenu(int item);
  void QamObjectMenu(int item);
  void QamWindowMenu(int item);
  void QamAppleMenu(int item);
  void QamAboutDialog();
  // A menu choice of the Set-Up or animation window, by menu identifier.
  void DoMenuCommand(long menuID, int item);
  void DoMenuResult(long result) override;
  // A menu result (menu identifier in the high 16 bits, item in the low)
  // handed to the current application object; 0 does nothing.
  static void HandleMenuResult(long result);
  // Brings the menus up to date just before the menu bar is tracked.
  static void AdjustMenusForContext();

  SceneX* GetPreRunScene() const { return preRunScene.get(); }
  SceneX* GetSetupScene() const { return setupScene.get(); }
  // Whether the last editing run could keep a copy of the scene to revert
  // to on Cancel.
  bool CouldRevert() const { return couldRevert; }

  bool useCompCamera = false;
  bool useCompLights = false;

 private:
  void installMenuBar();
  void removeMenuBar();
  void revertCopyMissing();

  std::unique_ptr<SceneX> preRunScene;
  std::unique_ptr<SceneX> setupScene;
  std::unique_ptr<TorvaOptionsWindow> ownedWindow;
  bool couldRevert = true;
};
