#include "app/styles/TorvaLightManager.h"

#include "core/Registry.h"

TorvaLightManager::TorvaLightManager() : bin(new TorvaStyleList<TorvaLightStyle>(kColumns)) {}
TorvaLightManager::~TorvaLightManager() { delete bin; }
int TorvaLightManager::saveState(CommandIO&) const { return 0; }
Registry& TorvaLightManager::commandRegistry() const {
  static Registry r(31);
  return r;
}
void TorvaLightManager::ClearScene() {}
void TorvaLightManager::PushState(SceneX*) {}
void TorvaLightManager::PopState(SceneX*) {}
TorvaLightStyle* TorvaLightManager::AddLight(LightX*, int, int) { return nullptr; }
bool TorvaLightManager::HandleStyleDrag(TorvaSwatchControl*, TorvaSwatchControl*) { return false; }
void TorvaLightManager::DeleteLightBin(bool, bool) {}
void TorvaLightManager::SaveLibrary(AFile&) {}
void TorvaLightManager::AppendLibrary(AFile&, bool) {}
