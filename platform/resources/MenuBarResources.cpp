/*
 * Reads a text list of menu numbers and makes a menu bar from it, giving null before any bar is
 * made if the list is unreadable, empty or malformed.
 */
#include "platform/resources/MenuBarResources.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resources/DeliverableResources.h"

namespace {

// A menu bar lists a handful of menus; more is a damaged file.
constexpr size_t kMaxMenus = 64;

bool parseMenuNumbers(const std::vector<uint8_t>& bytes, std::vector<int16_t>& ids) {
  const std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Moved on before the line is looked at, so skipping a comment cannot loop on it.
    at = end == std::string::npos ? text.size() : end + 1;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const char* p = line.c_str() + first;
    while (*p) {
      char* next = nullptr;
      const long id = std::strtol(p, &next, 10);
      // strtol leaves next at p when it finds no number: "129,130" reads 129, then stops at the
      // comma and refuses the file.
      if (next == p || id < -32768 || id > 32767 || ids.size() >= kMaxMenus) return false;
      ids.push_back(int16_t(id));
      p = next;
      while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    }
  }
  // A file with nothing but comments and blank lines is refused.
  return !ids.empty();
}

}  // namespace

MenuBarHandle GetNewMBar(short menuBarID) {
  std::vector<uint8_t> bytes;
  if (!platform::readDeliverableResource(platform::makeResType("MBAR"), menuBarID, "txt", bytes)) return nullptr;
  std::vector<int16_t> ids;
  if (!parseMenuNumbers(bytes, ids)) return nullptr;
  return NewMenuBarOf(ids.data(), int(ids.size()));
}
