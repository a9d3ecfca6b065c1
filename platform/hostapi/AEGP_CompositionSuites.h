#pragma once
// The composition's camera and lights as the effect reads them to place its
// scene (host matrices are row vectors, translation in the last row, in the
// composition's pixels: origin top left, y down, z into the screen), beside
// the layer and stream suites it shares with the importer.
#include "platform/hostapi/AEGP_ProjectSuites.h"
#include "platform/hostapi/AEGP_StreamSuites.h"

constexpr const char* kAEGPPFInterfaceSuite = "AEGP PF Interface Suite";
constexpr const char* kAEGPLightSuite = "AEGP Light Suite";

typedef int32_t AEGP_LightType;
enum : AEGP_LightType {
  AEGP_LightType_PARALLEL = 0,
  AEGP_LightType_SPOT = 1,
  AEGP_LightType_POINT = 2,
  AEGP_LightType_AMBIENT = 3,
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

struct AEGP_LightSuite1 {
  A_Err (*AEGP_GetLightType)(AEGP_LayerH light_layer, AEGP_LightType* light_type);
};
