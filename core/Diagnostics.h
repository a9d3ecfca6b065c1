// The one path for diagnostics. Library code never prints: it reports here,
// and the host (or a test) decides where messages go. The default sink is
// standard error; a host or test installs its own with Diagnostics::setSink,
// or collects messages for a scope with DiagnosticsCapture.
//
// Internal traces (how an algorithm went: a fallback taken, points merged)
// are reported at the debug level, which reaches the sink only while it is
// enabled; it is off by default, so a run shows only what a user needs.
//
// HV_CHECK states an internal invariant. A broken invariant aborts the test
// build (NDEBUG unset) so that a fault cannot pass unnoticed; in Release it
// is reported through the sink and the caller goes on with its fallback.
#pragma once

#include <string>
#include <vector>

class Diagnostics {
 public:
  // Receives one message (no trailing line break) and the context given
  // with it when the sink was installed.
  using Sink = void (*)(const char* message, void* context);

  // Formats one message and hands it to the sink; long messages are cut.
  static void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // A trace at the debug level: dropped unless debug messages are enabled.
  static void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void setDebugEnabled(bool on);
  static bool debugEnabled();

  // Installs a sink (null restores standard error) and returns the previous
  // one, with its context, so that a caller can put it back.
  static void setSink(Sink sink, void* context, Sink* previous = nullptr, void** previousContext = nullptr);

  // What a failed HV_CHECK does: abort in the test build, report in Release.
  [[noreturn]] static void checkFailedAbort(const char* file, int line, const char* condition, const char* what);
  static void checkFailedReport(const char* file, int line, const char* condition, const char* what);
};

// Collects every message reported while it lives, then restores the sink
// that was there before (on every path out, exceptions included).
class DiagnosticsCapture {
 public:
  DiagnosticsCapture();
  ~DiagnosticsCapture();
  DiagnosticsCapture(const DiagnosticsCapture&) = delete;
  DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

  const std::vector<std::string>& messages() const { return m_messages; }
  // True when some message contains the given text.
  bool contains(const char* text) const;

 private:
  static void collect(const char* message, void* context);
  std::vector<std::string> m_messages;
  Diagnostics::Sink m_previous = nullptr;
  void* m_previousContext = nullptr;
};

#ifdef NDEBUG
#define HV_CHECK(condition, what) \
  ((condition) ? (void)0 : Diagnostics::checkFailedReport(__FILE__, __LINE__, #condition, what))
#else
#define HV_CHECK(condition, what) \
  ((condition) ? (void)0 : Diagnostics::checkFailedAbort(__FILE__, __LINE__, #condition, what))
#endif
