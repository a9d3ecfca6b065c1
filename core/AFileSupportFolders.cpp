// The program folder, the per-product local folder in the user's documents folder with
// the support folders copied from their master copies, the preferences folder, and the
// file copy they use.
#include <cstdlib>
#include <vector>

#include "core/AFile.h"
#include "platform/files/FileCatalog.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FolderManager.h"
#include "platform/memory/MemoryManager.h"

namespace {

const char kLocalRoot[] = "Halvoren";
const char kTestFile[] = "_test file";
const OSType kTextType = FourCC("TEXT");
const OSType kCreator = FourCC("HVN1");
// Master folders are copied this many levels deep at most, so that a loop of folders
// cannot recurse without end.
const int kMaxCopyDepth = 16;
// File copies go through a block of this size rather than one block of the file's size.
const long kCopyChunk = 1 << 20;

void programAnchor() {}

// A folder addressed as itself.
AFileSpec folderLocation(const std::string& path) {
  AFileSpec folder;
  folder.spec.folder = path;
  return folder;
}

// The item of that name in the folder at path.
AFileSpec itemIn(const std::string& path, const char* name) {
  AFileSpec item;
  item.spec.folder = path;
  item.AddFilenameToPath(name);
  return item;
}

int copyTree(AFileSpec& master, AFileSpec& local, int depth) {
  std::string localPath = local.path();
  OSErr made = FSDirCreate(localPath);
  // A local folder must be a real folder, so that nothing is written through a link.
  if (made != noErr && !FSIsRealFolder(localPath)) return made;
  std::string masterPath = master.path();
  std::vector<std::string> names;
  OSErr err = FSListFolder(masterPath, &names);
  if (err != noErr) return err;

  std::vector<std::string> folders;
  int result = 0;
  for (const std::string& entry : names) {
    if (entry.empty() || entry[0] == '.') continue;
    std::string from = FSJoinPath(masterPath, entry);
    // Decide by the catalogue, not by trying to open: a folder opens for reading here.
    switch (FSGetItemKind(from)) {
      case FSItemKind::File: {
        AFileSpec source = itemIn(masterPath, entry.c_str());
        AFileSpec destination = itemIn(localPath, entry.c_str());
        int copied = AFile::CopyFile(source, destination);
        if (result == 0) result = copied;
        break;
      }
      case FSItemKind::Folder:
        if (FSIsRealFolder(from)) folders.push_back(entry);  // linked folders are not followed
        break;
      default: break;
    }
  }
  for (const std::string& entry : folders) {
    if (depth >= kMaxCopyDepth) break;
    AFileSpec subMaster = itemIn(masterPath, entry.c_str());
    AFileSpec subLocal = itemIn(localPath, entry.c_str());
    int copied = copyTree(subMaster, subLocal, depth + 1);
    if (result == 0) result = copied;
  }
  return result;
}

const char* const kMasterFolders[] = {"Halvoren Swatches", "Halvoren Environments", "Halvoren Maps", "Custom Edges",
                                      "Kinemast Presets"};

}  // namespace

AFileSpec AFile::CreateProgramSpec(const char* name) {
  static bool found = false;
  static AFileSpec program;  // the program folder, addressed as itself
  if (!found) {
    std::string path;
    if (FindProgramFolder(reinterpret_cast<const void*>(&programAnchor), &path) == noErr) {
      program = folderLocation(path);
      found = true;
    }
  }
  AFileSpec result = program;
  if (name) result.addToSpec(name);
  return result;
}

AFileSpec AFile::CreateLocalFolderSpec(const char* product, const char* name, bool create) {
  std::string documents;
  if (FindFolder(FSKnownFolder::Documents, create, &documents) != noErr) return AFileSpec();
  AFileSpec folder = folderLocation(documents);
  for (const char* level : {kLocalRoot, product ? product : ""}) {
    AFileSpec sub;
    if (!folder.GetSubFolder(&sub, level)) {
      std::string leaf = FSLeafName(level);
      if (!create || leaf.empty()) return AFileSpec();
      FSDirCreate(FSJoinPath(folder.spec.folder, leaf));
      if (!folder.GetSubFolder(&sub, level)) return AFileSpec();
    }
    folder = sub;
  }
  if (name) folder.addToSpec(name);
  return folder;
}

void AFile::CreateLocalFolders(const char* product) { CreateLocalFolderSpec(product, nullptr, true); }

bool AFile::DoesLocalFolderExist(const char* product) {
  AFileSpec test = CreateLocalFolderSpec(product, kTestFile, false);
  if (test.isEmpty()) return false;
  AFile file(&test);
  if (file.openFileWrite(kTextType, kCreator, 0) != 0) return false;
  bool made = file.closeFile() == 0;
  if (made) test.deleteFile();
  return made;
}

int AFile::CopyFile(AFileSpec& from, AFileSpec& to) {
  AFile source(&from);
  if (source.openFileRead(0) != 0) return fnfErr;
  AFile destination(&to);
  if (destination.openFileWrite(kTextType, kCreator, 0) != 0) return ioErr;
  long size = source.getFileSize();
  char* block = static_cast<char*>(std::malloc(size_t(size < kCopyChunk ? (size ? size : 1) : kCopyChunk)));
  if (!block) {
    destination.abandonFile();
    return memFullErr;
  }
  long copied = 0;
  int err = 0;
  while (copied < size && err == 0) {
    long want = size - copied < kCopyChunk ? size - copied : kCopyChunk;
    long got = source.readData(block, want);
    if (got != want)
      err = ioErr;  // the source changed or could not be read: keep nothing of it
    else if (destination.writeData(block, got) != got)
      err = dskFulErr;
    copied += got;
  }
  std::free(block);
  if (err != 0) {
    destination.abandonFile();
    return err;
  }
  return destination.closeFile();
}

int AFile::CopyMasterFileToLocalFolder(const char* product, const char* name) {
  AFileSpec master = CreateProgramSpec(name);
  AFileSpec local = CreateLocalFolderSpec(product, name, true);
  if (local.isEmpty()) return dirNFErr;
  return CopyFile(master, local);
}

int AFile::CopyMasterFolderToLocalFolder(const char* product, const char* folder, AFileSpec* master, AFileSpec* local) {
  AFileSpec masterFolder = master ? *master : CreateProgramSpec(folder);
  AFileSpec localFolder;
  if (local) {
    localFolder = *local;
  } else {
    localFolder = CreateLocalFolderSpec(product, folder, true);
    if (localFolder.isEmpty()) return dirNFErr;
  }
  return copyTree(masterFolder, localFolder, 0);
}

int AFile::CheckLocalFolders(const char* product, AFileSpec* masters) {
  // Only a missing local folder is made from the masters. One that exists but takes no
  // new file (a full disk, no permission) keeps the user's files as they are.
  if (!CreateLocalFolderSpec(product, nullptr, false).isEmpty()) return 0;

  // The copy is made in a hidden folder beside it and put in place whole, so that a
  // copy cut short is tried again at the next start rather than taken for the folder.
  std::string documents;
  OSErr err = FindFolder(FSKnownFolder::Documents, true, &documents);
  if (err != noErr) return err;
  std::string root = FSJoinPath(documents, kLocalRoot);
  err = FSDirCreate(root);
  if (err != noErr && !FSIsRealFolder(root)) return err;
  std::string leaf = FSLeafName(product);
  if (leaf.empty()) return bdNamErr;
  std::string staging = FSJoinPath(root, "." + leaf + ".incoming");
  std::string final = FSJoinPath(root, leaf);
  FSDeleteTree(staging);  // left by a start that was cut short
  err = FSDirCreate(staging);
  if (err != noErr) return err;

  int result = 0;
  for (const char* name : kMasterFolders) {
    AFileSpec master = masters ? *masters : CreateProgramSpec();
    master.addToSpec(name);
    AFileSpec local = folderLocation(staging);
    local.addToSpec(name);
    result = CopyMasterFolderToLocalFolder(product, name, &master, &local);
    if (result != 0 && FSGetItemKind(master.path()) != FSItemKind::Folder) result = 0;  // no master
    if (result != 0) break;
  }
  if (result == 0) result = FSRenameItem(staging, final);
  if (result != 0) FSDeleteTree(staging);
  return result;
}

AFileSpec AFile::SetupUserPrefsSpec(const char* name) {
  std::string preferences;
  if (!name || FindFolder(FSKnownFolder::Preferences, true, &preferences) != noErr) return AFileSpec();
  AFileSpec location = folderLocation(preferences);
  location.addToSpec(name);
  return location;
}
