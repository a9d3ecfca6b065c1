#pragma once
// The host's input record of an effect call: what the host tells the plug-in about the call
// (the host, its version, the time, the frame size) and the callbacks and suites it offers.
#include "platform/hostapi/PF_UtilCallbacks.h"

struct PF_InteractCallbacks;
struct SPBasicSuite;

typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int32_t PF_Fixed;  // 16.16 fixed point

struct PF_SpecVersion {
  int16_t major = 0;
  int16_t minor = 0;
};

struct PF_RationalScale {
  A_long num = 1;
  A_u_long den = 1;
};

// Host identifiers are four characters packed big end first ('FXTC').
constexpr A_long PF_FourCC(const char (&s)[5]) {
  return A_long((uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
                uint32_t(uint8_t(s[3])));
}

struct PF_InData {
  PF_UtilCallbacks* utils = nullptr;  // the host's utility callbacks, or null
  PF_InteractCallbacks* inter = nullptr;
  PF_ProgPtr effect_ref = nullptr;
  SPBasicSuite* pica_basicP = nullptr;  // the basic suite: every other suite by name and version
  PF_SpecVersion version;
  A_long appl_id = 0;
  A_long quality = 0;
  A_long current_time = 0;
  A_long time_step = 0;
  A_long total_time = 0;
  A_long local_time_step = 0;
  A_u_long time_scale = 0;
  PF_Fixed shutter_angle = 0;
  A_long width = 0;
  A_long height = 0;
  PF_RationalScale downsample_x, downsample_y;
  PF_RationalScale pixel_aspect_ratio;
  A_long num_params = 0;
  PF_Handle sequence_data = nullptr;
  PF_Handle global_data = nullptr;
  PF_Fixed shutter_phase = 0;  // 16.16 fixed point, like shutter_angle
};

// The input record of the effect call in progress: set by the effect's entry point at the
// start of every call and null outside one, so that memory blocks made outside a host
// call come from the Memory Manager.
extern PF_InData* in_data;
