// TorvaViewerLink: how the viewer window and its toolbars reach the scene
// viewer controller that owns them: the view it shows, its mode and tool,
// the profile mode, which manipulator takes the mouse, and the manipulator
// calls themselves. The controller (which lives in a later library, beside
// its manipulators) implements it; the default link keeps the state in
// plain fields and logs every call, which the tests read.
#pragma once

#include <string>
#include <vector>

class TorvaToolbar;

class TorvaViewerLink {
 public:
  // The view shown.
  enum eView { kSceneView = 0, kProfileView = 1 };
  // Which manipulator takes the mouse.
  enum eManip { kSceneManip = 0, kProfileManip = 1, kProfileCameraManip = 2, kNoManip = 3 };
  // The viewer's modes (eModeTypes) and tools (eToolTypes).
  enum eMode { kObjectMode = 0, kCameraMode = 1, kLightMode = 2 };
  enum eTool { kTumble = 0, kRoll = 1, kTrack = 2, kDolly = 3, kSelection = 4, kZoom = 5, kScale = 6, kNoTool = 7 };
  // The profile modes (eProfileManipModes): 0 to 2 the profile
  // manipulator's own, 3 to 5 the profile camera's tools.
  enum eProfileMode {
    kSplitMode = 0,
    kChipMode = 1,
    kNoEditMode = 2,
    kProfileDolly = 3,
    kProfileTrack = 4,
    kProfileZoom = 5
  };

  virtual ~TorvaViewerLink() = default;

  // The state the window and the toolbars read.
  virtual int GetView() const { return view; }
  virtual int GetActiveManipulator() const { return activeManip; }
  virtual int GetMode() const { return mode; }
  virtual int GetTool() const { return tool; }
  virtual int GetProfileMode() const { return profileMode; }
  // The profile mode that showing the profile view sets (0 from creation).
  virtual int GetStartProfileMode() const { return startProfileMode; }
  // False for the zoom tool and for no tool.
  virtual bool ToolTakesDrags() const { return tool != kZoom && tool != kNoTool; }
  // The group a click picked in the compact viewer.
  virtual int GetPickedGroup() const { return pickedGroup; }
  // The toolbar above the preview (null when none).
  virtual TorvaToolbar* GetToolbar() const { return nullptr; }

  // Stores the mode or tool and hands it, translated, to the manipulator
  // (SetManipulatorMode, SetManipulatorTool).
  virtual void SetManipulatorMode(int m);
  virtual void SetManipulatorTool(int t);
  // Sets the profile mode: the profile manipulator's mode (0 to 2) or the
  // profile camera's tool (3 dolly, 4 track, 5 zoom); the active
  // manipulator follows.
  virtual void SetProfileManipMode(int m);
  // Marks the preview dirty and asks its window to redraw.
  virtual void RefreshViewer() { log.push_back("refresh"); }

  // The active manipulator's mouse protocol, in the viewport's pixels.
  // The profile manipulator reads only the point and shift. MouseMove
  // answers 1 while the scene manipulator drags a selection rectangle.
  virtual void MouseDown(int manip, double x, double y, int shift, int control, int command, int option);
  virtual int MouseMove(int manip, double x, double y, int shift, int control, int command, int option);
  virtual void MouseUp(int manip, bool option, bool command);
  // One keyboard step of the scene manipulator: direction 0 left, 1 right,
  // 2 up, 3 down.
  virtual void Nudge(int direction, int shift, int control, int command, int option);

  // The profile manipulator: the element a release edited and its kind
  // (1 front face, 2 back face, 4 perimeter, 8 hole; -1, 0 when none), the
  // chip a drop carries, fitting the profile into the view and its display
  // flags (bits 0 and 1: anchor snapping and the shown marks).
  virtual void PostMouseElementID(int* element, int* kind) const;
  virtual void SetCurrentChip(int chip);
  virtual void CameraFitStyle() { log.push_back("fit style"); }
  virtual int GetProfileDisplayFlags() const { return profileFlags; }
  virtual void SetProfileDisplayFlags(int flags);

  // After a scene-view drag: the lighting viewer's camera follows the
  // scene camera.
  virtual void AlignLightingCamera() { log.push_back("align lighting"); }

  // The default link's state and its log of calls, oldest first.
  int view = kSceneView;
  int activeManip = kSceneManip;
  int mode = kCameraMode;
  int tool = kTumble;
  int profileMode = kSplitMode;
  int startProfileMode = kSplitMode;
  int pickedGroup = -1;
  int profileFlags = 3;
  int chip = 0;
  int postElement = -1, postKind = 0;
  int rectangleAnswer = 0;  // what MouseMove answers
  std::vector<std::string> log;
};
