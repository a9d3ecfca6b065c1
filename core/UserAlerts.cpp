/*
 * Routes a message either to the installed handler or to the diagnostics sink, and turns the
 * outcome into an answer whose button the message really has. show makes the choice and falls back
 * on report, which asks nobody. The handler and its context are process-wide and change together
 * through setHandler, which the scope class calls once to install and once to restore.
 */
#include "core/UserAlerts.h"

#include <ostream>

#include "core/Diagnostics.h"

namespace {

// The process has one thread; the handler is the one piece of state alerts need.
UserAlerts::Handler gHandler = nullptr;
void* gContext = nullptr;

bool hasButton(const UserAlertMessage& message, eUserAnswer answer) {
  switch (answer) {
    case eUserAnswer::kButton1: return true;
    case eUserAnswer::kButton2: return message.button2 != nullptr;
    case eUserAnswer::kButton3: return message.button3 != nullptr;
  }
  // Reached by a value outside the enumeration, such as a handler's cast from 0; it counts as a
  // missing button.
  return false;
}

// A default that names a missing button falls back to the first one, which
// every message has.
eUserAnswer defaultOf(const UserAlertMessage& message) {
  return hasButton(message, message.defaultAnswer) ? message.defaultAnswer : eUserAnswer::kButton1;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

eUserAnswer UserAlerts::report(const UserAlertMessage& message) noexcept {
  try {
    // The text goes in as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    Diagnostics::report("%s", orEmpty(message.text));
  } catch (...) {
    // A sink that cannot take the message loses it; the caller goes on.
  }
  return defaultOf(message);
}

eUserAnswer UserAlerts::show(const UserAlertMessage& message) noexcept {
  if (!gHandler) return report(message);
  try {
    const eUserAnswer answer = gHandler(message, gContext);
    // With only button 1 and 2 titled, an answer of kButton3 is replaced by the default.
    return hasButton(message, answer) ? answer : defaultOf(message);
  } catch (...) {
    return report(message);
  }
}

eUserAnswer UserAlerts::show(const char* text) noexcept {
  UserAlertMessage message;
  message.text = text;
  return show(message);
}

void UserAlerts::setHandler(Handler handler, void* context, Handler* previous, void** previousContext) {
  // The old pair is handed out before it is overwritten; afterwards it could not be restored.
  if (previous) *previous = gHandler;
  if (previousContext) *previousContext = gContext;
  gHandler = handler;
  gContext = handler ? context : nullptr;
}

UserAlerts::Handler UserAlerts::handler() { return gHandler; }

UserAlertsScope::UserAlertsScope(UserAlerts::Handler handler, void* context) {
  UserAlerts::setHandler(handler, context, &m_previous, &m_previousContext);
}

// Restores what this scope found, so nested scopes must end in reverse order, or an older handler
// comes back too early.
UserAlertsScope::~UserAlertsScope() { UserAlerts::setHandler(m_previous, m_previousContext); }

void PrintTo(eUserAnswer answer, std::ostream* os) { *os << "button " << static_cast<int>(answer); }

void PrintTo(const UserAlertMessage& message, std::ostream* os) {
  *os << "alert (style " << static_cast<int>(message.style) << ") \"" << orEmpty(message.text) << "\" ["
      << orEmpty(message.button1);
  if (message.button2) *os << " | " << message.button2;
  if (message.button3) *os << " | " << message.button3;
  *os << "] default ";
  PrintTo(message.defaultAnswer, os);
}
