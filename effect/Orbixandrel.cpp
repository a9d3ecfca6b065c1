// The deliverable's one exported function: the host resolves it by name.
#include "effect/EffectMain.h"
#include "platform/toolbox/ScreenChoice.h"

namespace {
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
}

extern "C" __attribute__((visibility("default"))) PF_Err EffectMain(PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                                                    PF_ParamDef* params[], PF_LayerDef* output,
                                                                    void* extra) {
  // Loaded into a host, the plug-in draws its editor on the host's display:
  // a desktop window where the host's settings say it has one. Chosen on the
  // first call, before the plug-in has made any window.
  static const bool screenChosen = platform::ChooseScreenFromSettings(kScreenWidth, kScreenHeight);
  (void)screenChosen;
  return EffectEntry(cmd, in, out, params, output, extra);
}
