// TorvaSetupWindow: the Set-Up window as the editing run drives it, before
// its tabs exist: the viewer (its toolbars above the preview window, both
// driving the scene viewer controller), OK and Cancel (each posts the quit
// and the window records which), the copy of the scene that Cancel loads
// back, and a log of the calls that the tabs would carry out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "ui/panels/TorvaWindow.h"

class TorvaAnimWindow;
class TorvaProfToolbar;
class TorvaSceneViewer;
class TorvaSceneViewerLink;
class TorvaToolbar;
class TorvaViewerWindow;
class qrButton;

class TorvaSetupWindow : public TorvaWindow, public TorvaOptionsWindow {
 public:
  enum eControl : long { kOKID = 1, kCancelID = 2 };
  // The object tab's command that opens the preferences dialog.
  static constexpr long kUserPrefsCommand = 11001;

  TorvaSetupWindow(const Frame& frame, const char* title);
  ~TorvaSetupWindow() override;

  bool OnPaint(qrEvent& event) override;
  bool OnCommand(qrEvent& event) override;
  bool OnResize(qrEvent& event) override;
  // The menu bar while the window is in front goes to the application.
  void OnMenuSelect(long result) override;

  // The calls the tabs would carry out, in order.
  const std::vector<std::string>& Calls() const { return calls; }
  void ClearCalls() { calls.clear(); }
  // The viewer area's rectangle in the window: the toolbar strip on top,
  // the preview window below it.
  qrRect ViewerArea() const;
  // The toolbar strip's height (the help texts show above the buttons).
  static constexpr long kToolbarHeight = 34;
  qrButton* OKButton() const { return ok.get(); }
  qrButton* CancelButton() const { return cancel.get(); }
  bool HasRevertCopy() const { return revert != nullptr; }
  // The run's animation window (made when the window is shown for a run).
  TorvaAnimWindow* AnimWindow() const { return animWindow.get(); }

  // The viewer: its controller keeps the mode, tool and axis mode and
  // owns the manipulators.
  TorvaSceneViewer* SceneViewer() const { return sceneViewer.get(); }
  TorvaViewerWindow* ViewerWindow() const { return viewerWindow.get(); }
  TorvaToolbar* Toolbar() const { return toolbar.get(); }
  TorvaProfToolbar* ProfileToolbar() const { return profToolbar.get(); }
  int GetViewerMode() const override;
  void SetViewerMode(int mode) override;
  int GetViewerTool() const override;
  void SetViewerTool(int tool) override;
  bool GetObjectAxisMode() const override;
  void SetObjectAxisMode(bool on) override;
  Camera* GetViewerCamera() const override;
  void ResetViewer() override;
  void RefreshViewer() override;
  void SetViewerState(int state, bool redraw) override;
  void ViewerSceneInit() override;
  void TakeFocus() override;

  // The toolbar's mode buttons: the real window shows the mode's left tab
  // and, with swapTabs, swaps the right-hand tabs; logged here.
  void ActivateObjectControls(bool activate, bool swapTabs) override;
  void ActivateLightControls(bool activate, bool swapTabs) override;
  void ActivateCameraControls(bool activate, bool swapTabs) override;

  Frame GetFrame() const override;
  void SetFrame(const Frame& frame) override;

  // The tabs.
  void RefreshTab(eTab tab, bool clearEdited) override;
  void InitTabs() override;
  void LightTabSceneInit() override;
  void UpdateViewMenu() override;
  void ReloadObjectList() override;
  void ObjectTabSelectionChanged() override;
  void ExtrudedObjectTabSelectionChanged() override;
  void SetupObjStyleControls(bool rebuild) override;
  void SetupLightStyleControls(bool rebuild) override;
  void SetupLightingStyleControls(bool rebuild) override;
  TorvaMaterialStyle* GetEditMaterial() const override { return editMaterial; }
  void SetEditMaterial(TorvaMaterialStyle* swatch) override;
  int GetRightTab() const override { return rightTab; }
  void SetRightTab(int tab, bool redraw) override;
  void UpdateSelectionCheckboxes() override;
  // The palette's commands go on to the panels.
  void SwapMaterials() override;
  void ClearSelectedDocks() override;
  void SendObjectTabCommand(long command, long value) override;

  // The editing run.
  void SetUpForRunning() override;
  bool SaveRevertScene(bool) override;
  void ExitOptionsWindow() override;
  void ShowForRun() override;
  void HideAfterRun() override;
  long RunEventLoop() override;
  bool WasOK() const override { return wasOK; }
  void ClearTextures() override;
  void DoUndo() override;
  void DoRedo() override;
  // Brings the window, the tracks and the preview into line with the scene
  // after an undo or redo of a step of that member kind (as VeskUndo and
  // VeskRedo answer it): an undone step puts members back as new copies,
  // which the animation window's lanes must be built on again.
  void ResetAfterUndo(int kind);
  void BringToFront(int which) override;

 private:
  void log(std::string call) { calls.push_back(std::move(call)); }
  void freeRevert();
  // Places the viewer's pane, toolbars and preview in the viewer area and
  // hands the preview's frame to the controller.
  void layoutViewer();
  // The controller's redraw and toolbar hooks.
  void hookViewer();
  // The view shown: its toolbar shows, the other one hides.
  void showViewToolbar(int view);
  // Takes a step back or replays one, or beeps when there is none.
  void undoStep(bool redo);
  // What an undo or redo step of objects and tracks needs: the tracks and
  // their lanes built again, text blocks laid out, the object list reloaded.
  void rebuildObjects();
  // The animation window shows the track manager's current frame.
  void showFrame();
  void focusAnimWindow();

  // The viewer: the controller, the link the windows reach it through, and
  // the pane that holds the toolbars and the preview (the toolbar's
  // parent's parent is this window, as the mode buttons expect).
  std::unique_ptr<TorvaSceneViewer> sceneViewer;
  std::unique_ptr<TorvaSceneViewerLink> viewerLink;
  std::unique_ptr<qrWindow> viewerPane;
  std::unique_ptr<TorvaToolbar> toolbar;
  std::unique_ptr<TorvaProfToolbar> profToolbar;
  std::unique_ptr<TorvaViewerWindow> viewerWindow;
  // The run's animation window, hidden until the Window menu shows it.
  std::unique_ptr<TorvaAnimWindow> animWindow;
  std::unique_ptr<qrButton> ok;
  std::unique_ptr<qrButton> cancel;
  std::vector<std::string> calls;
  char** revert = nullptr;
  TorvaMaterialStyle* editMaterial = nullptr;
  int rightTab = 2;
  bool wasOK = false;
};
