#include "app/styles/TorvaObjectStyleManager.h"

#include "core/Registry.h"

int TorvaObjectStyleManager::objstyleDupOption = 0;
int TorvaObjectStyleManager::materialDupOption = 0;

TorvaObjectStyleManager::TorvaObjectStyleManager() : bin(new TorvaStyleList<TorvaObjectStyle>(1)) {}
TorvaObjectStyleManager::~TorvaObjectStyleManager() { delete bin; }
int TorvaObjectStyleManager::saveState(CommandIO&) const { return 0; }
Registry& TorvaObjectStyleManager::commandRegistry() const {
  static Registry r(31);
  return r;
}
bool TorvaObjectStyleManager::ApplyObjStyleToSelection(TorvaObjectStyle*, bool) { return false; }
void TorvaObjectStyleManager::ApplyObjStyleToObject(TorvaObjectStyle*, const qrRect&, const qrPoint&) {}
TorvaObjectStyle* TorvaObjectStyleManager::FindStyle(const char*) const { return nullptr; }
void TorvaObjectStyleManager::ObjStyleChanged(const char*) {}
void TorvaObjectStyleManager::DeleteStyleBin(bool, bool) {}
bool TorvaObjectStyleManager::HandleStyleDrag(TorvaSwatchControl*, TorvaSwatchControl*, bool) { return false; }
void TorvaObjectStyleManager::SaveLibrary(AFile&) {}
void TorvaObjectStyleManager::AppendLibrary(AFile&, bool) {}
