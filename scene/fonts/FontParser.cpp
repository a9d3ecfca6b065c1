#include "scene/fonts/FontParser.h"

#include <cstdarg>
#include <cstdio>

namespace halvoren {

void Font::Parser::log(const char* format, ...) {
  if (!Font::LogMessagesEnabled()) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fputs(buffer, stdout);
}

void Font::Parser::error(const char* message) {
  font.fStatus = 1;
  font.fStatusMessage = message;
  log("%s\n", message);
}

}  // namespace halvoren
