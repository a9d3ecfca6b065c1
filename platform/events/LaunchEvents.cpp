#include "platform/events/LaunchEvents.h"

#include <signal.h>
#include <time.h>

#include <cmath>

#include "platform/events/AppleEvents.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/WindowServer.h"

namespace platform {

namespace {

volatile sig_atomic_t gSignalled = 0;

void noteSignal(int signal) { gSignalled = signal; }

}  // namespace

bool PostLaunchEvents(const std::vector<std::string>& paths) {
  if (paths.empty()) return PostAppleEvent(kCoreEventClass, kAEOpenApplication);
  std::vector<AEValue::Param> params(1);
  params[0].keyword = keyDirectObject;
  params[0].value = FileListValue(paths);
  return PostAppleEvent(kCoreEventClass, kAEOpenDocuments, std::move(params));
}

bool PostQuitEvent() {
  if (!PostAppleEvent(kCoreEventClass, kAEQuitApplication)) return false;
  // Dialogs open now end as Cancel and leave the event to the program's
  // loop, whose handler takes it.
  WindowServer::get().setQuitPending(true);
  return true;
}

void WatchTerminationSignals() {
  struct sigaction action = {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns early.
  action.sa_flags = 0;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

bool TerminationSignalled() { return gSignalled != 0; }

int TerminationSignal() { return gSignalled; }

bool PostQuitIfSignalled() {
  // A quit already waiting is not doubled; one that a dialog's own loop
  // took and dropped is posted again, until a handler receives it.
  EventRecord waiting;
  if (!gSignalled || EventAvail(highLevelEventMask, &waiting)) return false;
  return PostQuitEvent();
}

void TerminationServed() { gSignalled = 0; }

void WaitForTerminationSignal(double seconds) {
  if (gSignalled || !(seconds > 0)) return;
  timespec wait;
  wait.tv_sec = time_t(std::floor(seconds));
  wait.tv_nsec = long((seconds - std::floor(seconds)) * 1e9);
  // A signal ends the sleep early (EINTR); the flag then tells which.
  nanosleep(&wait, nullptr);
}

void ForwardHostQuitRequests() {
  WindowServer::get().setQuitHandler([] { PostQuitEvent(); });
}

}  // namespace platform
