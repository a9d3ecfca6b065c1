// TorvaToolbar: the row of picture buttons above a scene viewer's preview
// that chooses what a drag moves (the mode: camera, light or objects), how
// (the tool: tumble, roll, track, dolly, scale, selection, zoom) and the
// preview's display style. The scene viewer holds the mode and tool; the
// buttons show them and hand changes to it through its link.
#pragma once

#include <memory>

#include "ui/panels/TorvaTabBase.h"
#include "ui/toolkit/qrColor.h"

class TorvaViewerLink;
class qrPictureButton;
class qrTriPictureButton;

class TorvaToolbar : public TorvaTabBase {
 public:
  enum eButton : long {
    kCameraModeID = 10401,
    kLightModeID = 10402,
    kObjectModeID = 10403,
    kDisplayStyleID = 10404,
    kTumbleID = 10408,
    kRollID = 10409,
    kTrackID = 10410,
    kDollyID = 10411,
    kScaleID = 10412,
    kSelectionID = 10413,
    kZoomID = 10414,
  };
  // Buttons are 24 x 22, this far below the toolbar's top edge.
  static constexpr int kButtonTop = 12, kButtonWidth = 24, kButtonHeight = 22;

  TorvaToolbar(qrRect& rect, qrWindow* parent, TorvaViewerLink* viewer, qrColor* background);
  ~TorvaToolbar() override;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  // Shows the viewer's mode and tool (-1 leaves either alone); with
  // onlyIfEnabled a tool whose button is disabled ends it before the
  // display style is recomputed.
  virtual void SetToolbarState(int mode, int tool, bool onlyIfEnabled, bool force);
  // Re-applies the current mode and tool; only while a Set-Up window exists.
  virtual void RefreshSettings();
  virtual void HandleTabButton(long id, bool force, bool notify);
  virtual void HandleManipulatorButton(long id, bool force);
  // Make the button the current tool or mode button; false when it already
  // was one and force is off.
  virtual bool SetManipulatorButton(qrPictureButton* button, bool force);
  virtual bool SetModeButton(qrPictureButton* button, bool force);

  // The button of a command identifier (null for others and the display
  // style button).
  qrPictureButton* Button(long id) const;
  qrTriPictureButton* DisplayStyleButton() const { return displayStyle.get(); }
  qrPictureButton* CurrentModeButton() const { return currentMode; }
  qrPictureButton* CurrentToolButton() const { return currentTool; }

  // Set while the host's camera drives the scene (camera mode) or the
  // lights cannot be turned (light mode): the viewer window then ignores
  // presses in that mode.
  bool CameraToolsDisabled() const { return cameraToolsDisabled; }
  bool LightToolsDisabled() const { return lightToolsDisabled; }
  void SetCameraToolsDisabled(bool on) { cameraToolsDisabled = on; }
  void SetLightToolsDisabled(bool on) { lightToolsDisabled = on; }

 private:
  void UpdateDisplayStyle();
  void CycleDisplayStyle();
  // The help text of the button the mouse is over, and where it starts.
  const char* HelpText(long* x) const;

  TorvaViewerLink* viewer;
  qrColor background;
  std::unique_ptr<qrPictureButton> buttons[10];
  std::unique_ptr<qrTriPictureButton> displayStyle;
  qrPictureButton* currentMode = nullptr;
  qrPictureButton* currentTool = nullptr;
  // The viewer's tool before light mode, given back when it ends.
  int toolBeforeLight = -1;
  bool cameraToolsDisabled = false;
  bool lightToolsDisabled = false;
};
