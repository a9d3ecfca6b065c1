// The handlers of sequence set-up, re-setup, flatten and set-down: each
// instance's scene lives in its own application object while the project
// is open ("LIVE") and as command-stream text in the host project
// ("FLAT").
#pragma once

#include "effect/AESequenceLocker.h"

constexpr const char* kCorruptProjectMessage =
    "A Halvoren project in this file is corrupt. Please use a backup instead.";
constexpr const char* kFlattenAlert =
    "An Orbixandrel save error has occurred.\rThis file is now corrupt. Do NOT save this file over an existing "
    "file..";

PF_Err MainSequenceSetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, bool withDialog);
PF_Err SequenceResetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                       AESequenceLocker* locker);
PF_Err SequenceFlatten(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                       AESequenceLocker* locker);
void SequenceSetdown(PF_InData* in, PF_OutData* out, AESequenceLocker* locker);
// The flatten's alert: shown unless the current application is quiet, else
// reported to the diagnostics.
void ReportFlattenFailure();
