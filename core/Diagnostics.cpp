/*
 * Formats diagnostic messages and passes them to one process-wide sink, which is standard error
 * until another is installed. Reports, enabled debug traces and failed checks end in the same
 * delivery step, which uses the sink and its context as a pair. A capture takes over that pair
 * while it lives and puts the former one back when destroyed, so nested captures must end in the
 * reverse order of their creation.
 */
#include "core/Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void standardErrorSink(const char* message, void*) { std::fprintf(stderr, "%s\n", message); }

// The process has one thread; the sink is the one piece of state diagnostics need.
Diagnostics::Sink gSink = standardErrorSink;
void* gContext = nullptr;
bool gDebug = false;

void deliver(const char* format, va_list args) {
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  // One message is one line: a trailing line break belongs to the sink.
  std::size_t n = std::strlen(buffer);
  while (n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
  gSink(buffer, gContext);
}

}  // namespace

void Diagnostics::report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  deliver(format, args);
  va_end(args);
}

void Diagnostics::debug(const char* format, ...) {
  if (!gDebug) return;
  va_list args;
  va_start(args, format);
  deliver(format, args);
  va_end(args);
}

void Diagnostics::setDebugEnabled(bool on) { gDebug = on; }

bool Diagnostics::debugEnabled() { return gDebug; }

// The old pair is handed out before the new one is stored. A null sink also clears the context,
// since the default sink ignores it.
void Diagnostics::setSink(Sink sink, void* context, Sink* previous, void** previousContext) {
  if (previous) *previous = gSink;
  if (previousContext) *previousContext = gContext;
  gSink = sink ? sink : standardErrorSink;
  gContext = sink ? context : nullptr;
}

// Reports first, so that the message has reached the sink before the process ends.
void Diagnostics::checkFailedAbort(const char* file, int line, const char* condition, const char* what) {
  checkFailedReport(file, line, condition, what);
  std::abort();
}

void Diagnostics::checkFailedReport(const char* file, int line, const char* condition, const char* what) {
  report("check failed at %s:%d: %s (%s)", file, line, what, condition);
}

DiagnosticsCapture::DiagnosticsCapture() { Diagnostics::setSink(collect, this, &m_previous, &m_previousContext); }

DiagnosticsCapture::~DiagnosticsCapture() { Diagnostics::setSink(m_previous, m_previousContext); }

bool DiagnosticsCapture::contains(const char* text) const {
  for (const std::string& m : m_messages)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

void DiagnosticsCapture::collect(const char* message, void* context) {
  static_cast<DiagnosticsCapture*>(context)->m_messages.emplace_back(message);
}
