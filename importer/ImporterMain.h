// The importer's entry point and the host's callbacks. Nothing thrown
// crosses into the host: every function answers a host error code.
#pragma once

#include "platform/hostapi/AEGP_ImportSuites.h"

// Registers the import kind "Kinemastral Project" with the host.
A_Err ImporterEntry(SPBasicSuite* basic, int32_t major, int32_t minor, const char* filePath, const char* resPath,
                    AEGP_PluginID pluginID, AEGP_GlobalRefcon* globalRefcon);
A_Err DeathHook(AEGP_GlobalRefcon globalRefcon, AEGP_DeathRefcon deathRefcon);
A_Err VerifyFileImportable(const char* path, AE_FIM_Refcon refcon, A_Boolean* importable);
// Loads the file as a scene in an engine of its own and converts it into
// the host project; 0, 1 for a file that is no readable scene, 4 for one
// that cannot be opened, or the host's own code.
A_Err ImportFile(const char* path, AE_FIM_ImportOptions options, int32_t flags, AEGP_ItemH* importedItem,
                 AE_FIM_Refcon refcon);

// The import kind as registered.
constexpr const char* kImportKindName = "Kinemastral Project";
constexpr AE_FIM_ImportFlags kImportFlags = AE_FIM_ImportFlag_COMP;
