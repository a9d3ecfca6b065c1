#pragma once
// The host's handle callbacks, as the effect host hands them to the plug-in in its input
// record. A callback the host does not offer is a null pointer. The host's handles are
// Memory Manager handles, so a step the host leaves out may fall back on our own call.
#include <cstdint>
#include "platform/memory/MacTypes.h"

typedef int32_t PF_Err;
typedef Handle PF_Handle;
typedef uint64_t A_HandleSize;

constexpr PF_Err PF_Err_NONE = 0;
constexpr PF_Err PF_Err_OUT_OF_MEMORY = 4;

struct PF_UtilCallbacks {
  PF_Handle (*host_new_handle)(A_HandleSize size);
  void* (*host_lock_handle)(PF_Handle h);
  void (*host_unlock_handle)(PF_Handle h);
  void (*host_dispose_handle)(PF_Handle h);
  A_HandleSize (*host_get_handle_size)(PF_Handle h);
  PF_Err (*host_resize_handle)(A_HandleSize new_size, PF_Handle* h);
};
