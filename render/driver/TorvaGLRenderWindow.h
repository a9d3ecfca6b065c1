// TorvaGLRenderWindow: the visible buffer the high-quality OpenGL render
// draws its passes into. It is a top-level window of the modal-dialog kind,
// made hidden, shown for a render and hidden again after it; between
// renders the driver keeps it. It paints itself in its fill colour and
// ignores the close box.
#pragma once

#include "core/Color.h"
#include "ui/toolkit/qrWindow.h"

class TorvaGLRenderWindow : public qrWindow {
 public:
  // The platform window is made at once; GetPlatformWindow() answers null
  // when it could not be made.
  TorvaGLRenderWindow(qrRect& rect, const char* title, const Color& fill);
  ~TorvaGLRenderWindow() override;

  // Hides the window.
  void Deactivate() override;
  // Fills the client rectangle with the fill colour.
  bool OnPaint(qrEvent& event) override;
  // Handled: the window stays.
  bool OnDestroy(qrEvent&) override { return true; }

  using qrWindow::Activate;
  // Invalidates the window.
  virtual void RefreshWindow();
  // Shows the window.
  virtual void Activate();

  const Color& fillColour() const { return fill; }

 private:
  Color fill;
};
