// TorvaApp: the application object, base of each deliverable's own. It
// owns the interface texts, the scene manager, the preferences and every
// manager, holds the Set-Up window while an editing run has one, keeps
// the Set-Up window's state between runs, and ends a failed editing run in
// one of three alerts. Shared code reaches the current one through GetApp.
#pragma once

#include <memory>

#include "app/AppStrings.h"

#include "app/objects/TorvaObjectManager.h"
#include "app/TorvaPrefs.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/TorvaTextManager.h"

class SceneX;
class TorvaCameraManager;
class TorvaLightManager;
class TorvaLightingStyleManager;
class TorvaMaterialManager;
class TorvaObjectStyleManager;
class TorvaOptionsWindow;
class TorvaRenderWindow;
class TorvaRenderer;
class TorvaSceneManager;
class qrFileSpec;
class qrStringTable;
class qrWindow;

class TorvaApp {
 public:
  using StopPlayingFn = void (*)();
  // The standalone application's window titles: with a new name the main
  // window takes it; with an old name every render window whose title
  // begins with it takes the new name in its place.
  using RenameSceneWindowsFn = void (*)(const char* oldName, const char* newName);
  // The style managers hear of a new object selection and of an object
  // style whose look changed (by name).
  using SelectionChangedFn = void (*)();
  using ObjStyleChangedFn = void (*)(const char* name);

  // The parts Init makes and the destructor deletes, in the order Init
  // makes them.
  enum class ePart {
    kStringTable,
    kSceneManager,
    kPreferences,
    kCameraManager,
    kObjectManager,
    kObjectStyleManager,
    kMaterialManager,
    kLightManager,
    kLightingStyleManager,
    kTrackManager,
    kTextManager,
    kOptionsWindow,
    kCount
  };
  enum class ePartEvent { kMaking, kDeleting };
  // Hears of every part as Init makes it (before) and as the destructor
  // deletes it; a hook that throws while a part is being made stops Init
  // there, as running out of memory does.
  using PartHook = void (*)(ePart part, ePartEvent event, void* context);
  static void SetPartHook(PartHook hook, void* context);

  // The set-up window's state kept between editing runs.
  struct OptionsWindowState {
    int mode = 1;  // manipulator mode: 0 objects, 1 camera, 2 light
    int tool = 0;  // 0 tumble ... 6 scale
    bool objectAxisMode = false;
    int rightTab = 2;  // 0 extruded object, 1 materials, 2 object styles, ...
    bool editMaterial = false;
    char editMaterialName[256] = {};
  };

  TorvaApp();
  virtual ~TorvaApp();
  TorvaApp(const TorvaApp&) = delete;
  TorvaApp& operator=(const TorvaApp&) = delete;

  // Makes the interface texts, starts the scene API (the process's shared
  // data, once) and makes the scene manager, the preferences and the
  // managers in a fixed order; without interactive the scene manager stays
  // quiet. False when the scene API could not start. A part that cannot be
  // made throws; what was made stays for the destructor.
  virtual bool Init(bool interactive = true);
  // Runs the editing run under the reserve block; a failure that escapes
  // it ends in one of three alerts: -108 for a system error, 100 otherwise.
  virtual int DoMainWindow();
  // The deliverable's editing run; this base has none and answers 0.
  virtual int RunOptionsWindow() { return 0; }
  // The last report of a failure: frees the reserve block, shows the
  // message unless quiet, then (offerSave) offers to save the scene.
  virtual void ErrorExit(const char* message, bool offerSave);
  // The standalone application asks whether to save; here false.
  virtual bool CheckSaveDirtyScene() { return false; }
  virtual void DoSaveCurrentScene() {}
  // Runs the first-action dialog; 0 when it left a scene, -1 otherwise.
  virtual int StartupDialog(void* platformWindow);
  // The set-up window's state: copied from the viewer and window after a
  // run; the remembered material marked used before one; put back into
  // the viewer and window before it shows; the material name forgotten.
  virtual void RememberOptionsWindowState();
  virtual void SetUpOptionsWindowState();
  virtual void ApplyOptionsWindowState();
  virtual void ClearOptionsWindowState();
  const OptionsWindowState& GetOptionsWindowState() const { return optionsState; }

  // Which deliverable's texts this object answers (the effect plug-in's
  // unless a deliverable's class says otherwise).
  virtual eDeliverable Deliverable() const { return eDeliverable::kEffect; }
  qrStringTable* GetStringTable() const { return stringTable.get(); }

  // Whether the first Init of the process found movies available.
  static bool IsMovieToolboxAvailable() { return m_IsQuicktimeAvailable; }
  // The movie toolbox's start (true when it answers no error); tests give
  // their own, and ForgetMovieCheck lets the next Init check again.
  using MovieCheck = bool (*)();
  static void SetMovieCheck(MovieCheck check);
  static void ForgetMovieCheck() { m_HaveICheckedForQuicktime = false; }

  // The scene every manager works on: the scene manager's current scene
  // once there is a scene manager, else the scene given here (not owned).
  SceneX* GetScene() const;
  void SetScene(SceneX* s) { scene = s; }
  // No alert or dialog is shown while set (a host render engine, the
  // importer); handed on to the scene manager.
  bool IsQuiet() const { return quiet; }
  void SetQuiet(bool q);
  TorvaSceneManager* GetSceneManager() const { return sceneManager.get(); }
  TorvaCameraManager* GetCameraManager() const { return cameraManager.get(); }
  // Takes a scene manager made elsewhere (tests); the application owns it.
  void AdoptSceneManager(TorvaSceneManager* manager);

  // Whether the swatch folder of a kind holds a swatch file of that name:
  // kind 1 materials, 2 object styles, 3 lights, 4 lighting styles; false
  // without a scene manager.
  bool DoesSwatchExist(int kind, const char* name) const;
  // Stops the animation editor's playback, when there is one.
  void StopPlaying() const;
  void RenameSceneWindows(const char* oldName, const char* newName) const;
  // The render windows a render leaves on screen: the standalone
  // application lists them in its Window menu, the plug-ins keep no list.
  // A window the user closed leaves the list (the caller deletes it).
  virtual void RemoveListWindow(qrWindow*) {}
  // Takes a render window into the list; false where there is no list
  // (the caller keeps the window).
  virtual bool AddRenderWindow(TorvaRenderWindow*) { return false; }
  virtual int RenderWindowCount() const { return 0; }
  // A render window takes the name as its title (and, where listed, as
  // its menu item).
  virtual void RenameRenderWindow(qrWindow* window, const char* name);
  // A menu result (menu in the high 16 bits, item in the low) chosen while
  // one of the application's windows is in front; 0 does nothing.
  virtual void DoMenuResult(long) {}
  // The file the current scene is saved under, where the deliverable keeps
  // one (the standalone application); null elsewhere.
  virtual qrFileSpec* CurrentSceneFile() { return nullptr; }

  TorvaPrefs prefs;
  TorvaTrackManager trackManager;
  TorvaObjectManager objectManager;
  // The process has one text manager (the fonts are the installed ones).
  TorvaTextManager& textManager = TorvaTextManager::shared();
  // The keepers of the four swatch bins (made with the application).
  std::unique_ptr<TorvaMaterialManager> materialManager;
  std::unique_ptr<TorvaObjectStyleManager> objectStyleManager;
  std::unique_ptr<TorvaLightManager> lightManager;
  std::unique_ptr<TorvaLightingStyleManager> lightingStyleManager;
  // The Set-Up window while it is open; not owned here (a deliverable's
  // class makes and deletes it).
  TorvaOptionsWindow* optionsWindow = nullptr;
  // The window whose scene viewer is the current viewer (null when none):
  // its state is remembered after a run and applied before one.
  TorvaOptionsWindow* currentViewer = nullptr;
  StopPlayingFn stopPlaying = nullptr;
  RenameSceneWindowsFn renameSceneWindows = nullptr;
  SelectionChangedFn materialSelectionChanged = nullptr;
  ObjStyleChangedFn objStyleChanged = nullptr;
  // The render driver of the picks (render size and pixel aspect): the
  // scene manager's once there is one, else this one (not owned).
  TorvaRenderer* renderer = nullptr;
  TorvaRenderer* GetRenderer() const;

 protected:
  OptionsWindowState optionsState;

 private:
  void making(ePart part);
  void deleting(ePart part);

  static inline bool m_HaveICheckedForQuicktime = false;
  static inline bool m_IsQuicktimeAvailable = false;

  std::unique_ptr<qrStringTable> stringTable;
  unsigned partsMade = 0;
  std::unique_ptr<TorvaSceneManager> sceneManager;
  std::unique_ptr<TorvaCameraManager> cameraManager;
  SceneX* scene = nullptr;
  bool quiet = false;
};

// The current application object (null when none); SetApp makes one current
// and puts its interface texts behind GetAppStringPtr.
TorvaApp* GetApp();
void SetApp(TorvaApp* app);

// The reserve block DoMainWindow holds while an editing run goes (null
// when none is held), freed first when a failure is reported.
extern void* gReserveMem;
