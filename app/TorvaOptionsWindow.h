// TorvaOptionsWindow: what the scene, camera and swatch managers ask of the
// Set-Up window and its animation window. The application object holds one
// while the window is open (none otherwise); every operation does nothing
// or answers a neutral value unless the window overrides it, so that the
// managers run the same with or without a window.
#pragma once

class Camera;
class NameTag;
class LightX;
class MaterialX;
class ObjectXStyle;
class TorvaLightStyle;
class TorvaMaterialStyle;
class TorvaObjectStyle;
class TorvaStyle;
class TorvaSwatchControl;
class qrEvent;
class qrWindow;

class TorvaOptionsWindow {
 public:
  // A window rectangle in screen pixels.
  struct Frame {
    long left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Frame& o) const {
      return left == o.left && top == o.top && width == o.width && height == o.height;
    }
  };
  // The swatch tabs the managers refresh.
  enum eTab { kMaterialTab, kObjectStyleTab, kLightTab, kLightingStyleTab, kCameraTab };

  virtual ~TorvaOptionsWindow() = default;

  // The scene viewer: manipulator mode (0 object, 1 camera, 2 light), tool
  // (0 tumble ... 6 scale), object-axis mode, the camera its manipulator
  // moves (null when none) and its view's client size.
  virtual int GetViewerMode() const { return 0; }
  virtual void SetViewerMode(int) {}
  virtual int GetViewerTool() const { return 0; }
  virtual void SetViewerTool(int) {}
  virtual bool GetObjectAxisMode() const { return false; }
  virtual void SetObjectAxisMode(bool) {}
  virtual Camera* GetViewerCamera() const { return nullptr; }
  virtual bool GetViewerClientSize(long& width, long& height) const {
    width = height = 0;
    return false;
  }
  // Resets the viewer for the current scene (clears its textures, its state
  // and its tool).
  virtual void ResetViewer() {}
  virtual void RefreshViewer() {}

  // The window's own rectangle; setting it moves, resizes and lays the
  // window out anew.
  virtual Frame GetFrame() const { return {}; }
  virtual void SetFrame(const Frame&) {}

  // The animation window (part of the Set-Up window, may be closed).
  virtual bool HasAnimWindow() const { return false; }
  virtual Frame GetAnimFrame() const { return {}; }
  virtual void SetAnimFrame(const Frame&, bool /*advanced*/) {}
  // Moves and resizes it only: a project's lines place it while the scene
  // is still being read, and the scene's set-up lays it out afterwards.
  virtual void PlaceAnimWindow(const Frame&) {}
  virtual bool AnimWindowShowsAdvancedPane() const { return false; }
  // Moves its time marker to the frame and evaluates the scene there; with
  // redraw its track area is laid out again too.
  virtual void AnimWindowSetFrame(int /*frame*/, bool /*redraw*/) {}
  // The animation window hands on the keys it has no use for, and its
  // closing, which acts as closing this window.
  virtual bool AnimWindowKeyDown(qrEvent&) { return false; }
  virtual bool AnimWindowDestroyed(qrEvent&) { return false; }

  // The swatch tabs: refresh a tab's cells (and, with clearEdited, drop the
  // swatch or light it edits); the object-style tab's names-and-notes
  // display and each tab's bin scroll position.
  virtual void RefreshTab(eTab, bool /*clearEdited*/) {}
  virtual void InitTabs() {}
  virtual bool GetShowObjectStyleNamesAndNotes() const { return false; }
  virtual void ToggleObjectStyleNamesAndNotes() {}
  virtual int GetBinScroll(eTab) const { return 0; }
  virtual void SetBinScroll(eTab, int) {}
  // The light tab: set up for the scene, the light it edits.
  virtual void LightTabSceneInit() {}
  virtual void SetActiveLight(LightX*) {}

  // The camera tab: reset for the scene, its lens menu, its background
  // colour well and its views menu.
  virtual void CameraReset() {}
  virtual void SetLensMenu(const char*) {}
  virtual void SetBackgroundColor(double /*r*/, double /*g*/, double /*b*/) {}
  virtual void UpdateViewMenu() {}
  // Takes the camera off line or back (the scene viewer's marker).
  virtual void SetCameraOffline(bool) {}
  // The render and stop button that renders hand to their yield functions.
  virtual qrWindow* GetCancelRenderButton() const { return nullptr; }

  // The object tabs: the selection changed (the object tab, then the
  // extruded-object tab); the object list reloaded from the scene; the
  // "Material Set-Up" check box enabled or disabled.
  virtual void ObjectTabSelectionChanged() {}
  virtual void ExtrudedObjectTabSelectionChanged() {}
  virtual void ReloadObjectList() {}
  virtual bool IsMaterialSetUpEnabled() const { return false; }
  virtual void SetMaterialSetUpEnabled(bool) {}
  // The scene viewer's profile editor: the object style it edits (null
  // when none).
  virtual ObjectXStyle* GetProfileEditorStyle() const { return nullptr; }
  virtual void SetProfileEditorStyle(ObjectXStyle*) {}
  // The animation window's playback: whether it plays (and whether only
  // the work area), stopping it, and a play command (10080 play, 10085 play
  // the work area).
  virtual bool IsAnimPlaying(bool& workArea) const {
    workArea = false;
    return false;
  }
  virtual void StopAnim() {}
  virtual void SendAnimCommand(int) {}
  // Gives the keyboard focus back to the window.
  virtual void TakeFocus() {}

  // The material tabs. The right tab's material editor shows the edited
  // swatch (its cell control, when the window has one); the left tab has
  // six docks (0 to 5) and knows whether the scene uses a material.
  virtual TorvaMaterialStyle* GetEditMaterial() const { return nullptr; }
  virtual void SetEditMaterial(TorvaMaterialStyle*) {}
  virtual TorvaSwatchControl* GetMaterialEditorControl() const { return nullptr; }
  virtual void SetupMaterialControls(bool /*rebuild*/, bool /*clearEdited*/) {}
  virtual void UpdateMaterialSelectionLeft() {}
  virtual void UpdateMaterialSelectionRight() {}
  virtual void MaterialPaletteChanged() {}
  virtual TorvaStyle* GetDockStyle(int /*dock*/) const { return nullptr; }
  virtual void SetDockStyle(int /*dock*/, TorvaStyle*) {}
  // Applies the dock's new swatch to the selection (by control identifier).
  virtual void ReplacedDock(int /*identifier*/) {}
  virtual void ShowDockSelection(int /*dock*/) {}
  // The docks that show the material redraw, and the preview with them.
  virtual void UpdatePaletteMaterial(const NameTag&) {}
  // The options of the line-drawing styles, for the edited material.
  virtual void RunMaterialOptions(MaterialX*) {}
  // The material editor's host layer menus: back to "No Layer Map" alone,
  // and one more layer map (1 to 10) offered.
  virtual void ClearLayerMaps() {}
  virtual void AddLayerMap(int /*n*/) {}
  // The palette tab's commands: swap two docks' materials, empty the
  // selected docks.
  virtual void SwapMaterials() {}
  virtual void ClearSelectedDocks() {}
  virtual bool CheckMaterialUsed(const NameTag&) const { return true; }
  // Brings the right-hand tabs to the material tab.
  virtual void ShowMaterialTab() {}
  // The object-style tab.
  virtual void SetupObjStyleControls(bool /*rebuild*/) {}
  virtual void UpdateObjStyleSelection() {}
  virtual void ShowUpdateButton(TorvaObjectStyle*) {}
  // The light tabs: the right tab's active light swatch (kept out of the
  // bin) and its editor control, its fifteen bin cells (three rows of
  // five), the left tab's redraw.
  virtual TorvaLightStyle* GetActiveLightStyle() const { return nullptr; }
  virtual TorvaSwatchControl* GetLightEditorControl() const { return nullptr; }
  virtual TorvaSwatchControl* GetLightBinCell(int /*row*/, int /*col*/) const { return nullptr; }
  virtual void SetupLightStyleControls(bool /*rebuild*/) {}
  virtual void UpdateLightSelection() {}
  virtual void ResetLightScrollBar() {}
  virtual void LightTabRefreshViewer() {}
  // The lighting-style tab.
  virtual void SetupLightingStyleControls(bool /*rebuild*/) {}
  virtual void UpdateLightingStyleSelection() {}

  // What the editing run asks of the window.
  // The right-hand tab shown (0 extruded object, 1 materials, 2 object
  // styles, 3 primitive, 4 lights, 5 lighting styles) and showing one.
  virtual int GetRightTab() const { return 2; }
  virtual void SetRightTab(int /*tab*/, bool /*redraw*/) {}
  // The object tab's selection check boxes.
  virtual void UpdateSelectionCheckboxes() {}
  // The viewer: state 0 is the scene view; SceneInit re-creates its
  // manipulators for the current scene.
  virtual void SetViewerState(int /*state*/, bool /*redraw*/) {}
  virtual void ViewerSceneInit() {}
  // The tabs' set-up before a run (view menu, bins, light menu, object
  // list, toolbar), then SetUpForRunning.
  virtual void PrepareTabsForRun() {}
  virtual void SetUpForRunning() {}
  // Streams the scene into the block that Cancel loads back; false when
  // the copy cannot be made (Cancel then keeps the scene as it is).
  virtual bool SaveRevertScene(bool) { return false; }
  // After Cancel loads the scene back from that block; after OK only frees
  // it. Throws the system error of a load that fails.
  virtual void ExitOptionsWindow() {}
  // Shows, activates and focuses the window and its animation window;
  // hides them.
  virtual void ShowForRun() {}
  virtual void HideAfterRun() {}
  // Runs the event loop of the window and its animation window until OK
  // or Cancel posts the quit; WasOK tells which ended it.
  virtual long RunEventLoop() { return 0; }
  virtual bool WasOK() const { return false; }
  virtual void ClearTextures() {}
  virtual void DoUndo() {}
  virtual void DoRedo() {}
  // A command message to the object tab (event type 19).
  virtual void SendObjectTabCommand(long /*command*/, long /*value*/) {}
  // Brings the window (1) or the animation window (2) to the front.
  virtual void BringToFront(int /*which*/) {}
};
