#pragma once
// The host's input record of an effect call. Only what the engine reads of it so far.
#include "platform/hostapi/PF_UtilCallbacks.h"

struct PF_InData {
  PF_UtilCallbacks* utils = nullptr;  // the host's utility callbacks, or null
};

// The input record of the effect call in progress: set by the effect's entry point at the
// start of every call and null outside one, so that memory blocks made outside a host
// call come from the Memory Manager.
extern PF_InData* in_data;
