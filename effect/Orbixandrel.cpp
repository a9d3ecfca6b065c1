// The deliverable's one exported function: the host resolves it by name.
#include "effect/EffectMain.h"

extern "C" __attribute__((visibility("default"))) PF_Err EffectMain(PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                                                    PF_ParamDef* params[], PF_LayerDef* output,
                                                                    void* extra) {
  return EffectEntry(cmd, in, out, params, output, extra);
}
