// The importer's process globals: set by the entry point, kept from one
// import to the next (everything of a scene lives only inside an import).
#pragma once

#include <cstdint>

#include "platform/hostapi/AEGP_Types.h"

extern SPBasicSuite* gBasicSuite;  // every later suite request, the memory blocks' too
extern AEGP_PluginID gPluginID;
extern int16_t gResFile;  // the plug-in's own resource file; 0 until the first registration
extern int32_t gMajorVersion, gMinorVersion;
// The host API's version is later than 12.9, 12.10 and 12.11.
extern bool gAE5Version, gAE6Version, gAE7Version;

// Sets the version globals from the host API's version.
void SetImporterVersion(int32_t major, int32_t minor);

// The name the host shows for each memory block of the engine.
constexpr const char* kImportHandleName = "KM Importer Handle";
