/*
 * Starts the window server's screen over, with an SDL back end or without one, as the environment
 * setting decides.
 */
#include "platform/toolbox/ScreenChoice.h"

#include <cstdlib>
#include <cstring>

#include "platform/toolbox/SdlBackend.h"
#include "platform/toolbox/WindowServer.h"

namespace platform {

bool UseDesktopScreen(int width, int height, std::string* error) {
  // Opened before the server is reset, so a failure returns with the server's present screen
  // untouched.
  std::unique_ptr<SdlBackend> sdl = SdlBackend::open(width, height, error);
  if (!sdl) return false;
  WindowServer::get().reset(width, height, std::move(sdl));
  return true;
}

bool DesktopScreenRequested() {
  const char* setting = std::getenv("HALVOREN_SCREEN");
  return setting && std::strcmp(setting, "desktop") == 0;
}

bool ChooseScreenFromSettings(int width, int height) {
  if (DesktopScreenRequested()) return UseDesktopScreen(width, height);
  WindowServer::get().reset(width, height);
  return true;
}

}  // namespace platform
