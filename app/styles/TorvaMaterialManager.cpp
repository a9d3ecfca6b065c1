#include "app/styles/TorvaMaterialManager.h"

#include "core/Registry.h"

int TorvaMaterialManager::dupOption = 0;

TorvaMaterialManager::TorvaMaterialManager() : bin(new TorvaStyleList<TorvaMaterialStyle>(kColumns)) {}
TorvaMaterialManager::~TorvaMaterialManager() { delete bin; }
int TorvaMaterialManager::saveState(CommandIO&) const { return 0; }
Registry& TorvaMaterialManager::commandRegistry() const {
  static Registry r(31);
  return r;
}
void TorvaMaterialManager::ObjectSelectionChanged() {}
TorvaMaterialStyle* TorvaMaterialManager::FindMaterial(MaterialX*) const { return nullptr; }
TorvaMaterialStyle* TorvaMaterialManager::AddMaterial(MaterialX*) { return nullptr; }
TorvaMaterialStyle* TorvaMaterialManager::CheckUserCopyMaterial(TorvaMaterialStyle* swatch) { return swatch; }
bool TorvaMaterialManager::CheckUserSaveMaterial(TorvaMaterialStyle*) { return false; }
void TorvaMaterialManager::ApplyMaterialToObject(TorvaMaterialStyle*, const qrRect&, const qrPoint&) {}
void TorvaMaterialManager::SelectUnusedMaterials() {}
void TorvaMaterialManager::DeleteMaterialBin(bool, bool) {}
bool TorvaMaterialManager::HandleMatDrag(TorvaSwatchControl*, TorvaSwatchControl*) { return false; }
void TorvaMaterialManager::SaveLibrary(AFile&) {}
void TorvaMaterialManager::AppendLibrary(AFile&, bool) {}
