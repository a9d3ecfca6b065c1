#pragma once
// The host's streams (a layer's animatable properties) and their keyframes. A stream
// reference and a value record the plug-in is given are its to dispose of.
#include "platform/hostapi/AEGP_Types.h"

typedef int32_t AEGP_LayerStream;
enum : AEGP_LayerStream {
  AEGP_LayerStream_ANCHORPOINT = 0,
  AEGP_LayerStream_POSITION = 1,
  AEGP_LayerStream_SCALE = 2,
  AEGP_LayerStream_ORIENTATION = 10,
  AEGP_LayerStream_ZOOM = 11,
  AEGP_LayerStream_APERTURE = 14,
  AEGP_LayerStream_INTENSITY = 16,
  AEGP_LayerStream_COLOR = 17,
  AEGP_LayerStream_CONE_ANGLE = 18,
  AEGP_LayerStream_CONE_FEATHER = 19,
  AEGP_LayerStream_SHADOW_DARKNESS = 20,
  AEGP_LayerStream_SHADOW_DIFFUSION = 21,
  AEGP_LayerStream_CASTS_SHADOWS = 28,
};

// A stream's value: a point, one number or a colour.
union AEGP_StreamVal2 {
  A_FloatPoint3 three_d;
  A_FloatPoint two_d;
  double one_d;
  AEGP_ColorVal color;
};
struct AEGP_StreamValue2 {
  AEGP_StreamRefH streamH = nullptr;
  AEGP_StreamVal2 val{};
};

typedef int32_t AEGP_KeyframeIndex;

// "AEGP Stream Suite" version 4.
constexpr const char* kAEGPStreamSuite = "AEGP Stream Suite";
constexpr int32_t kAEGPStreamSuiteVersion4 = 4;
struct AEGP_StreamSuite4 {
  A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID plugin_id, AEGP_LayerH layer, AEGP_LayerStream which,
                                  AEGP_StreamRefH* streamP);
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH stream);
  // Sets the stream's one value (a stream without keyframes).
  A_Err (*AEGP_SetStreamValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream, AEGP_StreamValue2* value);
  A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2* value);
  // A layer's stream read at a time without a reference (the effect's lights
  // and camera).
  A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layer, AEGP_LayerStream which_stream, AEGP_LTimeMode time_mode,
                                    const A_Time* time, A_Boolean pre_expression, AEGP_StreamVal2* value);
};

// "AEGP Keyframe Suite" version 1.
constexpr const char* kAEGPKeyframeSuite = "AEGP Keyframe Suite";
constexpr int32_t kAEGPKeyframeSuiteVersion1 = 1;
struct AEGP_KeyframeSuite1 {
  A_Err (*AEGP_InsertKeyframe)(AEGP_StreamRefH stream, AEGP_LTimeMode time_mode, const A_Time* time,
                               AEGP_KeyframeIndex* key_indexP);
  A_Err (*AEGP_GetNewKeyframeValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream, AEGP_KeyframeIndex key_index,
                                    AEGP_StreamValue2* valueP);
  A_Err (*AEGP_SetKeyframeValue)(AEGP_StreamRefH stream, AEGP_KeyframeIndex key_index, const AEGP_StreamValue2* value);
};
