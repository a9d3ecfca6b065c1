/*
 * Looks at and changes folders through POSIX calls, turning errno into File Manager error codes.
 * FSGetItemKind uses stat and so follows links; the checks made before deleting or renaming use
 * lstat, so that a link counts as an item of its own. An empty path names nothing, except in
 * FSListFolder, where it is the current folder.
 */
#include "platform/files/FileCatalog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileErrors.h"

FSItemKind FSGetItemKind(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return FSItemKind::None;
  if (S_ISREG(st.st_mode)) return FSItemKind::File;
  if (S_ISDIR(st.st_mode)) return FSItemKind::Folder;
  return FSItemKind::Other;
}

bool FSIsRealFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FSItemExists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

OSErr FSListFolder(const std::string& folder, std::vector<std::string>* names) {
  names->clear();
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return FSErrorFromErrno(errno);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  closedir(dir);
  std::sort(names->begin(), names->end());
  return noErr;
}

OSErr FSDirCreate(const std::string& path) {
  if (path.empty()) return bdNamErr;
  return mkdir(path.c_str(), 0777) == 0 ? noErr : FSErrorFromErrno(errno);
}

OSErr FSDeleteItem(const std::string& path) {
  if (path.empty()) return bdNamErr;
  // rmdir fails on a folder that still holds something; unlink below takes a link itself, not what
  // it points to.
  if (FSIsRealFolder(path)) return rmdir(path.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
  return unlink(path.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
}

OSErr FSDeleteTree(const std::string& path) {
  if (!FSIsRealFolder(path)) return FSDeleteItem(path);  // links are removed, not followed
  std::vector<std::string> names;
  OSErr err = FSListFolder(path, &names);
  for (const std::string& name : names) {
    OSErr e = FSDeleteTree(path + "/" + name);
    // The first error is kept but the rest is still deleted, so one stubborn item does not stop
    // the others.
    if (err == noErr) err = e;
  }
  OSErr e = FSDeleteItem(path);
  return err == noErr ? e : err;
}

OSErr FSRenameItem(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return bdNamErr;
  if (!FSItemExists(from)) return fnfErr;
  // rename would silently replace a file at the new path, so a taken path is refused first.
  if (FSItemExists(to)) return dupFNErr;
  return rename(from.c_str(), to.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
}
