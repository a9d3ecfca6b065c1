// The effect's custom control in the host's effect-controls panel: a
// 175 x 50 logo on the panel's background colour, whose click opens the
// Set-Up window (the editing road, EffectEditor.h).
#pragma once

#include "platform/hostapi/PF_Suites.h"

// The control's active area, offsets from its frame's top-left corner.
constexpr int kControlClickTop = 1, kControlClickBottom = 49;
constexpr int kControlClickLeft = 1, kControlClickRight = 174;

// A custom-control event by type: a click inside the active area runs the
// editing road and answers its result, a draw draws; anything else is 0.
PF_Err HandleEvent(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, PF_EventExtra* extra);

// Erases the control's frame with the background colour and copies the logo
// into it. Answers the background colour's result.
PF_Err DrawEvent(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, PF_EventExtra* extra);

// The host's panel colour from "PF AE App Suite" version 1 (color is left
// as it is when the suite or the call fails); the suite is released in
// every case and the release's result is the answer.
PF_Err AcquireBackgroundColor(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_EventExtra* extra,
                              PF_App_Color* color);
