/*
 * Shows user alerts as message boxes when someone is there to answer, and otherwise hands them to
 * UserAlerts::report. TorvaInteractiveAlert is the handler, which the install and remove functions
 * at the end put in place and take away. A box that ends without a usable button also falls back
 * to the report, so each path gives an answer.
 */
#include "app/TorvaUserAlerts.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "ui/toolkit/qrAlert.h"

namespace {

// Without an application object nothing says the use is quiet: the program
// that installed the handler is interactive.
bool someoneIsThere() {
  const TorvaApp* app = GetApp();
  return !app || objmgr::Interactive(*app);
}

// TorvaInteractiveAlert casts one style straight to the other, so the numbers must agree; changing
// either enum alone stops the build here.
static_assert(static_cast<long>(eUserAlertStyle::kCaution) == qrAlert::eAlertCaution &&
              static_cast<long>(eUserAlertStyle::kNote) == qrAlert::eAlertNote &&
              static_cast<long>(eUserAlertStyle::kStop) == qrAlert::eAlertStop &&
              static_cast<long>(eUserAlertStyle::kPlain) == qrAlert::eAlertPlain);

// True only for a caution with a single "OK" button, since qrShowAlert is given just the text and
// could not show other labels. The null test on button1 must come before strcmp.
bool plainCaution(const UserAlertMessage& m) {
  return m.style == eUserAlertStyle::kCaution && !m.button2 && !m.button3 && m.button1 &&
         std::strcmp(m.button1, "OK") == 0;
}

}  // namespace

eUserAnswer TorvaInteractiveAlert(const UserAlertMessage& message, void*) {
  if (!someoneIsThere()) return UserAlerts::report(message);
  if (plainCaution(message)) return qrShowAlert(message.text) ? eUserAnswer::kButton1 : UserAlerts::report(message);
  const long hit = qrAlert::ShowAlert(nullptr, message.text, message.button1, message.button2, message.button3,
                                      static_cast<qrAlert::eAlertStyle>(message.style));
  // Checked before the cast, so a result outside the three buttons never becomes an answer.
  if (hit < qrAlert::eAlertButton1 || hit > qrAlert::eAlertButton3) return UserAlerts::report(message);
  return static_cast<eUserAnswer>(hit);
}

void TorvaInstallInteractiveAlerts() { UserAlerts::setHandler(TorvaInteractiveAlert, nullptr); }

void TorvaRemoveInteractiveAlerts() {
  // Takes away only its own handler; one that somebody else has set since stays in place.
  if (UserAlerts::handler() == TorvaInteractiveAlert) UserAlerts::setHandler(nullptr, nullptr);
}
