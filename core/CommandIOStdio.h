// Small helpers of the command stream kinds over standard-library files.
#pragma once

#include <cstdio>

namespace CommandIOStdio {

inline bool isStandard(FILE* f) { return f == stdin || f == stdout || f == stderr; }

// Closes a file the stream opened itself; the standard files stay open.
inline void closeUnlessStandard(FILE*& f) {
  if (f && !isStandard(f)) std::fclose(f);
  f = nullptr;
}

// One space per object on the stack, then the text as it is.
inline void writeIndented(FILE* f, int depth, const char* text) {
  if (!f) return;
  for (int i = 0; i < depth; ++i) std::fputc(' ', f);
  std::fputs(text, f);
}

}  // namespace CommandIOStdio
