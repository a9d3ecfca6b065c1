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

struct PF_AppSuite2 {
  PF_Err (*PF_IsRenderEngine)(PF_Boolean* render_engine);
};

struct PF_ParamUtilsSuite1 {
  PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* param);
};

// The composition's camera, lights and layers, as the effect reads them to
// place the scene (host matrices are row vectors, translation in the last
// row, in the composition's pixels: origin top left, y down, z into the
// screen).
typedef struct _AEGP_LayerOpaque* AEGP_LayerH;
typedef struct _AEGP_CompOpaque* AEGP_CompH;
typedef double A_FpLong;
typedef int16_t A_short;
typedef uint8_t A_Boolean;

struct A_Time {
  A_long value;
  A_u_long scale;
};

struct A_Matrix4 {
  A_FpLong mat[4][4];
};

constexpr const char* kAEGPPFInterfaceSuite = "AEGP PF Interface Suite";
constexpr const char* kAEGPLayerSuite = "AEGP Layer Suite";
constexpr const char* kAEGPStreamSuite = "AEGP Stream Suite";
constexpr const char* kAEGPLightSuite = "AEGP Light Suite";

typedef int32_t AEGP_ObjectType;
enum : AEGP_ObjectType { AEGP_ObjectType_AV = 0, AEGP_ObjectType_LIGHT = 1, AEGP_ObjectType_CAMERA = 2 };

typedef int32_t AEGP_LTimeMode;
enum : AEGP_LTimeMode { AEGP_LTimeMode_LayerTime = 0, AEGP_LTimeMode_CompTime = 1 };

typedef int32_t AEGP_LightType;
enum : AEGP_LightType {
  AEGP_LightType_PARALLEL = 0,
  AEGP_LightType_SPOT = 1,
  AEGP_LightType_POINT = 2,
  AEGP_LightType_AMBIENT = 3,
};

typedef int32_t AEGP_LayerStream;
enum : AEGP_LayerStream {
  AEGP_LayerStream_ZOOM = 11,
  AEGP_LayerStream_INTENSITY = 16,
  AEGP_LayerStream_COLOR = 17,
  AEGP_LayerStream_CONE_ANGLE = 18,
  AEGP_LayerStream_CONE_FEATHER = 19,
  AEGP_LayerStream_SHADOW_DARKNESS = 20,
  AEGP_LayerStream_SHADOW_DIFFUSION = 21,
  AEGP_LayerStream_CASTS_SHADOWS = 28,
};

struct AEGP_ColorVal {
  A_FpLong alphaF, redF, greenF, blueF;
};

// A stream's value at a time: one number, or a colour.
union AEGP_StreamVal2 {
  A_FpLong one_d;
  AEGP_ColorVal color;
};

struct AEGP_PFInterfaceSuite1 {
  A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layer);
  A_Err (*AEGP_ConvertEffectToCompTime)(PF_ProgPtr effect_ref, A_long what_time, A_u_long time_scale,
                                        A_Time* comp_time);
  // No camera (null) is an answer, not an error.
  A_Err (*AEGP_GetEffectCamera)(PF_ProgPtr effect_ref, const A_Time* comp_time, AEGP_LayerH* camera_layer);
  A_Err (*AEGP_GetEffectCameraMatrix)(PF_ProgPtr effect_ref, const A_Time* comp_time, A_Matrix4* camera_matrix,
                                      A_FpLong* dist_to_image_plane, A_short* image_plane_width,
                                      A_short* image_plane_height);
};

struct AEGP_LayerSuite5 {
  A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layer, AEGP_CompH* comp);
  A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH comp, A_long* num_layers);
  A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH comp, A_long layer_index, AEGP_LayerH* layer);
  A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layer, AEGP_ObjectType* object_type);
  A_Err (*AEGP_IsVideoActive)(AEGP_LayerH layer, AEGP_LTimeMode time_mode, const A_Time* time, A_Boolean* active);
  A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH layer, const A_Time* comp_time, A_Matrix4* transform);
};

struct AEGP_StreamSuite4 {
  A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layer, AEGP_LayerStream which_stream, AEGP_LTimeMode time_mode,
                                    const A_Time* time, A_Boolean pre_expression, AEGP_StreamVal2* value);
};

struct AEGP_LightSuite1 {
  A_Err (*AEGP_GetLightType)(AEGP_LayerH light_layer, AEGP_LightType* light_type);
};
