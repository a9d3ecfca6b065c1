// The application's alert handler played by a test: while it lives it is
// the installed handler, records every message it is asked (the texts
// copied, since the caller's may not outlive the call) and answers as told.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/UserAlerts.h"

namespace halvoren_test {

class AlertRecorder {
 public:
  struct Asked {
    std::string text;
    // "button1|button2|button3", "-" for a button left out.
    std::string buttons;
    eUserAlertStyle style;
    eUserAnswer defaultAnswer;
  };

  AlertRecorder() : m_scope(&AlertRecorder::handle, this) {}

  const std::vector<Asked>& asked() const { return m_asked; }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Asked& a : m_asked) out.push_back(a.text);
    return out;
  }

  void clear() { m_asked.clear(); }

  eUserAnswer answer = eUserAnswer::kButton1;
  // Throws instead of answering, as a handler whose screen is gone might.
  bool throws = false;

 private:
  static eUserAnswer handle(const UserAlertMessage& m, void* context) {
    auto* self = static_cast<AlertRecorder*>(context);
    const auto title = [](const char* t) { return std::string(t ? t : "-"); };
    self->m_asked.push_back(Asked{m.text ? m.text : "",
                                  title(m.button1) + "|" + title(m.button2) + "|" + title(m.button3), m.style,
                                  m.defaultAnswer});
    if (self->throws) throw std::runtime_error("no screen");
    return self->answer;
  }

  std::vector<Asked> m_asked;
  UserAlertsScope m_scope;
};

}  // namespace halvoren_test
