// The deliverable's one exported function: the host resolves it by name
// (kImporterEntryName) and calls it once when it loads the plug-in.
#include "importer/ImporterMain.h"

extern "C" __attribute__((visibility("default"))) A_Err ImporterMain(SPBasicSuite* basic, int32_t major, int32_t minor,
                                                                     const char* filePath, const char* resPath,
                                                                     AEGP_PluginID pluginID,
                                                                     AEGP_GlobalRefcon* globalRefcon) {
  return ImporterEntry(basic, major, minor, filePath, resPath, pluginID, globalRefcon);
}
