#pragma once
// The screen kept in memory, for tests and CI. Its clock starts at 0 and
// moves only when scripted input is taken or the event calls wait, so a
// test decides exactly how much time passes.
#include "platform/toolbox/ScreenBackend.h"

namespace platform {

class HeadlessBackend : public ScreenBackend {
 public:
  bool headless() const override { return true; }
  double now() const override { return fNow; }
  void reachTime(double t) override;
  void waitUntil(double time, RawInputQueue& queue) override;
  std::string clipboardText() override { return fClipboard; }
  void setClipboardText(const std::string& utf8) override { fClipboard = utf8; }
  void setCursor(const CursorState& cursor) override { fCursor = cursor; }
  void beep() override { ++fBeeps; }

  const CursorState& cursor() const { return fCursor; }
  int beeps() const { return fBeeps; }

 private:
  double fNow = 0;
  std::string fClipboard;
  CursorState fCursor;
  int fBeeps = 0;
};

}  // namespace platform
