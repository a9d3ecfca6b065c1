/*
 * Holds the single process-wide services pointer, null until install sets it and replaced without
 * being deleted.
 */
#include "scene/MaterialServices.h"

namespace {

MaterialServices*& current() {
  static MaterialServices* services = nullptr;
  return services;
}

}  // namespace

void MaterialServices::install(MaterialServices* services) { current() = services; }

MaterialServices* MaterialServices::installed() { return current(); }
