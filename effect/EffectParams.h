// The effect's 28 parameters as declared to the host, the host's dynamic
// camera and light flags, and the two check boxes read into the
// application object. Host projects keep values by these identifiers, so
// their order and kinds never change.
#pragma once

#include "platform/hostapi/PF_Effect.h"

enum eEffectParam : PF_ParamIndex {
  kParamInput = 0,
  kParamClickToEdit = 1,
  kParamUseCompCamera = 2,
  kParamUseCompLights = 3,  // "Use Draft Rendering" on generic hosts
  kParamShowTextures = 4,
  kParamEditorBackground = 5,
  kParamLayerMapsStart = 6,
  kParamFirstLayerMap = 7,
  kParamSixthLayerMap = 22,
  kParamLayerMapsEnd = 27,
  kParamCompositeOnOriginal = 28,
  kParamCount = 29,  // the input layer and the 28 parameters
};

// The parameter index of a layer map (1 to 10), and of the first five's offsets.
PF_ParamIndex LayerMapParam(int map);

PF_Err ParamsSetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err QueryDynamicFlags(PF_InData* in, PF_OutData* out, PF_ParamDef* params[]);
void InitHostCameraUI(PF_InData* in, PF_ParamDef* params[]);
void InitHostLightsUI(PF_InData* in, PF_ParamDef* params[]);
