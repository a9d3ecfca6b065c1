// effecthost: loads the effect plug-in and plays the host's calls. For now
// it runs an instance's life (set-up, flatten, re-setup, set-down) and
// reports each command's answer, or lists the parameters the plug-in
// declares.
#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/effecthost/EffectHost.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: effecthost [--plugin PATH] --params | --cycle\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin = HALVOREN_DEFAULT_PLUGIN;
  std::string mode;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
      plugin = argv[++i];
    else if (std::strcmp(argv[i], "--params") == 0 || std::strcmp(argv[i], "--cycle") == 0)
      mode = argv[i];
    else
      return usage();
  }
  if (mode.empty()) return usage();
  EffectHost host(plugin);
  if (!host.loaded()) {
    std::fprintf(stderr, "effecthost: %s\n", host.loadError().c_str());
    return 3;
  }
  if (PF_Err err = host.start()) {
    std::fprintf(stderr, "effecthost: parameter set-up answered %d: %s\n", int(err), host.out.return_msg);
    return 4;
  }
  if (mode == "--params") {
    size_t label = 0;
    for (const PF_ParamDef& def : host.definitions) {
      const bool box = def.param_type == PF_Param_CHECKBOX;
      std::printf("%d\t%d\t\"%s\"\t\"%s\"\t0x%x\t0x%x\n", int(def.id), int(def.param_type), def.name,
                  box && label < host.labels.size() ? host.labels[label++].c_str() : "", unsigned(def.flags),
                  unsigned(def.ui_flags));
    }
    return 0;
  }
  EffectHost::Instance instance;
  int failures = 0;
  auto report = [&](const char* what, PF_Err err) {
    std::printf("%s: %d %s\n", what, int(err), host.out.return_msg);
    failures += err != PF_Err_NONE;
  };
  report("sequence set-up", host.newInstance(instance));
  report("flatten", host.send(PF_Cmd_SEQUENCE_FLATTEN, &instance));
  std::printf("flattened bytes: %llu\n", static_cast<unsigned long long>(host.heap.size(instance.sequence)));
  report("re-setup", host.send(PF_Cmd_SEQUENCE_RESETUP, &instance));
  report("set-down", host.send(PF_Cmd_SEQUENCE_SETDOWN, &instance));
  return failures ? 4 : 0;
}
