/*
 * Builds and takes apart paths as plain text; apart from FSCurrentFolder, which FSSplitPath uses
 * to make a relative folder absolute, nothing here asks the file system.
 */
#include "platform/files/FSSpec.h"

#include <climits>
#include <cstring>
#include <unistd.h>

std::string FSSpecPath(const FSSpec& spec) { return FSJoinPath(spec.folder, spec.name); }

void FSSpecSetName(FSSpec& spec, const char* name) {
  size_t n = name ? std::strlen(name) : 0;
  // A name of 300 bytes keeps its last 255, so an extension survives and the closing zero fits.
  size_t keep = n < sizeof spec.name ? n : sizeof spec.name - 1;
  std::memcpy(spec.name, name + (n - keep), keep);
  spec.name[keep] = 0;
}

std::string FSJoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool FSSplitPath(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  // The root keeps its slash: "/a" gives "/" and "a". With the current folder "/x", "b/c" gives
  // "/x/b" and "c".
  std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
  if (dir[0] != '/') {
    std::string current = FSCurrentFolder();
    dir = FSJoinPath(current.empty() ? std::string(".") : current, dir);
  }
  *folder = dir;
  *name = path.substr(slash + 1);
  return true;
}

std::string FSLeafName(const char* name) {
  std::string leaf = name ? name : "";
  if (leaf == "." || leaf == "..") return std::string(leaf.size(), '_');
  for (char& c : leaf)
    if (c == '/') c = '_';
  constexpr size_t kMaxName = 255;
  // Cut from the front so that an extension at the end stays.
  if (leaf.size() > kMaxName) leaf.erase(0, leaf.size() - kMaxName);
  return leaf;
}

std::string FSCurrentFolder() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
