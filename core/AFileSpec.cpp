#include "core/AFileSpec.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/FileCatalog.h"
#include "platform/files/FileErrors.h"

namespace {

// The name of a location's platform record on the Mac held at most 63 characters; here
// only the 259 characters of the name field limit it.
void copyTail(char* dst, size_t room, const char* text) {
  size_t n = text ? std::strlen(text) : 0;
  size_t keep = n < room ? n : room - 1;
  std::memcpy(dst, text + (n - keep), keep);
  dst[keep] = 0;
}

std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string current = FSCurrentFolder();
  return current.empty() ? path : FSJoinPath(current, path);
}

// A folder path without the trailing slashes a user may type ("/" stays).
std::string trimSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder that a record's folder path names ("" is the default folder).
std::string folderOf(const FSSpec& spec) { return spec.folder.empty() ? absolutePath(".") : spec.folder; }

// "<int>,<int>" as the text form writes the volume and folder numbers.
bool parseNumbers(const char* text, long* volume, long* folder) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != ',' || errno) return false;
  const char* second = end + 1;
  long f = std::strtol(second, &end, 10);
  if (end == second || errno) return false;
  if (v < INT32_MIN || v > INT32_MAX || f < INT32_MIN || f > INT32_MAX) return false;
  *volume = v;
  *folder = f;
  return true;
}

}  // namespace

AFileSpec::AFileSpec() { name[0] = 0; }

AFileSpec::AFileSpec(const char* text, long volume, long folder) {
  name[0] = 0;
  FullNameToPath(text);
  makeMacFSSpec(volume, folder);
}

AFileSpec::AFileSpec(const char* text, bool displayable) {
  name[0] = 0;
  if (displayable) {
    setDisplayableName(text);
  } else {
    FullNameToPath(text);
    makeMacFSSpec(0, 0);
  }
}

AFileSpec::AFileSpec(const FSSpec* record) {
  name[0] = 0;
  if (!record) return;
  spec = *record;
  setName(spec.name);
}

bool AFileSpec::operator==(const AFileSpec& other) const {
  return spec.vRefNum == other.spec.vRefNum && spec.parID == other.spec.parID && recordText() == other.recordText();
}

void AFileSpec::setName(const char* text) { copyTail(name, sizeof name, text); }

std::string AFileSpec::recordText() const { return spec.folder.empty() ? std::string(spec.name) : FSSpecPath(spec); }

void AFileSpec::FullNameToPath(const char* text) {
  std::string folder, leaf;
  if (text && FSSplitPath(text, &folder, &leaf)) {
    spec.folder = trimSlashes(folder);
    setName(FSLeafName(leaf.c_str()).c_str());
  } else {
    setName(FSLeafName(text).c_str());
  }
}

void AFileSpec::makeMacFSSpec(long volume, long folder) {
  spec.vRefNum = static_cast<int16_t>(volume);
  spec.parID = static_cast<int32_t>(folder);
  FSSpecSetName(spec, name);
}

void AFileSpec::AddFilenameToPath(const char* text) {
  setName(FSLeafName(text).c_str());
  FSSpecSetName(spec, name);
}

void AFileSpec::addExtensionToBareName(const char* extension) {
  if (!extension || name[0] == 0 || std::strchr(name + 1, '.')) return;
  const std::string named = std::string(name) + extension;
  if (named.size() >= size_t(kNameSize)) return;  // the name would be cut at its front
  AFileSpec extended = *this;
  extended.AddFilenameToPath(named.c_str());
  if (!FSItemExists(extended.path())) *this = extended;
}

void AFileSpec::RemoveFilenameFromPath() {
  name[0] = 0;
  spec.name[0] = 0;
}

void AFileSpec::getFileName(char* dst, int len) const {
  if (!dst) return;
  copyTail(dst, size_t(len < 0 ? 0 : len) + 1, name);
}

void AFileSpec::makeDisplayableName(char* dst, int size) const {
  if (!dst || size <= 0) return;
  char suffix[32];
  int suffixLen = std::snprintf(suffix, sizeof suffix, ",%d,%d", int(spec.vRefNum), int(spec.parID));
  if (suffixLen + 1 > size) {
    dst[0] = 0;
    return;
  }
  // Copying stops before a character once the name part holds size - suffix - 3
  // characters, so that an escaped quote, the numbers and the NUL still fit.
  std::string text = recordText();
  int limit = size - suffixLen - 3, n = 0;
  for (char c : text) {
    if (n >= limit) break;
    if (c == '"') dst[n++] = '\\';
    dst[n++] = c;
  }
  std::memcpy(dst + n, suffix, size_t(suffixLen) + 1);
}

void AFileSpec::setDisplayableName(const char* text) {
  if (!text || !text[0] || text[0] == ',') {
    name[0] = 0;
    return;
  }
  size_t length = std::strlen(text);
  const char* lastBackslash = std::strrchr(text, '\\');
  bool macPath = std::strchr(lastBackslash ? lastBackslash : text, ':') != nullptr;

  // The numbers follow the second comma from the end.
  long volume = 0, folder = 0;
  bool numbers = false;
  size_t partEnd = length;
  int commas = 0;
  for (size_t i = length; i-- > 0;) {
    if (text[i] == ',' && ++commas == 2) {
      numbers = parseNumbers(text + i + 1, &volume, &folder);
      if (numbers) partEnd = i;
      break;
    }
  }
  std::string part(text, partEnd);
  bool otherPlatformPath = part.find("\\/") != std::string::npos;
  std::string leaf;
  spec.folder.clear();

  if (volume == 0 && folder == 0 && !otherPlatformPath && part.find('/') != std::string::npos) {
    // A path of this platform: the text form keeps it whole.
    std::string dir;
    FSSplitPath(part, &dir, &leaf);
    spec.folder = trimSlashes(dir);
  } else if (volume == 0 && folder == 0 && macPath) {
    // A Mac path cannot be resolved here; its leaf names the file in the default folder.
    leaf = part.substr(part.rfind(':') + 1);
  } else {
    // Cut after the last separator: a backslash without numbers, a backslash followed by
    // a slash with them.
    size_t cut = std::string::npos;
    if (!numbers) {
      cut = part.rfind('\\');
      if (cut != std::string::npos) cut += 1;
    } else if (otherPlatformPath) {
      cut = part.rfind("\\/") + 2;
    }
    leaf = cut == std::string::npos ? part : part.substr(cut);
  }
  setName(FSLeafName(leaf.c_str()).c_str());
  makeMacFSSpec(volume, folder);
}

int AFileSpec::deleteFile() { return FSDeleteItem(path()); }

int AFileSpec::renameFile(AFileSpec& to) {
  std::string target = FSJoinPath(spec.folder, FSLeafName(to.spec.name));
  return FSRenameItem(path(), target);
}

void AFileSpec::addToSpec(const char* text) { AddFilenameToPath(text); }

int AFileSpec::MakeFileSpec(FSSpec* folder, const char* text) {
  if (!folder) return 0;
  std::string where = trimSlashes(absolutePath(FSSpecPath(*folder)));
  if (FSGetItemKind(where) != FSItemKind::Folder) return 0;
  int16_t volume = folder->vRefNum;
  spec = FSSpec();
  spec.vRefNum = volume;
  spec.folder = where;
  AddFilenameToPath(text);
  return 0;
}

int AFileSpec::GetSubFolder(AFileSpec* out, const char* text) {
  if (!out) return 0;
  std::string leaf = FSLeafName(text);
  std::string where = FSJoinPath(folderOf(spec), leaf);
  if (leaf.empty() || FSGetItemKind(where) != FSItemKind::Folder) {
    *out = AFileSpec();
    return 0;
  }
  // The sub-folder is addressed as itself; its name stays in the name field for display.
  int16_t volume = spec.vRefNum;
  *out = AFileSpec();
  out->spec.vRefNum = volume;
  out->spec.folder = where;
  out->setName(leaf.c_str());
  return 1;
}

void AFileSpec::SetUnixPath(const char* text) {
  *this = AFileSpec();
  spec.folder.assign(1, '/');
  if (!text) return;
  const char* start = text;
  while (const char* slash = std::strchr(start, '/')) {
    if (slash > start) GetSubFolder(this, std::string(start, slash).c_str());
    start = slash + 1;
  }
}

void AFileSpec::makeLegalFilename(char* text) {
  if (!text) return;
  if (text[0] == '.') text[0] = '_';
  for (char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || c > 127 || std::strchr("\\/:*?\"<>|", c)) *p = '_';
  }
  for (const char* reserved : {"defaultMtl", "defaultObjXStyle", "defaultProfileI"}) {
    if (std::strcmp(text, reserved) == 0) {
      // longer than the reserved words: callers pass names in buffers of a file name's size
      std::strcpy(text, "Pick_A_Different_Name");
      break;
    }
  }
}

FILE* FSSpecOpen(FSSpec& spec, const char* mode) {
  std::string where = FSSpecPath(spec);
  if (where.empty() || !mode || FSGetItemKind(where) == FSItemKind::Folder) return nullptr;
  return std::fopen(where.c_str(), mode);
}

int GetFolderParent(FSSpec* in, FSSpec* out) {
  if (!in || !out) return paramErr;
  std::string where = trimSlashes(absolutePath(FSSpecPath(*in)));
  if (FSGetItemKind(where) != FSItemKind::Folder) return dirNFErr;
  std::string parent, leaf;
  if (where == "/" || !FSSplitPath(where, &parent, &leaf)) return fnfErr;  // the root has none
  int16_t volume = in->vRefNum;
  *out = FSSpec();
  out->vRefNum = volume;
  out->folder = parent;
  return noErr;
}

int MakeFolderSpec(FSSpec* folder, const char* text, FSSpec* out) {
  if (!folder || !out) return 1;
  std::string leaf = FSLeafName(text);
  std::string where = FSJoinPath(folderOf(*folder), leaf);
  if (leaf.empty() || FSGetItemKind(where) != FSItemKind::Folder) return 1;
  int16_t volume = folder->vRefNum;
  *out = FSSpec();
  out->vRefNum = volume;
  out->folder = where;
  return 0;
}

AFileSpec* GetNthFolderFile(FSSpec* folder, int n) {
  if (!folder || n < 1) return nullptr;
  std::string where = trimSlashes(absolutePath(FSSpecPath(*folder)));
  if (FSGetItemKind(where) != FSItemKind::Folder) return nullptr;
  std::vector<std::string> names;
  if (FSListFolder(where, &names) != noErr || size_t(n) > names.size()) return nullptr;
  AFileSpec* entry = new AFileSpec();
  entry->spec.vRefNum = folder->vRefNum;
  entry->spec.folder = where;
  entry->AddFilenameToPath(names[size_t(n) - 1].c_str());
  return entry;
}

AFileSpec* GetNthFolderFile(AFileSpec& folder, int n) { return GetNthFolderFile(&folder.spec, n); }

int GetFullMacPathName(FSSpec* spec, char* dst, int size) {
  if (!spec || !dst || size <= 0) return paramErr;
  std::string full = absolutePath(FSSpecPath(*spec));
  size_t room = size_t(size) - 1;
  int result = noErr;
  if (full.size() > room) {
    // Keep the name and as many of the folders above it as fit.
    size_t start = full.size() - room;
    size_t boundary = full.find('/', start);
    size_t lastSlash = full.rfind('/');
    start = boundary != std::string::npos && boundary <= lastSlash ? boundary + 1 : start;
    full.erase(0, start);
    result = bdNamErr;
  }
  std::memcpy(dst, full.c_str(), full.size() + 1);
  return result;
}

namespace {
short gPgmResFile = 0;  // the deliverable's own resource file
}

short SetPgmResFile(short refNum) {
  gPgmResFile = refNum;
  return gPgmResFile;
}

short GetPgmResFile() { return gPgmResFile; }
