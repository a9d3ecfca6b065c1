/*
 * Defines the state shared between host calls, a host version test and a scoped suite holder.
 */
#include "effect/EffectGlobals.h"

PF_Err gAEErr = 0;
bool gInEvent = false;
int16_t gResFile = 0;
bool gAE5Version = false, gAE6Version = false, gAE7Version = false;
AEGP_PluginID gPluginID = 0;
char* gAppState = nullptr;
bool gNoECWRefresh = false;
bool gInCustomUI = false;
bool gHaveICheckedImages = false;
char gPluginName[256] = {};
const char* const gHvnBuildID = "121";
PF_Handle gFlatUnflatTimeSaver = nullptr;

// The minor number counts only when the majors are equal: asked for 12.10, a 12.9 host fails and a
// 13.0 host passes.
bool HostVersionAtLeast(const PF_InData* in, int major, int minor) {
  return in->version.major > major || (in->version.major == major && in->version.minor >= minor);
}

HostSuite::HostSuite(const PF_InData* in, const char* suiteName, int32_t suiteVersion)
    : name(suiteName), version(suiteVersion) {
  if (!in || !in->pica_basicP || !in->pica_basicP->AcquireSuite) return;
  const void* table = nullptr;
  if (in->pica_basicP->AcquireSuite(name, version, &table) != kSPNoError || !table) return;
  // Both members are set after a successful acquire, so the destructor's test of suite never
  // releases one that was refused.
  basic = in->pica_basicP;
  suite = table;
}

HostSuite::~HostSuite() {
  if (suite && basic->ReleaseSuite) basic->ReleaseSuite(name, version);
}
