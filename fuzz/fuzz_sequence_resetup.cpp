// Sequence data as a host hands it back: any bytes as the instance's handle
// at re-setup. Input that is neither a flat nor a live record is also tried
// as the text of a well-formed flat handle, so that scene seeds reach the
// reader. Whatever is refused leaves no instance and no handle behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/Diagnostics.h"
#include "effect/EffectMain.h"
#include "platform/memory/MemoryManager.h"

namespace {

void resetup(const std::vector<char>& bytes) {
  Handle h = NewHandle(bytes.size());
  if (!h) return;
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  PF_InData in;
  in.version = {13, 0};
  in.appl_id = PF_FourCC("FXTC");
  in.sequence_data = h;
  PF_OutData out;
  const PF_Err err = EffectEntry(PF_Cmd_SEQUENCE_RESETUP, &in, &out, nullptr, nullptr, nullptr);
  if (err == PF_Err_NONE && out.sequence_data) {
    // A live instance (made from the text, or the input kept as it was).
    PF_InData down;
    down.sequence_data = out.sequence_data;
    PF_OutData ignored;
    EffectEntry(PF_Cmd_SEQUENCE_SETDOWN, &down, &ignored, nullptr, nullptr, nullptr);
    if (out.sequence_data == h) return;
  }
  if (err != PF_Err_NONE || !out.sequence_data) DisposeHandle(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    Diagnostics::setSink([](const char*, void*) {}, nullptr);
    // Never destroyed: the exit handler below still reads it.
    static const std::string& prefs = *new std::string("/tmp/fuzz_sequence_prefs_" + std::to_string(getpid()));
    std::filesystem::create_directories(prefs);
    // The scratch preferences go with the process: replays run in every test build.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(prefs, ignored);
    });
    setenv("XDG_CONFIG_HOME", prefs.c_str(), 1);
    return true;
  }();
  (void)started;
  const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  resetup(bytes);
  if (size >= 4 && (std::memcmp(data, "FLAT", 4) == 0 || std::memcmp(data, "LIVE", 4) == 0)) return 0;
  std::vector<char> flat(8 + size + 1, 0);
  std::memcpy(flat.data(), "FLAT", 4);
  const uint32_t count = uint32_t(flat.size());
  std::memcpy(flat.data() + 4, &count, 4);
  if (size) std::memcpy(flat.data() + 8, data, size);
  resetup(flat);
  return 0;
}
