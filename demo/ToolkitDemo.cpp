// The toolkit demo: a desktop window (SDL2) with an alert, then the export
// file dialog, then a last alert telling what was chosen. Run it from the
// build tree; HALVOREN_SCREEN=headless runs it without a display (the
// dialogs then wait for input that never comes, so it is for a look only).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ProgramEntry.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/ScreenChoice.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrFileSpec.h"

static int programMain() {
  const char* choice = std::getenv("HALVOREN_SCREEN");
  if (!(choice && std::string(choice) == "headless")) {
    std::string error;
    if (!platform::UseDesktopScreen(800, 600, &error)) {
      std::fprintf(stderr, "toolkit_demo: no desktop screen: %s\n", error.c_str());
      return 1;
    }
  }
  SetDeliverableResourceFolder(HALVOREN_RESOURCES);

  const long answer = qrAlert::ShowAlert(nullptr, "This is the toolkit's alert. Go on to the file dialog?", "Go On",
                                         "Quit", nullptr, qrAlert::eAlertNote);
  if (answer != qrAlert::eAlertButton1) return 0;

  qrFileSpec spec;
  qrFileSpec::eExportTypes format = qrFileSpec::eExportOBJ;
  qrFileSpec::eExportObjects objects = qrFileSpec::eExportSelected;
  qrFileSpec::eExportQuality quality = qrFileSpec::eQualityFull;
  bool option = false;
  float scale = 1;
  char prompt[] = "Export the selected objects";
  std::string message = "Nothing was chosen.";
  if (spec.ChooseExportFileSave(prompt, format, objects, quality, option, scale, false)) {
    char text[600];
    std::snprintf(text, sizeof text, "Chosen: %s (format %d, objects %d, quality %d, scale %.2f)",
                  spec.GetPath().c_str(), int(format), int(objects), int(quality), double(scale));
    message = text;
  }
  qrAlert::ShowAlert(nullptr, message.c_str(), "OK", nullptr, nullptr, qrAlert::eAlertPlain);
  return 0;
}

int main() {
  return runProgram("toolkit_demo", [&] { return programMain(); });
}
