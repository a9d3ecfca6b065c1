/*
 * Keeps one borrowed link pointer and answers with a function-local static while it is null.
 */
#include "ui/panels/TorvaPanelsLink.h"

namespace {

TorvaPanelsLink* gInstalled = nullptr;

}  // namespace

TorvaPanelsLink& TorvaPanelsLink::Current() {
  static TorvaPanelsLink standIn;
  return gInstalled ? *gInstalled : standIn;
}

void TorvaPanelsLink::Install(TorvaPanelsLink* link) { gInstalled = link; }
