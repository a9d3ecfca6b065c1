// The standalone application's run: start-up, the main window until the
// quit flag rises, and the end. The program's entry point chooses the
// screen and the alerts before it calls this.
#pragma once

#include <string>
#include <vector>

// The files arrive as one open-documents event (none: open-application),
// taken before the main window runs. 0 after a normal end, -1 when an
// Apple-event handler cannot be installed.
int QamMain(const std::vector<std::string>& files);
