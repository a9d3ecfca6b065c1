/*
 * Consumes tokens, counting nested begin and end, until an unnested end is followed by the given
 * word or the input runs out.
 */
#include "scene/SkipBlock.h"

#include <cstring>

#include "core/CommandIO.h"

void skipBlock(CommandIO& io, const char* word) {
  char token[CommandIO::kTokenSize];
  int depth = 0;
  while (io.getToken(token, sizeof token) == 0) {
    // Quoted text may spell begin or end without being a keyword.
    if (io.lastTokenQuoted()) continue;
    if (std::strcmp(token, "begin") == 0) {
      ++depth;
    } else if (std::strcmp(token, "end") == 0) {
      if (depth > 0) {
        --depth;
        continue;
      }
      if (io.getToken(token, sizeof token) != 0 || std::strcmp(token, word) == 0) return;
    }
  }
}
