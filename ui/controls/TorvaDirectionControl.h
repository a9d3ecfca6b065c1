// TorvaDirectionControl: the direction sphere of the animation window's
// panes. It behaves as the toolkit's direction control, holds playback
// while it is worked, and shows the direction as the preferences'
// direction scene rendered with its arrow turned to the control's angles.
#pragma once

#include <memory>

#include "core/Matrix4.h"
#include "ui/toolkit/qrDirection.h"

class qrPicture;

class TorvaDirectionControl : public qrDirection {
 public:
  TorvaDirectionControl(const char* title, qrRect& rect, qrWindow* parent, long commandId, double firstAngle,
                        double secondAngle, bool is3D);
  ~TorvaDirectionControl() override;

  // Whatever the code: the rendering is made anew and shown; nothing goes
  // to the parent.
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;

  // Renders the direction scene into a new picture of the control's client
  // size (the old one goes first). Pixels the render does not cover show
  // the window background. Throws an allocation failure when the picture
  // cannot be made.
  qrPicture* RecreateRendering();
  qrPicture* GetRendering() const { return rendering.get(); }

  // How the arrow turns: the 3D control by minus its two angles about x
  // and y, the flat one by -90 degrees about x, then its angle about y.
  static Matrix4 ArrowMatrix(bool is3D, double first, double second);

 private:
  std::unique_ptr<qrPicture> rendering;
};
