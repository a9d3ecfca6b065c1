#pragma once
// How the standalone program hears from outside: the files named on its
// command line arrive as one open-documents event, a termination signal
// (SIGTERM, SIGINT, SIGHUP) and the host closing the screen's window arrive
// as the quit event, and a launch without files as the open-application
// event. Events are posted to the queue the program's loop takes them from.
#include <string>
#include <vector>

namespace platform {

// Posts 'odoc' with the paths in their order (none: 'oapp'); false when
// the queue is full.
bool PostLaunchEvents(const std::vector<std::string>& paths);
// Posts 'quit' and marks the quit pending (WindowServer::quitPending)
// until its handler takes it: the modal loops open meanwhile end as Cancel.
bool PostQuitEvent();

// Catches the termination signals from now on; a signal is noted, and
// turned into the quit event by PostQuitIfSignalled. Safe to call again.
void WatchTerminationSignals();
// Posts the quit event while a signal is noted and no high-level event
// waits in the queue; true when one was posted. The note stays until a
// quit event reaches its handler, so a quit lost on the way is posted again.
bool PostQuitIfSignalled();
// A quit event reached its handler: the noted signal is served.
void TerminationServed();
// Whether a signal is noted and not yet turned into the quit event.
bool TerminationSignalled();
// The number of the signal noted last; 0 when none is.
int TerminationSignal();
// Waits up to the seconds for a termination signal (returns early when
// one arrives) without taking it.
void WaitForTerminationSignal(double seconds);

// The screen's host asking to quit (its window closed) posts the quit
// event. The window server forgets this when a screen starts over.
void ForwardHostQuitRequests();

}  // namespace platform
