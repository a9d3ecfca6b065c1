// TorvaSceneViewerLink: the scene viewer controller seen through the
// interface the viewer window and toolbars use. State and settings go to
// the controller; presses, drags and releases go to the manipulator the
// controller has active, in the viewport's pixels.
#pragma once

#include "ui/panels/TorvaViewerLink.h"

class TorvaSceneViewer;
class TorvaToolbar;

class TorvaSceneViewerLink : public TorvaViewerLink {
 public:
  explicit TorvaSceneViewerLink(TorvaSceneViewer& controller, TorvaToolbar* bar = nullptr)
      : viewer(controller), toolbar(bar) {}

  int GetView() const override;
  int GetActiveManipulator() const override;
  int GetMode() const override;
  int GetTool() const override;
  int GetProfileMode() const override;
  int GetStartProfileMode() const override;
  bool ToolTakesDrags() const override;
  int GetPickedGroup() const override;
  TorvaToolbar* GetToolbar() const override { return toolbar; }
  // The toolbar is made with the link, so it joins after.
  void SetToolbar(TorvaToolbar* t) { toolbar = t; }

  void SetManipulatorMode(int m) override;
  void SetManipulatorTool(int t) override;
  void SetProfileManipMode(int m) override;
  void RefreshViewer() override;

  void MouseDown(int manip, double x, double y, int shift, int control, int command, int option) override;
  int MouseMove(int manip, double x, double y, int shift, int control, int command, int option) override;
  void MouseUp(int manip, bool option, bool command) override;
  void Nudge(int direction, int shift, int control, int command, int option) override;

  void PostMouseElementID(int* element, int* kind) const override;
  void SetCurrentChip(int chip) override;
  void CameraFitStyle() override;
  int GetProfileDisplayFlags() const override;
  void SetProfileDisplayFlags(int flags) override;
  void AlignLightingCamera() override;

 private:
  TorvaSceneViewer& viewer;
  TorvaToolbar* toolbar;
};
