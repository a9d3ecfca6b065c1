// TorvaSceneViewer: the scene viewer controller of the Set-Up window, until
// the window's own controller replaces it. It owns the viewer's two
// manipulators (the scene view's on the camera "dflt_cam", the profile
// view's on "profile_cam") and re-creates them for every scene; it keeps
// the viewer's view, mode, tool, profile mode and which manipulator a press
// goes to, and translates the viewer's numbering into the manipulator's.
//
// The viewer window and the toolbars are reached through hooks: the redraw
// of the preview, the toolbar's showing of a mode and tool, the profile
// toolbar's showing of a profile mode, and the switch between the views
// (each toolbar shows with its own view).
#pragma once

#include <functional>
#include <memory>

#include "ui/setup/manipulators/MViewport.h"

class Camera;
class Manipulator;
class ProfileManip;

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
  enum eView { kSceneView = 0, kProfileView = 1 };
  // Which manipulator a press goes to.
  enum eActive { kSceneManipulator = 0, kProfileManipulator = 1, kProfileCameraManipulator = 2, kNoManipulator = 3 };

  using RedrawHook = std::function<void()>;
  using ToolbarHook = std::function<void(int mode, int tool, bool notify)>;
  using ProfileToolbarHook = std::function<void(int profileMode)>;
  using ViewHook = std::function<void(int view)>;

  explicit TorvaSceneViewer(const MViewport& viewport);
  ~TorvaSceneViewer();
  TorvaSceneViewer(const TorvaSceneViewer&) = delete;
  TorvaSceneViewer& operator=(const TorvaSceneViewer&) = delete;

  // Deletes the manipulators and makes them again on the current scene's
  // cameras, with the viewer's mode, tool and axis mode.
  void SceneInit();
  // The viewer laid out anew: both manipulators take the frame.
  void SetView(const MViewport& viewport);
  const MViewport& GetView() const { return viewport; }

  // 0 scene view (its manipulator active), 1 profile view (the start
  // profile mode applied).
  void SetViewerState(int state, bool redraw);
  int GetViewerState() const { return view; }
  // The mode and tool in the viewer's numbering, handed on translated.
  void SetManipulatorMode(int mode);
  void SetManipulatorTool(int tool);
  int GetManipulatorMode() const { return mode; }
  int GetManipulatorTool() const { return tool; }
  // The stored mode or tool shown on the toolbar again.
  void ShowModeOnToolbar(bool notify);
  void ShowToolOnToolbar(bool notify);
  void SetObjectAxisMode(bool on);
  bool GetObjectAxisMode() const { return objectAxisMode; }
  void SetProfileManipMode(int profileMode);
  int GetProfileManipMode() const { return profileMode; }
  int GetStartProfileMode() const { return startProfileMode; }
  int GetActiveManipulator() const { return active; }
  // Whether a press with the current tool starts a drag (not zoom, not none).
  bool ToolTakesDrags() const { return takesDrags; }
  // The group number a compact viewer's release fills in.
  int* PickedGroup() { return &pickedGroup; }

  Manipulator* GetManipulator() const { return sceneManip.get(); }
  Manipulator* GetProfileCameraManipulator() const { return profileCameraManip.get(); }
  // The bevel-profile view's manipulator, on the camera "profile_cam".
  ProfileManip* GetProfileManipulator() const { return profileManip.get(); }
  // The camera the scene view's manipulator moves (null without a scene).
  Camera* GetCamera() const;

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

  MViewport viewport;
  std::unique_ptr<Manipulator> sceneManip;
  std::unique_ptr<Manipulator> profileCameraManip;
  std::unique_ptr<ProfileManip> profileManip;
  int view = kSceneView;
  int mode = kCameraMode;
  int tool = kTumbleTool;
  bool objectAxisMode = false;
  int profileMode = kProfileSplits;
  int startProfileMode = kProfileSplits;
  int active = kSceneManipulator;
  bool takesDrags = true;
  int pickedGroup = 0;
  bool needsRedraw = false;
  RedrawHook redraw;
  ToolbarHook toolbar;
  ProfileToolbarHook profileToolbar;
  ViewHook viewShown;
};
