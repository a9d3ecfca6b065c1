// Lists a deliverable's interface texts, one entry a line in the order the
// table holds them: number, a tab, the text with its control characters
// and backslashes written as C escapes (so "\r\n" stays on its line).
//
//   dump_interface_texts effect|standalone
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppStrings.h"

namespace {

std::string escaped(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    switch (*p) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (*p < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\x%02x", *p);
          out += code;
        } else {
          out += static_cast<char>(*p);
        }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "effect") != 0 && std::strcmp(argv[1], "standalone") != 0)) {
    std::fprintf(stderr, "usage: %s effect|standalone\n", argc > 0 ? argv[0] : "dump_interface_texts");
    return 2;
  }
  const eDeliverable which = std::strcmp(argv[1], "effect") == 0 ? eDeliverable::kEffect : eDeliverable::kStandalone;
  for (const AppStringEntry& e : AppStringList(which))
    if (std::printf("%ld\t%s\n", e.number, escaped(e.text).c_str()) < 0) return 1;
  return std::fflush(stdout) == 0 ? 0 : 1;
}
