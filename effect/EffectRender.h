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
// A parameter the user changed: the draft textures' check box reaches the
// preferences; the composition camera's and lights' check boxes switch the
// scene's own camera and lights aside or back. 0.
PF_Err HandleUpdateTorva(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                         PF_ParamIndex index);
