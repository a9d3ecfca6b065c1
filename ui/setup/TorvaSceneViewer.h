// TorvaSceneViewer: the scene viewer controller. It binds a preview window
// to its toolbar, its profile toolbar (none in a simplified viewer) and the
// manipulators that turn drags and keys into edits: the scene view's on the
// camera "dflt_cam", the profile view's camera manipulator and the bevel
// profile's manipulator on "profile_cam", re-created for every scene. It
// keeps the viewer's view (scene or material set-up), mode, tool, profile
// mode and which manipulator a press goes to, and translates the viewer's
// numbering into the manipulator's.
//
// Made with its windows, it drives them itself; made on a viewport alone
// (no windows), the redraw, the toolbars and the switch between the views
// go to hooks.
#pragma once

#include <functional>
#include <memory>

#include "ui/setup/manipulators/MViewport.h"

class Camera;
class Manipulator;
class ObjectXStyle;
class ProfileManip;
class SceneX;
class TorvaProfToolbar;
class TorvaSceneViewerLink;
class TorvaToolbar;
class TorvaViewerWindow;
class qrColor;
class qrEvent;
class qrRect;
class qrWindow;

class TorvaSceneViewer {
 public:
  // The viewer's numbering (the manipulator's differs: Manipulator::eMode, eTool).
  enum eModeTypes { kObjectMode = 0, kCameraMode = 1, kLightMode = 2 };
  enum eToolTypes {
    kTumbleTool = 0,
    kRollTool = 1,
    kTrackTool = 2,
    kDollyTool = 3,
    kSelectionTool = 4,
    kZoomTool = 5,
    kScaleTool = 6,
    kNoTool = 7
  };
  // The profile modes: 0 to 2 the profile manipulator's own, then the
  // profile camera's dolly, track and zoom.
  enum eProfileManipModes {
    kProfileSplits = 0,
    kProfileChips = 1,
    kProfileOther = 2,
    kProfileDolly = 3,
    kProfileTrack = 4,
    kProfileZoom = 5
  };
  // eViewerState: the scene, or the material set-up view (the profile
  // editor).
  enum eView { kSceneView = 0, kProfileView = 1 };
  // Which manipulator a press goes to.
  enum eActive { kSceneManipulator = 0, kProfileManipulator = 1, kProfileCameraManipulator = 2, kNoManipulator = 3 };

  using RedrawHook = std::function<void()>;
  using ToolbarHook = std::function<void(int mode, int tool, bool notify)>;
  using ProfileToolbarHook = std::function<void(int profileMode)>;
  using ViewHook = std::function<void(int view)>;

  // A controller without windows, on a viewport.
  explicit TorvaSceneViewer(const MViewport& viewport);
  // The preview window in viewerRect of viewerParent, the toolbar and
  // (unless simplified) the hidden profile toolbar in toolbarRect of
  // toolbarParent; the toolbar on toolbarColour when given.
  TorvaSceneViewer(qrRect& viewerRect, qrWindow* viewerParent, qrRect& toolbarRect, qrWindow* toolbarParent,
                   bool simplified, qrColor* toolbarColour);
  virtual ~TorvaSceneViewer();
  TorvaSceneViewer(const TorvaSceneViewer&) = delete;
  TorvaSceneViewer& operator=(const TorvaSceneViewer&) = delete;

  // Deletes the manipulators and makes them again on the current scene's
  // cameras, with the viewer's mode, tool and axis mode; the scene view's
  // manipulator becomes active and the preview is set up for the scene.
  // The argument is not used: the scene is the application's.
  virtual void SceneInit(SceneX* scene = nullptr);
  // The viewer laid out anew: both manipulators take the frame.
  void SetView(const MViewport& viewport);
  const MViewport& GetView() const { return viewport; }

  // 1 enters the material set-up view (profile mode 0) when the viewer is
  // not simplified, the scene holds a profile and the selection has an
  // extrusion style; it is refused otherwise. Any other call (0, or 1
  // while in that view) returns to the scene view, whose manipulator
  // becomes active, and shows the mode and tool on the toolbar (notify
  // passed on).
  void SetViewerState(int state, bool notify);
  int GetViewerState() const { return view; }
  // The mode and tool in the viewer's numbering, handed on translated.
  void SetManipulatorMode(int mode);
  void SetManipulatorTool(int tool);
  int GetManipulatorMode() const { return mode; }
  int GetManipulatorTool() const { return tool; }
  // The stored mode or tool shown on the toolbar again.
  void ShowModeOnToolbar(bool notify);
  void ShowToolOnToolbar(bool notify);
  void SetManipulatorMode(bool notify) { ShowModeOnToolbar(notify); }
  void SetManipulatorTool(bool notify) { ShowToolOnToolbar(notify); }
  void SetObjectAxisMode(bool on);
  bool GetObjectAxisMode() const { return objectAxisMode; }
  void SetProfileManipMode(int profileMode);
  int GetProfileManipMode() const { return profileMode; }
  // Entering the material set-up view always starts in this mode.
  int GetStartProfileMode() const { return kProfileSplits; }
  int GetActiveManipulator() const { return active; }
  // Whether the active manipulator takes drags in the preview: not with
  // the zoom tool or no tool, nor without a profile mode.
  bool ToolTakesDrags() const { return takesDrags; }
  bool IsSimplified() const { return simplified; }
  // The group number a compact viewer's release fills in.
  int* PickedGroup() { return &pickedGroup; }

  Manipulator* GetManipulator() const { return sceneManip.get(); }
  Manipulator* GetProfileCameraManipulator() const { return profileCameraManip.get(); }
  // The bevel-profile view's manipulator, on the camera "profile_cam".
  ProfileManip* GetProfileManipulator() const { return profileManip.get(); }
  // The camera the scene view's manipulator moves (null without a scene).
  Camera* GetCamera() const;

  // The viewer's keys: nudges, modes and tools in the scene view, the
  // profile camera's tools and the split tool in the material set-up view.
  // 1 when the key was used, 0 otherwise.
  int DoKbdShortcut(qrEvent& event);

  // The windows (null in a controller without windows; no profile toolbar
  // when simplified).
  TorvaViewerWindow* GetViewerWindow() const { return viewerWindow.get(); }
  TorvaToolbar* GetToolbar() const { return toolbarWindow.get(); }
  TorvaProfToolbar* GetProfToolbar() const { return profToolbarWindow.get(); }
  TorvaSceneViewerLink* GetLink() const { return link.get(); }

  // Marks the preview as needing a redraw and asks the window for it.
  void RefreshViewer();
  bool NeedsRedraw() const { return needsRedraw; }
  void ClearNeedsRedraw() { needsRedraw = false; }
  // The toolbar shows the viewer's mode and tool again; only while the
  // Set-Up window exists, since the toolbar reads it.
  void RefreshSettings();

  void SetRedrawHook(RedrawHook hook) { redraw = std::move(hook); }
  void SetToolbarHook(ToolbarHook hook) { toolbar = std::move(hook); }
  void SetProfileToolbarHook(ProfileToolbarHook hook) { profileToolbar = std::move(hook); }
  void SetViewHook(ViewHook hook) { viewShown = std::move(hook); }

 private:
  void applyModeToManipulator();
  void applyToolToManipulator();
  // The hooks that drive the viewer's own windows.
  void hookWindows();
  void showViewToolbar(int view);
  // The style the material set-up view edits (null: the view is refused).
  static ObjectXStyle* materialSetUpStyle();
  int sceneViewKey(qrEvent& event);
  int profileViewKey(qrEvent& event);

  MViewport viewport;
  bool simplified = false;
  // The windows hold the link; they go before it.
  std::unique_ptr<TorvaSceneViewerLink> link;
  std::unique_ptr<TorvaViewerWindow> viewerWindow;
  std::unique_ptr<TorvaToolbar> toolbarWindow;
  std::unique_ptr<TorvaProfToolbar> profToolbarWindow;
  std::unique_ptr<Manipulator> sceneManip;
  std::unique_ptr<Manipulator> profileCameraManip;
  std::unique_ptr<ProfileManip> profileManip;
  int view = kSceneView;
  int mode = kCameraMode;
  int tool = kTumbleTool;
  bool objectAxisMode = false;
  int profileMode = kProfileSplits;
  int active = kSceneManipulator;
  bool takesDrags = true;
  int pickedGroup = 0;
  bool needsRedraw = false;
  RedrawHook redraw;
  ToolbarHook toolbar;
  ProfileToolbarHook profileToolbar;
  ViewHook viewShown;
};
