// The standalone application's entry point. The screen is headless unless
// HALVOREN_SCREEN=desktop asks for a desktop window; the files named on
// the command line are opened, and a termination signal (or closing the
// desktop window) quits as the File menu's Quit does.
//
// Headless, nobody is there to answer: the data layers' messages go to
// standard error as UTF-8 lines, with their default answers; a dialog
// that waits for an answer gets its default button, and the program waits
// for a signal in real time between events.
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/TorvaUserAlerts.h"
#include "core/Diagnostics.h"
#include "core/UserAlerts.h"
#include "platform/events/LaunchEvents.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventLoopTimers.h"
#include "platform/toolbox/ScrapStore.h"
#include "platform/toolbox/ScreenChoice.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "standalone/QamMain.h"

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// How often a noted signal is looked for.
constexpr double kSignalPoll = 0.05;

void pollSignals(EventLoopTimerRef, void*) { platform::PostQuitIfSignalled(); }

// On the desktop screen a signal arrives as the screen's quit request, at
// once, so nothing polls while the program waits for its user. Its quit
// event is then posted again until a handler takes it (a dialog's own loop
// may take it and drop it).
EventLoopTimerRef gRepost = nullptr;

void repostQuit(EventLoopTimerRef timer, void*) {
  platform::PostQuitIfSignalled();
  if (platform::TerminationSignalled()) return;
  RemoveEventLoopTimer(timer);
  gRepost = nullptr;
}

void repostUntilServed() {
  if (!gRepost)
    InstallEventLoopTimer(GetMainEventLoop(), kSignalPoll, kSignalPoll, NewEventLoopTimerUPP(repostQuit), nullptr,
                          &gRepost);
}

void hostQuitRequest() {
  if (!platform::TerminationSignalled()) {
    platform::PostQuitEvent();
    return;
  }
  platform::PostQuitIfSignalled();
  repostUntilServed();
}

// Messages are Mac OS Roman with carriage returns; the terminal reads
// UTF-8 lines.
void toStandardError(const char* message, void*) {
  std::fprintf(stderr, "%s\n", platform::ScrapStore::textToHost(message).c_str());
}

// Headless idle time: a dialog that waits for an answer gets Return (its
// default button), then, still there, Escape (its cancel button); the rest
// of the time the program sleeps a tick or until a signal comes.
DialogRef gWaiting = nullptr;
int gAnswers = 0;

void typeKey(platform::HostKey key) {
  platform::WindowServer& server = platform::WindowServer::get();
  platform::RawInput press;
  press.kind = platform::RawInput::Kind::KeyDown;
  press.key = key;
  press.when = server.now();
  platform::RawInput release = press;
  release.kind = platform::RawInput::Kind::KeyUp;
  server.rawInput().push_back(press);
  server.rawInput().push_back(release);
}

void headlessIdle() {
  platform::PostQuitIfSignalled();
  DialogRef front = GetDialogFromWindow(FrontNonFloatingWindow());
  if (front != gWaiting) {
    gWaiting = front;
    gAnswers = 0;
  }
  if (front && gAnswers < 2 && platform::WindowServer::get().rawInput().empty()) {
    typeKey(gAnswers++ == 0 ? platform::HostKey::Return : platform::HostKey::Escape);
    return;
  }
  platform::WaitForTerminationSignal(1.0 / 60);
  platform::PostQuitIfSignalled();
}

int run(int argc, char** argv) {
  Diagnostics::setSink(toStandardError, nullptr);
  platform::WatchTerminationSignals();
  platform::ChooseScreenFromSettings(kScreenWidth, kScreenHeight);
  platform::ForwardHostQuitRequests();
  platform::WindowServer& server = platform::WindowServer::get();
  EventLoopTimerRef poll = nullptr;
  if (server.backend().headless()) {
    server.setIdleLimit(std::numeric_limits<double>::infinity());
    server.setIdleHandler(headlessIdle);
    InstallEventLoopTimer(GetMainEventLoop(), kSignalPoll, kSignalPoll, NewEventLoopTimerUPP(pollSignals), nullptr,
                          &poll);
  } else {
    TorvaInstallInteractiveAlerts();
    server.setQuitHandler(hostQuitRequest);
    // A signal noted before the screen could turn it into a request is
    // posted from the first event wait on, behind the files to open: taken
    // before them, it would be spent before the main window runs.
    if (platform::TerminationSignalled()) repostUntilServed();
  }
  std::vector<std::string> files(argv + 1, argv + argc);
  const int answer = QamMain(files);
  if (poll) RemoveEventLoopTimer(poll);
  if (gRepost) RemoveEventLoopTimer(gRepost);
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (...) {
    UserAlerts::show("Unexpected error - TorvaQam cancelled");
  }
  return 1;
}
