#pragma once
// Where the virtual screen lives and where input comes from. The headless
// back end (the default) keeps the screen in memory, takes input from a
// script and keeps a clock of its own that moves only when asked; the SDL
// back end shows the screen in a desktop window and takes input from it.
#include <string>

#include "platform/quickdraw/PixelBuffer.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/RawInput.h"

namespace platform {

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  virtual bool headless() const = 0;
  // Seconds since the back end started.
  virtual double now() const = 0;
  // Scripted input carries its time: taking it moves a virtual clock on.
  virtual void reachTime(double) {}
  // Waits until the time or until host input arrives (which it appends
  // to the queue), whichever comes first.
  virtual void waitUntil(double time, RawInputQueue& queue) = 0;
  virtual void present(const PixelBuffer&) {}
  virtual bool wantsPresent() const { return false; }

  // The host's clipboard, as UTF-8 text with line feeds.
  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(const std::string& utf8) = 0;
  virtual void setCursor(const CursorState&) {}
  virtual void beep() {}
};

}  // namespace platform
