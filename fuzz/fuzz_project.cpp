// Projects as the host keeps them: a stream in a memory block read through
// the scene manager and built as a render builds it, then saved, read, built
// and saved again. The two saves must be the same: a save and a load never
// change a project.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzQuietApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "platform/memory/MemoryManager.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"

namespace {

TorvaSceneManager& manager() { return *fuzzQuietApp().GetSceneManager(); }

// Reads the text as a memory stream; true when it loaded.
bool load(const std::string& text) {
  Handle block = NewHandle(text.size() + 1);
  if (!block) return false;
  std::memcpy(*block, text.c_str(), text.size() + 1);
  const bool loaded = manager().LoadSceneFromMemory(block, false, 0, false) == 0;
  DisposeHandle(block);
  if (loaded && manager().GetScene()) buildSceneGeometry(*manager().GetScene());
  return loaded;
}

std::string save() {
  Handle block = NewHandle(0);
  int length = 0;
  std::string text;
  if (block && manager().SaveSceneToMemory(block, 0, 0, &length, false, true, true) == 0)
    text.assign(*block, strnlen(*block, static_cast<size_t>(length)));
  DisposeHandle(block);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text += "\n**EndOfStream**\n";
  if (!load(text)) return 0;
  const std::string first = save();
  if (!load(first)) {
    std::fprintf(stderr, "A saved project does not load.\n%s\n", first.c_str());
    std::abort();
  }
  const std::string second = save();
  if (first != second) {
    std::fprintf(stderr, "The project changed between two saves.\n--- first\n%s\n--- second\n%s\n", first.c_str(),
                 second.c_str());
    std::abort();
  }
  return 0;
}
