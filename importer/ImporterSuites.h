// The host's suites as the importer reaches them: acquired by name and
// version through the basic suite kept by the entry point, released when
// the scope ends. A suite the host does not offer, or a function it leaves
// out of one, answers A_Err_MISSING_SUITE.
#pragma once

#include <utility>

#include "platform/hostapi/AEGP_Types.h"

class ImporterSuite {
 public:
  ImporterSuite(const char* name, int32_t version);
  ~ImporterSuite();
  ImporterSuite(const ImporterSuite&) = delete;
  ImporterSuite& operator=(const ImporterSuite&) = delete;

  // A_Err_MISSING_SUITE when the host refused the suite, else 0.
  A_Err error() const { return table ? A_Err_NONE : A_Err_MISSING_SUITE; }
  template <class T>
  const T* as() const {
    return static_cast<const T*>(table);
  }
  // Releases the suite now; the release's answer (0 when none was held).
  A_Err release();

 private:
  const char* name;
  int32_t version;
  const void* table = nullptr;
};

// Calls a suite function, or answers A_Err_MISSING_SUITE for one left out.
template <class Fn, class... Args>
A_Err HostCall(Fn fn, Args&&... args) {
  return fn ? A_Err(fn(std::forward<Args>(args)...)) : A_Err_MISSING_SUITE;
}

// Keeps the first failure of a run of calls: a later call's answer, even a
// success, never hides it.
inline void KeepFirst(A_Err& result, A_Err answer) {
  if (result == A_Err_NONE) result = answer;
}
