// Placeholder bodies: each answers a neutral value until its operations are built.
#include "app/TorvaObjectManager.h"

#include "core/Vector2.h"

void TorvaObjectManager::DuplicateSelection() {}
void TorvaObjectManager::DuplicateObjectsExactly(const char*, qrArrayClass<Object*>&, qrArrayClass<Object*>&) {}
