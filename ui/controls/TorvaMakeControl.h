// Controls are made one by one; a failed allocation escapes as the
// allocation failure of `what`, so a half-built window is never shown.
#pragma once

#include <new>
#include <utility>

#include "core/Failure.h"

template <class T, class... Args>
T* TorvaMakeControl(const char* what, Args&&... args) {
  T* control = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!control) throw Failure::allocation(what);
  return control;
}
