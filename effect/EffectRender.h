// The frame request of the host's render command: the scene brought to the
// host's time and settings, rendered at the input layer's size (averaged
// over the shutter when the host asks for motion blur) and copied into the
// host's output world.
#pragma once

#include "effect/AESequenceLocker.h"

// The whole request, for an instance whose live record is valid.
PF_Err FrameRequest(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                    AESequenceLocker& locker);
// One frame into the output world; the host's answer for it.
PF_Err RenderScene(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output);
// The scene at the host's current time (or at an explicit one).
void UpdateTorvaWithParams(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                           bool withLayerMaps);
void UpdateTorvaWithParamsAtTime(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                                 bool withLayerMaps, A_long time);
