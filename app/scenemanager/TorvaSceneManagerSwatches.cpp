// Swatch files and index files of the four swatch folders: where they lie,
// the order an index gives, writing a bin's files, and the existence,
// renaming and deleting of one swatch's file.
#include <cstring>
#include <string>
#include <vector>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "core/AFile.h"
#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "core/CString.h"
#include "core/Diagnostics.h"
#include "core/qrArrayClass.h"
#include "materials/MaterialX.h"
#include "platform/files/FSSpec.h"
#include "platform/files/FileCatalog.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"

namespace swatchfiles {

std::string FileStem(const char* name) {
  char stem[SceneMember::kNameSize];
  std::strncpy(stem, name ? name : "", SceneMember::kMaxName);
  stem[SceneMember::kMaxName] = 0;
  SceneMember::makeNameSafe(stem);
  AFileSpec::makeLegalFilename(stem);
  // A file name holds at most 255 characters, the extension among them.
  constexpr size_t kMaxStem = 255 - 4;
  if (std::strlen(stem) > kMaxStem) stem[kMaxStem] = 0;
  return stem;
}

std::string FileName(const char* name, const Folder& folder) { return FileStem(name) + folder.extension; }

const char* MemberName(const TorvaStyle& swatch) {
  if (const SceneMember* member = swatch.GetMember()) return member->name();
  if (const auto* lighting = dynamic_cast<const TorvaLightingStyle*>(&swatch))
    if (const SceneX* lights = lighting->GetLightSceneX()) return lights->getName();
  return nullptr;
}

}  // namespace swatchfiles

namespace {

using swatchfiles::Folder;

const unsigned long kFileType = FourCC("TEXT");
const unsigned long kCreator = FourCC("HVN1");

// The folder the tests put in place of the support folder.
struct RootFolder {
  bool set = false;
  AFileSpec folder;
};
RootFolder& rootFolder() {
  static RootFolder root;
  return root;
}

// The sub-folder `name` of the folder at `path`, made when missing; false
// when it cannot be had as a real folder (a link is not followed).
bool subFolder(std::string& path, const char* name) {
  const std::string sub = FSJoinPath(path, FSLeafName(name));
  if (FSGetItemKind(sub) == FSItemKind::None) FSDirCreate(sub);
  if (!FSIsRealFolder(sub)) return false;
  path = sub;
  return true;
}

// The kind's folder, addressed as itself. The root may be given either as
// a folder addressed as itself or as an item of its parent.
int swatchFolder(const char* kind, AFileSpec& out) {
  const AFileSpec root =
      rootFolder().set ? rootFolder().folder : AFile::CreateLocalFolderSpec(kProductName, nullptr, true);
  std::string path = root.isEmpty() ? std::string() : root.path();
  out = AFileSpec();
  if (path.empty() || !subFolder(path, TorvaSceneManager::kSwatchFolderName) || !subFolder(path, kind)) return -1;
  out.spec.folder = path;
  return 0;
}

TorvaApp* app() { return GetApp(); }

// Writes one swatch's record as its own file; 0, or -1 (reported) when the
// file could not be written whole (any older file then stays).
int writeSwatchFile(TorvaSceneManager& manager, const Folder& kind, TorvaStyle& swatch, const char* name) {
  AFileSpec where;
  const std::string fileName = swatchfiles::FileName(name, kind);
  if (manager.GetSwatchFile(kind.folder, fileName.c_str(), where) != 0) return -1;
  AFile file(&where);
  int status = file.openFileWrite(kFileType, kCreator, swatchfiles::kBufferSize) == 0 ? 0 : -1;
  if (status == 0) {
    AFileIO io(&swatch, false);
    io.setOutput(&file);
    status = swatch.saveState(io);
    if (io.closeOutput() != 0) status = -1;
    if (status != 0)
      file.abandonFile();
    else if (file.closeFile() != 0)
      status = -1;
  }
  if (status != 0) Diagnostics::report("The %s swatch file \"%s\" could not be written.", kind.kind, fileName.c_str());
  return status;
}

// Writes the kind's index (the placed swatches in the bin's order) and,
// unless only the index is asked for, the files of the placed swatches
// (of `only` alone when it is given). An index that cannot be written
// stops the save before any swatch file: the bin's order would be lost.
template <class T>
int saveSwatches(TorvaSceneManager& manager, const Folder& kind, const TorvaStyleList<T>* bin, TorvaStyle* only,
                 bool indexOnly) {
  AFileSpec where;
  const bool found = manager.GetSwatchFile(kind.folder, kind.index, where) == 0;
  AFile index(&where);
  if (!bin || !found || index.openFileWrite(kFileType, kCreator, swatchfiles::kBufferSize) != 0) {
    Diagnostics::report("The %s swatch index \"%s\" could not be created; no %s swatch was saved.", kind.kind,
                        kind.index, kind.kind);
    return -1;
  }
  int status = 0;
  bool indexWritten = true;
  for (int i = 0; i < bin->count; ++i) {
    T* swatch = bin->GetListStyle(i);
    const char* name = swatch && swatch->GetRow() >= 0 ? swatchfiles::MemberName(*swatch) : nullptr;
    if (!name || !*name) continue;
    if (!indexOnly && (!only || only == swatch) && writeSwatchFile(manager, kind, *swatch, name) != 0) status = -1;
    const std::string line = swatchfiles::FileStem(name) + "\n";
    const long length = static_cast<long>(line.size());
    if (index.writeData(line.data(), length) != length) indexWritten = false;
  }
  if (!indexWritten) index.abandonFile();
  if (!indexWritten || index.closeFile() != 0) {
    Diagnostics::report("The %s swatch index \"%s\" could not be written.", kind.kind, kind.index);
    return -1;
  }
  return status;
}

bool swatchFileOpens(TorvaSceneManager& manager, const Folder& kind, const char* name) {
  AFileSpec where;
  if (!name || manager.GetSwatchFile(kind.folder, swatchfiles::FileName(name, kind).c_str(), where) != 0) return false;
  AFile file(&where);
  return file.openFileRead(0) == 0;
}

int renameSwatchFile(TorvaSceneManager& manager, const Folder& kind, const char* oldName, const char* newName) {
  AFileSpec from, to;
  if (!oldName || !newName || manager.GetSwatchFile(kind.folder, swatchfiles::FileName(oldName, kind).c_str(), from) ||
      manager.GetSwatchFile(kind.folder, swatchfiles::FileName(newName, kind).c_str(), to))
    return -1;
  return from.renameFile(to);
}

int deleteSwatchFile(TorvaSceneManager& manager, const Folder& kind, const TorvaStyle* swatch) {
  AFileSpec where;
  if (!swatch || manager.GetSwatchFile(kind.folder, swatchfiles::FileName(swatch->GetName(), kind).c_str(), where))
    return -1;
  where.deleteFile();
  return FSGetItemKind(where.path()) == FSItemKind::None ? 0 : -1;
}

// A name cut at its last dot (the numeric suffix a unique name carries).
std::string stripped(const char* name) {
  char text[SceneMember::kNameSize];
  std::strncpy(text, name, SceneMember::kMaxName);
  text[SceneMember::kMaxName] = 0;
  SceneX::stripNumericSuffix(text);
  return text;
}

// The first member of the scene's list whose name, cut at its last dot,
// is the member's name cut so, and whose settings loosely equal its own.
template <class M, class Count, class At, class Same>
M* findSimilar(SceneX* scene, M* member, Count count, At at, Same same) {
  if (!member || !scene) return nullptr;
  const std::string wanted = stripped(member->name());
  for (int i = 0; i < count(*scene); ++i) {
    auto* candidate = dynamic_cast<M*>(at(*scene, i));
    if (candidate && stripped(candidate->name()) == wanted && same(*candidate, *member)) return candidate;
  }
  return nullptr;
}

}  // namespace

void TorvaSceneManager::SetSwatchRootFolder(const AFileSpec* folder) {
  rootFolder().set = folder != nullptr;
  rootFolder().folder = folder ? *folder : AFileSpec();
}

int TorvaSceneManager::GetSwatchFile(const char* folder, const char* fileName, AFileSpec& out) {
  if (swatchFolder(folder, out) != 0) return -1;
  out.addToSpec(fileName);
  return 0;
}

int TorvaSceneManager::GetSwatchIndexList(const char* folder, const char* indexName, const char* extension,
                                          qrArrayClass<CString>& names) {
  names.count = 0;
  AFileSpec where;
  if (GetSwatchFile(folder, indexName, where) != 0) return 0;
  {
    AFile index(&where);
    if (index.openFileRead(swatchfiles::kBufferSize) == 0) {
      char line[SceneMember::kNameSize];
      while (index.readLine(line, SceneMember::kMaxName) > 0) names.add(CString(line));
      index.closeFile();
    }
  }
  // Then the swatch files the index does not list, in the folder's order.
  std::vector<std::string> entries;
  if (swatchFolder(folder, where) != 0 || FSListFolder(where.path(), &entries) != noErr) return 0;
  const size_t extensionLength = std::strlen(extension);
  for (const std::string& entry : entries) {
    if (entry.size() < 5 || entry[0] == '.' || entry == indexName) continue;
    if (entry.size() <= extensionLength || entry.compare(entry.size() - extensionLength, extensionLength, extension))
      continue;
    const CString name(entry.c_str(), static_cast<int>(entry.size() - extensionLength));
    bool listed = false;
    for (int i = 0; i < names.count && !listed; ++i) listed = names.data[i] == name;
    if (!listed) names.add(name);
  }
  return 0;
}

int TorvaSceneManager::SaveMaterialSwatches(TorvaStyle* only, bool indexOnly, bool) {
  TorvaMaterialManager* materials = app() ? app()->materialManager.get() : nullptr;
  return saveSwatches(*this, swatchfiles::kMaterials, materials ? materials->bin : nullptr, only, indexOnly);
}

int TorvaSceneManager::SaveObjectStyleSwatches(TorvaStyle* only, bool indexOnly, bool) {
  TorvaObjectStyleManager* styles = app() ? app()->objectStyleManager.get() : nullptr;
  return saveSwatches(*this, swatchfiles::kObjectStyles, styles ? styles->bin : nullptr, only, indexOnly);
}

int TorvaSceneManager::SaveLightingSwatches(TorvaStyle* only, bool indexOnly) {
  TorvaLightManager* lights = app() ? app()->lightManager.get() : nullptr;
  return saveSwatches(*this, swatchfiles::kLights, lights ? lights->bin : nullptr, only, indexOnly);
}

int TorvaSceneManager::SaveLightingStyleSwatches(TorvaStyle* only, bool indexOnly) {
  TorvaLightingStyleManager* styles = app() ? app()->lightingStyleManager.get() : nullptr;
  return saveSwatches(*this, swatchfiles::kLightingStyles, styles ? styles->bin : nullptr, only, indexOnly);
}

bool TorvaSceneManager::DoesMaterialSwatchExist(const char* name) {
  return swatchFileOpens(*this, swatchfiles::kMaterials, name);
}
bool TorvaSceneManager::DoesObjectStyleSwatchExist(const char* name) {
  return swatchFileOpens(*this, swatchfiles::kObjectStyles, name);
}
bool TorvaSceneManager::DoesLightingSwatchExist(const char* name) {
  return swatchFileOpens(*this, swatchfiles::kLights, name);
}
bool TorvaSceneManager::DoesLightingStyleSwatchExist(const char* name) {
  return swatchFileOpens(*this, swatchfiles::kLightingStyles, name);
}

int TorvaSceneManager::RenameMaterialSwatch(const char* oldName, const char* newName) {
  return renameSwatchFile(*this, swatchfiles::kMaterials, oldName, newName);
}
int TorvaSceneManager::RenameObjectStyleSwatch(const char* oldName, const char* newName) {
  return renameSwatchFile(*this, swatchfiles::kObjectStyles, oldName, newName);
}
int TorvaSceneManager::RenameLightingSwatch(const char* oldName, const char* newName) {
  return renameSwatchFile(*this, swatchfiles::kLights, oldName, newName);
}
int TorvaSceneManager::RenameLightingStyleSwatch(const char* oldName, const char* newName) {
  return renameSwatchFile(*this, swatchfiles::kLightingStyles, oldName, newName);
}

int TorvaSceneManager::DeleteMaterialSwatch(TorvaStyle* swatch) {
  return deleteSwatchFile(*this, swatchfiles::kMaterials, swatch);
}
int TorvaSceneManager::DeleteObjectStyleSwatch(TorvaStyle* swatch) {
  return deleteSwatchFile(*this, swatchfiles::kObjectStyles, swatch);
}
int TorvaSceneManager::DeleteLightingSwatch(TorvaStyle* swatch) {
  return deleteSwatchFile(*this, swatchfiles::kLights, swatch);
}
int TorvaSceneManager::DeleteLightingStyleSwatch(TorvaStyle* swatch) {
  return deleteSwatchFile(*this, swatchfiles::kLightingStyles, swatch);
}

MaterialX* TorvaSceneManager::FindMaterialSimilarTo(MaterialX* material) {
  return findSimilar(
      scene, material, [](SceneX& s) { return s.materialCount(); }, [](SceneX& s, int i) { return s.material(i); },
      [](const MaterialX& a, const MaterialX& b) { return a.looseCompare(b); });
}

ObjectXStyle* TorvaSceneManager::FindObjectXStyleSimilarTo(ObjectXStyle* style) {
  return findSimilar(
      scene, style, [](SceneX& s) { return s.objectStyleCount(); }, [](SceneX& s, int i) { return s.objectStyle(i); },
      [](const ObjectXStyle& a, const ObjectXStyle& b) { return a.looseCompare(&b); });
}
