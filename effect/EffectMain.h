// The effect's entry point: one call per host command. It keeps the
// process-wide state, registers with the host once, locks the instance's
// sequence data for the call, dispatches the command and turns every
// failure into a message and an answer: nothing thrown reaches the host.
#pragma once

#include "platform/hostapi/PF_Effect.h"

PF_Err EffectEntry(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, void* extra);

// The yield function of a render: progress, then abort, through the host.
void yielder(void* data, int count, int total);
