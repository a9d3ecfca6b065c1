// The process-wide state of the effect's entry point: one copy per loaded
// plug-in, zero at load, read by every command's handler.
#pragma once

#include <cstdint>

#include "platform/hostapi/PF_Suites.h"

class TorvaAppAE;

extern PF_Err gAEErr;
extern bool gInEvent;
extern int16_t gResFile;
extern bool gAE5Version, gAE6Version, gAE7Version;
extern AEGP_PluginID gPluginID;
extern char* gAppState;
extern bool gNoECWRefresh;
extern bool gInCustomUI;
extern bool gHaveICheckedImages;
extern char gPluginName[256];
extern const char* const gHvnBuildID;
// The live handle of the last flatten, taken back by the re-setup that follows it.
extern PF_Handle gFlatUnflatTimeSaver;

// The host codes that change behaviour.
constexpr A_long kHostFXTC = PF_FourCC("FXTC");
constexpr A_long kHostPrMr = PF_FourCC("PrMr");
constexpr A_long kHostMOTN = PF_FourCC("MOTN");
constexpr A_long kHostKeyG = PF_FourCC("KeyG");

// Whether the host's effect API is at least major.minor.
bool HostVersionAtLeast(const PF_InData* in, int major, int minor);

// The host's suite of a name and version for the length of a scope; null
// when the host has no basic suite or refuses it.
class HostSuite {
 public:
  HostSuite(const PF_InData* in, const char* name, int32_t version);
  ~HostSuite();
  HostSuite(const HostSuite&) = delete;
  HostSuite& operator=(const HostSuite&) = delete;
  template <class T>
  const T* as() const {
    return static_cast<const T*>(suite);
  }

 private:
  SPBasicSuite* basic = nullptr;
  const char* name;
  int32_t version;
  const void* suite = nullptr;
};
