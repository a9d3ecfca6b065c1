#include "scene/fonts/FontParser.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Diagnostics.h"

namespace halvoren {

void Font::Parser::log(const char* format, ...) {
  if (!Font::LogMessagesEnabled()) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The trace is written in pieces; each goes to the sink without its line break.
  size_t n = std::strlen(buffer);
  while (n > 0 && buffer[n - 1] == '\n') buffer[--n] = 0;
  if (n > 0) Diagnostics::report("%s", buffer);
}

void Font::Parser::error(const char* message) {
  font.fStatus = 1;
  font.fStatusMessage = message;
  log("%s\n", message);
}

}  // namespace halvoren
