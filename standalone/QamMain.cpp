#include "standalone/QamMain.h"

#include <memory>

#include "app/api/VeskApi.h"
#include "core/AFileSpec.h"
#include "core/TrackAllocation.h"
#include "platform/events/AppleEvents.h"
#include "platform/events/LaunchEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/EventManager.h"
#include "standalone/TorvaAppQam.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/setup/SetupStartUp.h"

int QamMain(const std::vector<std::string>& files) {
  StartTracking();
  InitCursor();
  SetPgmResFile(0);
  PanelsStartUp();
  SetupStartUp();
  platform::PostLaunchEvents(files);

  auto app = std::make_unique<TorvaAppQam>();
  TorvaAppQam::SetApp(app.get());
  app->Init(true);
  if (!TorvaAppQam::InstallAppleEventHandlers()) return -1;
  TorvaAppQam::QamSetupMenuBar();

  // A launch by opening documents loads them before the main window runs.
  EventRecord event;
  if (WaitNextEvent(highLevelEventMask, &event, 0, nullptr)) AEProcessAppleEvent(&event);

  app->DoMainWindow();
  TorvaAppQam::QamReleaseMenus();
  // The scenes go before the shared data they may refer to.
  app.reset();
  VeskApiFree();
  ReportTracking();
  return 0;
}
