// Frees the scene API's shared data that a test's Init built, as the tests
// after it expect to find none; data that was there before stays.
#pragma once

#include "app/api/VeskApi.h"

namespace apptest {

class SharedDataScope {
 public:
  SharedDataScope() : before(getPresetsScene() != nullptr) {}
  ~SharedDataScope() {
    if (!before) VeskApiFree();
  }
  SharedDataScope(const SharedDataScope&) = delete;
  SharedDataScope& operator=(const SharedDataScope&) = delete;

 private:
  bool before;
};

}  // namespace apptest
