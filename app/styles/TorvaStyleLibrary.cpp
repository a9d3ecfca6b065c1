#include "app/styles/TorvaStyleLibrary.h"

namespace styles {
int WriteLibrary(const CommandEnabler&, SceneX*, AFile&) { return -1; }
int ReadLibrary(CommandEnabler&, SceneX*, AFile&) { return -1; }
int BeginLibraryBlock(CommandIO&, const LibraryBlockKinds&) { return -1; }
int AskNameConflict(const char*) { return 1; }
}  // namespace styles
