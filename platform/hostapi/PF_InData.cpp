/*
 * Gives the shared input-record pointer its single definition.
 */
#include "platform/hostapi/PF_InData.h"

// Constant-initialised, so already null when static constructors run; all threads share it.
PF_InData* in_data = nullptr;
