#pragma once
// "AEGP Memory Suite" version 1: the host's handles, each made for one plug-in under a
// name the host shows when it reports a leak. A handle is locked to reach its bytes.
#include "platform/hostapi/AEGP_Types.h"

constexpr const char* kAEGPMemorySuite = "AEGP Memory Suite";
constexpr int32_t kAEGPMemorySuiteVersion1 = 1;

typedef uint64_t AEGP_MemSize;
typedef int32_t AEGP_MemFlag;
enum : AEGP_MemFlag { AEGP_MemFlag_NONE = 0, AEGP_MemFlag_CLEAR = 1 };

struct AEGP_MemorySuite1 {
  A_Err (*AEGP_NewMemHandle)(AEGP_PluginID plugin_id, const char* what, AEGP_MemSize size, AEGP_MemFlag flags,
                             AEGP_MemHandle* memH);
  A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle memH);
  A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle memH, void** ptr);
  A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle memH);
  A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle memH, AEGP_MemSize* size);
  // The bytes kept up to the smaller size; a locked handle may move.
  A_Err (*AEGP_ResizeMemHandle)(const char* what, AEGP_MemSize new_size, AEGP_MemHandle memH);
};
