#pragma once
// The host's suites: tables of functions the plug-in acquires by name and version through
// the basic suite of the input record, and releases when done. A suite the host does not
// offer is refused with an error and no table.
#include "platform/hostapi/PF_Effect.h"

typedef int32_t SPErr;
typedef int32_t A_Err;
typedef int32_t AEGP_PluginID;
typedef void* AEGP_GlobalRefcon;

constexpr SPErr kSPNoError = 0;
constexpr SPErr kSPSuiteNotFoundError = 0x53214e46;  // 'S!NF'

struct SPBasicSuite {
  SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  SPErr (*ReleaseSuite)(const char* name, int32_t version);
};

constexpr const char* kAEGPUtilitySuite = "AEGP Utility Suite";
constexpr const char* kPFAppSuite = "PF AE App Suite";
constexpr const char* kPFParamUtilsSuite = "PF Param Utils Suite";

// Design: every suite takes its outputs last, through pointers.
struct AEGP_UtilitySuite3 {
  A_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const char* plugin_name, AEGP_PluginID* plugin_id);
};

// A colour of the host's interface, 16 bits a channel.
struct PF_App_Color {
  uint16_t red, green, blue;
};

struct PF_AppSuite1 {
  PF_Err (*PF_AppGetBgColor)(PF_App_Color* bg_colorP);
};

struct PF_AppSuite2 {
  PF_Err (*PF_IsRenderEngine)(PF_Boolean* render_engine);
};

struct PF_ParamUtilsSuite1 {
  PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* param);
};
