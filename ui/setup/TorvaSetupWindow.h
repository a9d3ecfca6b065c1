// TorvaSetupWindow: the Set-Up window. Three panes divide it: the preview
// pane (the scene preview with its bevel frame and the viewer's check
// boxes), the bottom pane under it (the viewer's toolbars, the left tabs
// and the buttons) and the right pane (two tab strips over the right tabs,
// a swatch menu and the resize grip). The viewer's toolbars drive the scene
// viewer controller; OK and Cancel each post the quit and the window
// records which; Cancel loads back the copy of the scene taken on entry.
// The tabs are empty holders whose places the tabs' controls take; what
// the tabs would carry out is logged.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "ui/panels/TorvaWindow.h"
#include "ui/setup/TorvaRenderWindowKeeper.h"

class ObjectXStyle;
class TorvaAnimWindow;
class TorvaCameraTab;
class TorvaMaterialTabL;
class TorvaLightTab;
class TorvaLightingStylesTabR;
class TorvaLightingTabR;
class TorvaMaterialsTabR;
class TorvaObjectStylesTabR;
class TorvaPane;
class TorvaParentPictureButton;
class TorvaProfToolbar;
class TorvaSceneViewer;
class TorvaSceneViewerLink;
class TorvaTabBase;
class TorvaToolbar;
class TorvaViewerWindow;
class qrButton;
class qrCheckbox;
class qrFill;
class qrMenu;
class qrScrollbar;
class qrTabs;

class TorvaSetupWindow : public TorvaWindow, public TorvaOptionsWindow {
 public:
  // The command identifiers of the window's own controls.
  enum eControl : long {
    kGripID = 10022,
    kLightStripID = 10301,
    kScenePreviewID = 10302,
    kMaterialSetUpID = 10303,
    kPaletteID = 10304,
    kOfflineCameraID = 10305,
    // The swatch menus, in the order of eSwatchMenu.
    kFirstSwatchMenuID = 10306,
    kObjectStripID = 10407,
    kUndoID = 11101,
    kRedoID = 11102,
    kHelpID = 11103,
    kCancelID = 11104,
    kRenderID = 11105,
    kOKID = 11106,
    // The object tabs' report that the selection changed between extruded
    // objects (0) and primitives (3).
    kObjectKindID = 10406,
  };
  // The right tabs: 0 to 3 form the object group, 4 and 5 the light group.
  enum eRightTab : int {
    kExtrudedObjectTab = 0,
    kMaterialsTab = 1,
    kObjectStylesTab = 2,
    kPrimitiveObjectTab = 3,
    kLightingTab = 4,
    kLightingStylesTab = 5,
    kRightTabCount = 6,
  };
  enum eSwatchMenu : int { kLightMenu, kLightingStyleMenu, kObjectStyleMenu, kMaterialMenu, kSwatchMenuCount };
  // The object tab's command that opens the preferences dialog.
  static constexpr long kUserPrefsCommand = 11001;
  // The object tab's commands the keys reach: Delete and the selection
  // menu (its "All Selected" item).
  static constexpr long kDeleteCommand = 11008, kSelectionMenuCommand = 11017, kSelectAllItem = 1002;
  // The offline-camera command's code that leaves the preview alone.
  static constexpr long kOfflineNoRedraw = 111;
  // The placeholder picture the preview shows while the camera is offline.
  static constexpr long kOfflinePicture = 20463;
  // The swatch menus' item commands.
  enum eSwatchItem : long {
    kToggleNamesItem = 10310,
    kSaveStyleItem = 10311,
    kApplyItem = 10312,
    kUnlinkStyleItem = 10313,
    kRemoveStyleItem = 10314,
    kDuplicateItem = 10315,
    kSelectUnusedItem = 10316,
    kDeleteItem = 10317,
    kClearBinItem = 10322,
  };
  // The object style menu's names-and-notes item (dividers counted).
  static constexpr long kNamesItemIndex = 9;
  // A space press shorter than this many ticks toggles playback.
  static constexpr unsigned long kSpaceTapTicks = 15;
  // The grip keeps the window at least this large.
  static constexpr long kMinWidth = 750, kMinHeight = 557;
  // The right column's width, and the divider's left of it.
  static constexpr long kRightPaneWidth = 316, kRightColumn = 322;
  // The bottom pane's height; the left tabs' and the toolbar's width.
  static constexpr long kBottomPaneHeight = 210, kLeftTabsWidth = 304;

  TorvaSetupWindow(const Frame& frame, const char* title);
  ~TorvaSetupWindow() override;

  bool OnPaint(qrEvent& event) override;
  bool OnCommand(qrEvent& event) override;
  bool OnResize(qrEvent& event) override;
  // The close box counts as OK; the window stays (its owner deletes it).
  bool OnDestroy(qrEvent& event) override;
  bool AnimWindowKeyDown(qrEvent& event) override { return OnKeyDown(event); }
  bool AnimWindowDestroyed(qrEvent& event) override { return OnDestroy(event); }
  // A press on the resize grip resizes the window.
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  // The menu bar while the window is in front goes to the application.
  void OnMenuSelect(long result) override;
  void GetMinSize(qrPoint& p) override;

  // Lays the window out for a size (0 or less: the current size).
  void SetupInterface(int width, int height);
  // Shows a left tab in the left tabs' place; while the material palette
  // holds the place only a forced activation takes it back.
  void DoLeftTabActivate(qrWindow* tab, bool force);
  // "Palette" on shows the material palette in the left tab's place.
  void HandlePaletteCheck(bool on);

  // Commands and keys (TorvaSetupWindowCommands.cpp).
  bool OnKeyDown(qrEvent& event) override;
  bool OnKeyUp(qrEvent& event) override;
  // The OK button reads "Test" while Command is held (and until Shift is
  // let go too).
  void OnIdle() override;
  // Fills a swatch menu by its identifier; other menus are left alone.
  void LoadSwatchMenu(qrMenu* menu);
  // The viewer's radio pair: the material set-up view (when the selection
  // has an extrusion style) with the palette, or the scene view.
  void HandleViewerRadioButton(bool materialSetUp);
  void ShowHelpDialog();
  // Renders the current frame (what 1, into a render window or a picture
  // file) or a test frame into the preview (what 0); without frameOnly the
  // frame range, into a movie or numbered pictures
  // (TorvaSetupWindowRender.cpp). The request is noted in Calls().
  virtual void DoRenderScene(int what, bool frameOnly);
  // The render windows the renders left open.
  const TorvaRenderWindowKeeper& RenderWindows() const { return renderWindows; }
  bool IsRendering() const { return rendering; }
  bool IsHelpOpen() const { return helpOpen; }
  bool IsTestLabelShown() const { return testLabel; }
  qrWindow* GetCancelRenderButton() const override;

  // The offline camera: the box, the scene manager's flag and the
  // window's offline-camera command (sent when the state changes, or
  // always with force; redraw chooses whether the command redraws the
  // preview). disableBox leaves the box disabled when going online.
  void SetCameraOffline(bool offline, bool disableBox, bool force, bool redraw);
  void SetCameraOffline(bool offline) override { SetCameraOffline(offline, false, false, true); }
  // The offline label's texture, made on first use in the current OpenGL
  // context; its size (-1 when the picture holds no pixels).
  unsigned int GetOfflineTex();
  int GetOfflineTexWidth() const { return offlineTexWidth; }
  int GetOfflineTexHeight() const { return offlineTexHeight; }
  // The animation window's playback.
  bool IsAnimPlaying(bool& workArea) const override;
  void StopAnim() override;
  void SendAnimCommand(int command) override;
  bool IsMaterialSetUpEnabled() const override;
  void SetMaterialSetUpEnabled(bool on) override;
  ObjectXStyle* GetProfileEditorStyle() const override;
  void SetProfileEditorStyle(ObjectXStyle* style) override;

  // The calls the tabs would carry out, in order.
  const std::vector<std::string>& Calls() const { return calls; }
  void ClearCalls() { calls.clear(); }
  qrButton* OKButton() const { return ok.get(); }
  qrButton* CancelButton() const { return cancel.get(); }
  qrButton* UndoButton() const { return undoButton.get(); }
  qrButton* RedoButton() const { return redoButton.get(); }
  qrButton* HelpButton() const { return helpButton.get(); }
  qrButton* RenderButton() const { return renderButton.get(); }
  TorvaPane* PreviewPane() const { return previewPane.get(); }
  TorvaPane* BottomPane() const { return bottomPane.get(); }
  TorvaPane* RightPane() const { return rightPane.get(); }
  TorvaParentPictureButton* ResizeGrip() const { return grip.get(); }
  qrFill* DividerFill(int i) const { return divider.at(i).get(); }
  qrFill* FrameFill(int i) const { return frameFills.at(i).get(); }
  qrCheckbox* ScenePreviewBox() const { return scenePreviewBox.get(); }
  qrCheckbox* MaterialSetUpBox() const { return materialSetUpBox.get(); }
  qrCheckbox* PaletteBox() const { return paletteBox.get(); }
  qrCheckbox* OfflineCameraBox() const { return offlineCameraBox.get(); }
  TorvaTabBase* CameraTab() const { return cameraTab.get(); }
  TorvaTabBase* ObjectTab() const { return objectTab.get(); }
  TorvaTabBase* LightTab() const { return lightTab.get(); }
  TorvaTabBase* MaterialPalette() const { return materialPalette.get(); }
  TorvaTabBase* CurrentLeftTab() const { return leftTab; }
  bool IsPaletteShowing() const { return paletteShowing; }
  TorvaTabBase* RightTab(int tab) const { return rightTabs.at(tab).get(); }
  TorvaMaterialsTabR* MaterialsTab() const;
  TorvaObjectStylesTabR* ObjectStylesTab() const;
  TorvaTabBase* CurrentRightTab() const { return currentRight; }
  qrMenu* SwatchMenu(int menu) const { return swatchMenus.at(menu).get(); }
  qrMenu* CurrentSwatchMenu() const { return currentMenu; }
  qrTabs* ObjectStrip() const { return objectStrip.get(); }
  qrTabs* LightStrip() const { return lightStrip.get(); }
  bool IsResizing() const { return resizing; }
  bool HasRevertCopy() const { return revert != nullptr; }
  // The run's animation window (made with the window).
  TorvaAnimWindow* AnimWindow() const { return animWindow.get(); }
  // Its placement (position and size on the screen), its advanced pane and
  // its current frame. A placement set is laid out for its size with the
  // panes asked for.
  bool HasAnimWindow() const override { return animWindow != nullptr; }
  Frame GetAnimFrame() const override;
  void SetAnimFrame(const Frame& frame, bool advanced) override;
  void PlaceAnimWindow(const Frame& frame) override;
  bool AnimWindowShowsAdvancedPane() const override;
  void AnimWindowSetFrame(int frame, bool redraw) override;

  // The viewer: its controller keeps the mode, tool and axis mode and
  // owns the manipulators.
  TorvaSceneViewer* SceneViewer() const { return sceneViewer.get(); }
  TorvaViewerWindow* ViewerWindow() const;
  TorvaToolbar* Toolbar() const;
  TorvaProfToolbar* ProfileToolbar() const;
  int GetViewerMode() const override;
  void SetViewerMode(int mode) override;
  int GetViewerTool() const override;
  void SetViewerTool(int tool) override;
  bool GetObjectAxisMode() const override;
  void SetObjectAxisMode(bool on) override;
  Camera* GetViewerCamera() const override;
  bool GetViewerClientSize(long& width, long& height) const override;
  void ResetViewer() override;
  void RefreshViewer() override;
  void SetViewerState(int state, bool redraw) override;
  void ViewerSceneInit() override;
  void TakeFocus() override;

  // The toolbar's mode buttons: each shows its mode's left tab (force as
  // DoLeftTabActivate takes it) and, with swapTabs, its group's tab strip
  // and the right tab that group showed last.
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
  // The camera tab's (TorvaSetupWindowCamera.cpp); null while there is none.
  TorvaCameraTab* CameraControls() const;
  void CameraReset() override;
  void SetLensMenu(const char* description) override;
  void SetBackgroundColor(double r, double g, double b) override;
  void ReloadObjectList() override;
  void ObjectTabSelectionChanged() override;
  void ExtrudedObjectTabSelectionChanged() override;
  void SetupObjStyleControls(bool rebuild) override;
  void UpdateObjStyleSelection() override;
  void ShowUpdateButton(TorvaObjectStyle* swatch) override;
  bool GetShowObjectStyleNamesAndNotes() const override;
  void ToggleObjectStyleNamesAndNotes() override;
  void SetupLightStyleControls(bool rebuild) override;
  void SetupLightingStyleControls(bool rebuild) override;
  // The light tabs (TorvaSetupWindowLights.cpp).
  void SetActiveLight(LightX* light) override;
  TorvaLightStyle* GetActiveLightStyle() const override;
  TorvaSwatchControl* GetLightEditorControl() const override;
  TorvaSwatchControl* GetLightBinCell(int row, int col) const override;
  void UpdateLightSelection() override;
  void ResetLightScrollBar() override;
  void LightTabRefreshViewer() override;
  void UpdateLightingStyleSelection() override;
  TorvaLightTab* LightEditorTab() const;
  TorvaLightingTabR* LightsPanel() const;
  TorvaLightingStylesTabR* LightingStylesPanel() const;
  TorvaMaterialStyle* GetEditMaterial() const override;
  void SetEditMaterial(TorvaMaterialStyle* swatch) override;
  TorvaSwatchControl* GetMaterialEditorControl() const override;
  void SetupMaterialControls(bool rebuild, bool updateName) override;
  void UpdateMaterialSelectionRight() override;
  void ShowMaterialTab() override;
  int GetBinScroll(eTab tab) const override;
  void SetBinScroll(eTab tab, int row) override;
  void ShowDockSelection(int dock) override;
  void UpdatePaletteMaterial(const NameTag& material) override;
  // The material palette's docks.
  void MaterialPaletteChanged() override;
  void UpdateMaterialSelectionLeft() override;
  TorvaStyle* GetDockStyle(int dock) const override;
  void SetDockStyle(int dock, TorvaStyle* swatch) override;
  void ReplacedDock(int identifier) override;
  bool CheckMaterialUsed(const NameTag& material) const override;
  TorvaMaterialTabL* PaletteTab() const;
  void RunMaterialOptions(MaterialX* material) override;
  void ClearLayerMaps() override;
  void AddLayerMap(int n) override;
  int GetRightTab() const override { return rightTab; }
  // Shows a right tab (eRightTab) and its swatch menu; with force both are
  // shown again even when current. Asked for either object tab while
  // neither is shown, the window picks the one the primary selection
  // needs. Any other value keeps the tab and the menu.
  void SetRightTab(int tab, bool force) override;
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
  // Construction, in the order the areas stack up.
  void createPanes(long width, long height);
  void createViewer();
  void createTabs();
  void createRightPaneControls(long height);
  void createButtons(long width, long height);
  // The rectangles of a window of this size.
  struct Layout;
  static Layout layoutFor(long width, long height);
  // Hands the preview's size to the controller's manipulators.
  void applyViewport();
  bool primaryIsExtruded() const;
  // A mode button's controls: its left tab and, with swapTabs, its group
  // of right tabs.
  void activateControls(const char* mode, TorvaTabBase* tab, bool force, bool swapTabs);
  // The grip's drag: the window follows the mouse until the release.
  void trackGrip(qrEvent& event);
  // Takes a step back or replays one, or beeps when there is none.
  void undoStep(bool redo);
  // What an undo or redo step of objects and tracks needs: the tracks and
  // their lanes built again, text blocks laid out, the object list reloaded.
  void rebuildObjects();
  // The animation window shows the track manager's current frame.
  void showFrame();
  void focusAnimWindow();
  void createAnimWindow(const Frame& frame);
  // The commands of the window's own controls (TorvaSetupWindowCommands.cpp).
  void offlineCameraCommand(long code);
  void renderCommand();
  void okCommand();
  void helpCommand();
  void showObjectKindTab(long code);
  // A swatch menu's choice goes to the tab that owns the bin.
  void handleSwatchMenu(int menu, long item);
  // Titles of the OK and render buttons while a render runs or after.
  // Running: the clicked button reads "Stop"; otherwise every render
  // button has its own title back.
  void showRenderTitles(bool running, qrButton* clicked = nullptr);
  // The standalone application's form: "Render Frame" and "Render Movie"
  // in place of the plug-in's Undo, Redo, "?", Cancel and OK.
  bool standaloneForm() const;
  const char* okTitle() const;
  bool commandKey(qrEvent& event);
  bool plainKey(qrEvent& event);
  // The animation window moves by frames within the frame range.
  void stepFrames(int by);
  // The light tabs' share of the window's calls (TorvaSetupWindowLights.cpp):
  // a refresh of a light tab (false for other tabs), a light bin's scroll
  // bar (null for other tabs), a light swatch menu's choice, the light tab
  // selecting its light again and its view following the preview's camera.
  bool refreshLightTab(eTab tab, bool clearEdited);
  qrScrollbar* lightScrollBar(eTab tab) const;
  void handleLightSwatchMenu(qrEvent& event);
  void reselectLight();
  void alignLightingView();

  // The viewer: the controller with its preview window and toolbars (the
  // toolbar's parent's parent is this window, as the mode buttons expect).
  std::unique_ptr<TorvaSceneViewer> sceneViewer;
  std::unique_ptr<TorvaPane> previewPane;
  std::unique_ptr<TorvaPane> bottomPane;
  std::unique_ptr<TorvaPane> rightPane;
  std::array<std::unique_ptr<qrFill>, 5> divider;
  // The bevel around the preview: dark outside, lighter inside.
  std::array<std::unique_ptr<qrFill>, 2> frameFills;
  std::unique_ptr<qrCheckbox> scenePreviewBox;
  std::unique_ptr<qrCheckbox> materialSetUpBox;
  std::unique_ptr<qrCheckbox> paletteBox;
  std::unique_ptr<qrCheckbox> offlineCameraBox;
  // The left tabs and the material palette that may stand in their place.
  std::unique_ptr<TorvaTabBase> cameraTab;
  std::unique_ptr<TorvaTabBase> objectTab;
  std::unique_ptr<TorvaTabBase> lightTab;
  std::unique_ptr<TorvaTabBase> materialPalette;
  TorvaTabBase* leftTab = nullptr;
  bool paletteShowing = false;
  // The right tabs by eRightTab, the one shown and each group's last.
  std::array<std::unique_ptr<TorvaTabBase>, kRightTabCount> rightTabs;
  TorvaTabBase* currentRight = nullptr;
  int lastObjectTab = kExtrudedObjectTab;
  int lastLightTab = kLightingTab;
  std::unique_ptr<qrFill> tabRule;
  std::unique_ptr<TorvaParentPictureButton> grip;
  std::array<std::unique_ptr<qrMenu>, kSwatchMenuCount> swatchMenus;
  qrMenu* currentMenu = nullptr;
  std::unique_ptr<qrTabs> objectStrip;
  std::unique_ptr<qrTabs> lightStrip;
  // The run's animation window, shown with this window for a run.
  std::unique_ptr<TorvaAnimWindow> animWindow;
  std::unique_ptr<qrButton> undoButton;
  std::unique_ptr<qrButton> redoButton;
  std::unique_ptr<qrButton> helpButton;
  std::unique_ptr<qrButton> cancel;
  std::unique_ptr<qrButton> ok;
  std::unique_ptr<qrButton> renderButton;  // the standalone's only
  qrButton* stopButton = nullptr;          // the one reading "Stop" while a render runs
  std::vector<std::string> calls;
  // The grip's drag: where it began and the window's size then.
  bool resizing = false;
  long pressX = 0, pressY = 0, widthAtPress = 0, heightAtPress = 0;
  char** revert = nullptr;
  int rightTab = kObjectStylesTab;
  bool wasOK = false;
  bool rendering = false;
  bool helpOpen = false;
  bool testLabel = false;
  // When the space bar went down (0: not held).
  unsigned long spacePressTick = 0;
  unsigned int offlineTexName = 0;
  int offlineTexWidth = 0, offlineTexHeight = 0;
  TorvaRenderWindowKeeper renderWindows;
};
