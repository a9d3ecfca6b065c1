#pragma once
// Which back end shows the screen. The headless one is the default; the
// desktop window is chosen by a program, never by a test.
#include <string>

namespace platform {

// Starts the screen over in a desktop window of the given size (SDL2);
// false, with the screen left headless, when no display can be opened.
bool UseDesktopScreen(int width, int height, std::string* error = nullptr);
// The setting HALVOREN_SCREEN=desktop picks the desktop window, anything
// else (or none) the headless screen. Programs call it once at start.
bool ChooseScreenFromSettings(int width, int height);
// Whether the settings ask for the desktop window.
bool DesktopScreenRequested();

}  // namespace platform
