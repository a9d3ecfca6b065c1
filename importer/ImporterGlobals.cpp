/*
 * Holds the state shared across imports and turns the host API's version into three flags: 13.0
 * sets all three, 12.10 only the first.
 */
#include "importer/ImporterGlobals.h"

SPBasicSuite* gBasicSuite = nullptr;
AEGP_PluginID gPluginID = 0;
int16_t gResFile = 0;
int32_t gMajorVersion = 0, gMinorVersion = 0;
bool gAE5Version = false, gAE6Version = false, gAE7Version = false;

void SetImporterVersion(int32_t major, int32_t minor) {
  auto later = [&](int32_t laterThanMinor) { return major > 12 || (major == 12 && minor > laterThanMinor); };
  gAE5Version = later(9);
  gAE6Version = later(10);
  gAE7Version = later(11);
  gMajorVersion = major;
  gMinorVersion = minor;
}
