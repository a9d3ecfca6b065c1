// TorvaViewerWindow: the child window in which a scene viewer shows its
// OpenGL preview, the 3D scene or the bevel-profile view. It hands presses,
// drags and releases to the viewer's active manipulator (the space bar held
// at the press turns the press into a camera move), draws the selection
// rectangle, and takes swatches dropped on it: materials, object styles and
// lighting styles onto the scene, materials and palette chips onto the
// profile.
#pragma once

#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrWindow.h"

class TorvaViewerLink;
class qrDevice;

class TorvaViewerWindow : public qrWindow {
 public:
  // What an entered drag is.
  enum eDropKind { kNoDrop = 0, kMaterialDrop = 1, kChipDrop = 2, kObjectStyleDrop = 3, kLightingStyleDrop = 4 };
  // The first palette chip's command identifier; chips 0 to 5 follow it.
  static constexpr long kFirstChipID = 10807;
  static constexpr int kDocks = 6;
  // How far (across and down both) a press must go to count as a drag.
  static constexpr int kDragDistance = 5;

  TorvaViewerWindow(qrRect& rect, qrWindow* parent, TorvaViewerLink* viewer);
  ~TorvaViewerWindow() override = default;

  void GetWinTypeName(char* buf) override;
  void ForceWindowUpdate() override;
  bool DragTargetEnter(qrDragCtl* drag, const qrEvent& event) override;
  bool DragTargetLeave(qrDragCtl* drag, const qrEvent& event) override;
  bool DragTargetMove(qrDragCtl* drag, const qrEvent& event, bool& drawOutline) override;
  bool DropTargetHit(qrDragCtl* drag, const qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;

  // The scene's preview draws smooth on the light grey of the interface.
  void SceneInit();
  // With the space bar down, the press moves the camera: the viewer's
  // setting is kept and switched for the press.
  void InitSpaceBarOverrides(const qrEvent& event);
  // A one-pixel red frame around the selection rectangle.
  void DrawDragRect(qrDevice* device);
  // The selection rectangle, corners in order, kept inside the window.
  qrRect DragRect();

  bool ShowsScene() const { return showsScene; }
  void SetShowsScene(bool on) { showsScene = on; }
  bool IsPressed() const { return pressed; }
  bool HasMoved() const { return moved; }
  int GetDropKind() const { return dropKind; }
  int GetChipIndex() const { return chipIndex; }

 private:
  // The modifiers a press passes on: none of Command, Control and Option
  // while the space bar overrides.
  struct Keys {
    bool shift, control, command, option;
  };
  Keys keysOf(const qrEvent& event) const;
  void endSpaceBarOverride();
  // Ends the press on the window's side: override, pressed, capture.
  void releasePress();
  // The tweak notice, once until a new scene: the drag moves nothing.
  bool tweakNotice();
  void startChipDrag(const qrEvent& event);
  void endChipDrag(bool dropped);
  void frameHighlight(bool on);
  void forgetFilledDock(bool empty);

  TorvaViewerLink* viewer;
  bool moved = false;
  bool pressed = false;
  qrPoint pressPoint;
  int dropKind = kNoDrop;
  int chipIndex = -1;
  bool rectanglePending = false;
  qrPoint rectangleStart, rectangleEnd;
  bool spaceOverride = false;
  int savedMode = 0, savedTool = 0;
  bool showsScene = true;
  int filledDock = -1;
};
