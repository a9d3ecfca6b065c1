// UserAlerts: the one way the data layers (materials, animation, render,
// exchange) put a message in front of the user. They sit below the toolkit
// and a render or a batch must never wait on a dialog, so they only describe
// the message and its buttons; the application decides what becomes of it.
// An interactive program installs a handler that shows the toolkit's alert;
// without one (a host render, an import, a test) the message goes to the
// diagnostics sink and the answer the message names as its default is taken.
//
// Neither path throws, and the one without a handler allocates nothing: a
// render that warns finishes its frame.
#pragma once

#include <iosfwd>

enum class eUserAlertStyle { kCaution = 1, kNote = 2, kStop = 3, kPlain = 4 };

// The button a message was answered with.
enum class eUserAnswer { kButton1 = 1, kButton2 = 2, kButton3 = 3 };

struct UserAlertMessage {
  const char* text = "";
  eUserAlertStyle style = eUserAlertStyle::kCaution;
  // Button titles; button 1 is always there, a null title leaves 2 or 3 out.
  const char* button1 = "OK";
  const char* button2 = nullptr;
  const char* button3 = nullptr;
  // The answer taken when nobody is asked; it names a button that is there.
  eUserAnswer defaultAnswer = eUserAnswer::kButton1;
};

void PrintTo(const UserAlertMessage& message, std::ostream* os);
void PrintTo(eUserAnswer answer, std::ostream* os);

class UserAlerts {
 public:
  // Puts the message in front of the user and answers the button pressed.
  using Handler = eUserAnswer (*)(const UserAlertMessage& message, void* context);

  // Hands the message to the installed handler, or without one reports it.
  // An answer naming a button the message lacks, or a handler that throws,
  // gives the default answer.
  static eUserAnswer show(const UserAlertMessage& message) noexcept;
  // A one-button caution alert with the text.
  static eUserAnswer show(const char* text) noexcept;
  // The message to the diagnostics sink and the default answer, asking
  // nobody: for a caller that knows nobody is there to answer.
  static eUserAnswer report(const UserAlertMessage& message) noexcept;

  // Installs a handler (null: none) and returns the previous one, with its
  // context, so that a caller can put it back.
  static void setHandler(Handler handler, void* context, Handler* previous = nullptr, void** previousContext = nullptr);
  static Handler handler();
};

// Installs a handler while it lives, then puts back the one before (on
// every path out).
class UserAlertsScope {
 public:
  UserAlertsScope(UserAlerts::Handler handler, void* context);
  ~UserAlertsScope();
  UserAlertsScope(const UserAlertsScope&) = delete;
  UserAlertsScope& operator=(const UserAlertsScope&) = delete;

 private:
  UserAlerts::Handler m_previous = nullptr;
  void* m_previousContext = nullptr;
};
