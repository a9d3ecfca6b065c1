#include "app/styles/TorvaLightingStyleManager.h"

#include "core/Registry.h"

TorvaLightingStyleManager::TorvaLightingStyleManager() : bin(new TorvaStyleList<TorvaLightingStyle>(1)) {}
TorvaLightingStyleManager::~TorvaLightingStyleManager() { delete bin; }
int TorvaLightingStyleManager::saveState(CommandIO&) const { return 0; }
Registry& TorvaLightingStyleManager::commandRegistry() const {
  static Registry r(31);
  return r;
}
bool TorvaLightingStyleManager::ApplyLightingStyle(TorvaLightingStyle*, SceneX*) { return false; }
bool TorvaLightingStyleManager::HandleStyleDrag(TorvaSwatchControl*, TorvaSwatchControl*) { return false; }
void TorvaLightingStyleManager::DeleteStyleBin(bool, bool) {}
void TorvaLightingStyleManager::SaveLibrary(AFile&) {}
void TorvaLightingStyleManager::AppendLibrary(AFile&, bool) {}
