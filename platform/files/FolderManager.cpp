/*
 * Resolves the known folders and the program's own folder to absolute paths. The home, documents
 * and preferences folders are sought in the environment first and then in a fallback; the helpers
 * report "not found" as an empty string, which FindFolder turns into fnfErr. Both public functions
 * clear the caller's path at the start and fill it only on success, so a path left empty goes with
 * an error code.
 */
#include "platform/files/FolderManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <link.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/files/FSSpec.h"
#include "platform/files/FileCatalog.h"
#include "platform/files/FileErrors.h"

namespace {

std::string envPath(const char* variable) {
  const char* value = std::getenv(variable);
  // relative values are ignored, as the XDG rules ask
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeFolder() {
  std::string home = envPath("HOME");
  if (!home.empty()) return home;
  // The record belongs to the C library, so the folder name is copied into the returned string at
  // once.
  if (passwd* pw = getpwuid(getuid()))
    if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return std::string();
}

std::string configFolder() {
  std::string config = envPath("XDG_CONFIG_HOME");
  if (!config.empty()) return config;
  std::string home = homeFolder();
  return home.empty() ? home : home + "/.config";
}

// XDG_DOCUMENTS_DIR from the environment or from user-dirs.dirs, whose lines read
// XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string xdgDocumentsFolder() {
  std::string fromEnv = envPath("XDG_DOCUMENTS_DIR");
  if (!fromEnv.empty()) return fromEnv;
  std::string config = configFolder();
  if (config.empty()) return config;
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  // The first line that yields an absolute path wins; a matching line with a relative or empty
  // value is passed over and the search goes on.
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With a home of /home/u, the value $HOME/Documents becomes /home/u/Documents: the five
    // characters of $HOME are cut and the rest is kept.
    if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return std::string();
}

// Climbs to the nearest existing folder and creates on the way back: for /a/b/c with only /a
// present it makes /a/b, then /a/b/c. The test of parent against path ends the climb at a path
// that is its own parent.
OSErr makeFolders(const std::string& path) {
  if (FSGetItemKind(path) == FSItemKind::Folder) return noErr;
  std::string parent, name;
  if (FSSplitPath(path, &parent, &name) && parent != path) {
    OSErr err = makeFolders(parent);
    if (err != noErr) return err;
  }
  OSErr err = FSDirCreate(path);
  // Something may have appeared at this path since the check above, so an existing item counts as
  // success; FindFolder tests afterwards that it really is a folder.
  return err == dupFNErr ? noErr : err;
}

}  // namespace

OSErr FindFolder(FSKnownFolder which, bool create, std::string* path) {
  std::string found;
  switch (which) {
    case FSKnownFolder::Home: found = homeFolder(); break;
    case FSKnownFolder::Documents:
      found = xdgDocumentsFolder();
      if (found.empty() && !homeFolder().empty()) found = homeFolder() + "/Documents";
      break;
    case FSKnownFolder::Preferences: found = configFolder(); break;
    case FSKnownFolder::Root: found = "/"; break;
  }
  path->clear();
  if (found.empty()) return fnfErr;
  OSErr err = create ? makeFolders(found) : noErr;
  // Tested with and without create, so a plain file at the path gives fnfErr too.
  if (err == noErr && FSGetItemKind(found) != FSItemKind::Folder) err = fnfErr;
  if (err == noErr) *path = found;
  return err;
}

OSErr FindProgramFolder(const void* addressInProgram, std::string* path) {
  path->clear();
  // A shared library's link map names its file; the main program's name is empty.
  std::string file;
  Dl_info info;
  link_map* map = nullptr;
  if (dladdr1(addressInProgram, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) && map && map->l_name &&
      std::strchr(map->l_name, '/'))
    file = map->l_name;
  // With a null buffer realpath allocates the result, hence the free below. If both calls fail,
  // errno describes the second one.
  char* real = file.empty() ? nullptr : realpath(file.c_str(), nullptr);
  if (!real) real = realpath("/proc/self/exe", nullptr);  // the main program
  if (!real) return FSErrorFromErrno(errno);
  std::string folder, name;
  bool split = FSSplitPath(real, &folder, &name);
  std::free(real);
  if (!split) return fnfErr;
  *path = folder;
  return noErr;
}
