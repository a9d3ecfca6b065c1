#pragma once
// The screen shown in one desktop window through SDL2, with input taken
// from that window. Made only by an explicit choice (ScreenChoice.h).
#include <memory>

#include "platform/toolbox/ScreenBackend.h"

namespace platform {

class SdlBackend : public ScreenBackend {
 public:
  // Null (with a message) when no display can be opened.
  static std::unique_ptr<SdlBackend> open(int width, int height, std::string* error = nullptr);
  ~SdlBackend() override;

  bool headless() const override { return false; }
  double now() const override;
  void waitUntil(double time, RawInputQueue& queue) override;
  void present(const PixelBuffer& screen) override;
  bool wantsPresent() const override { return true; }
  std::string clipboardText() override;
  void setClipboardText(const std::string& utf8) override;
  void setCursor(const CursorState& cursor) override;

 private:
  struct Impl;
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> fImpl;
};

}  // namespace platform
