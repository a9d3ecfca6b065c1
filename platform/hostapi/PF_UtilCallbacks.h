#pragma once
// The host's utility callbacks, as the effect host hands them to the plug-in in its input
// record. A callback the host does not offer is a null pointer. The host's handles are
// Memory Manager handles (a pointer to the block's master pointer), so a step the host
// leaves out may fall back on our own call.
#include <cstdint>
#include "platform/memory/MacTypes.h"

typedef int32_t PF_Err;
typedef Handle PF_Handle;
typedef uint64_t A_HandleSize;
// The host's reference to the calling effect instance, handed back with every callback.
typedef struct PF_ProgressInfo* PF_ProgPtr;

constexpr PF_Err PF_Err_NONE = 0;
constexpr PF_Err PF_Err_OUT_OF_MEMORY = 4;
constexpr PF_Err PF_Err_INTERNAL_STRUCT_DAMAGED = 512;
constexpr PF_Err PF_Err_INVALID_INDEX = 513;
constexpr PF_Err PF_Err_UNRECOGNIZED_PARAM_TYPE = 514;
constexpr PF_Err PF_Err_INVALID_CALLBACK = 515;
constexpr PF_Err PF_Err_BAD_CALLBACK_PARAM = 516;
constexpr PF_Err PF_Interrupt_CANCEL = 517;

// What get_platform_data answers. Design: the executable's path is a text of at most
// PF_MAX_PATH bytes (with its terminator) written into the caller's buffer.
enum : int32_t { PF_PlatData_EXE_FILE_PATH = 6 };
constexpr int PF_MAX_PATH = 1024;

struct PF_UtilCallbacks {
  PF_Handle (*host_new_handle)(A_HandleSize size);
  void* (*host_lock_handle)(PF_Handle h);
  void (*host_unlock_handle)(PF_Handle h);
  void (*host_dispose_handle)(PF_Handle h);
  A_HandleSize (*host_get_handle_size)(PF_Handle h);
  PF_Err (*host_resize_handle)(A_HandleSize new_size, PF_Handle* h);
  PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, int32_t which, void* data);
};
