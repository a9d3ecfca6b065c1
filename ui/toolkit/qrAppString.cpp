/*
 * Holds one borrowed pointer to a string table, null until one is installed, and looks texts up
 * through it.
 */
#include "ui/toolkit/qrAppString.h"

#include "ui/toolkit/qrStringTable.h"

namespace {
qrStringTable* gAppStrings = nullptr;
}

char* GetAppStringPtr(long id) {
  return gAppStrings ? gAppStrings->GetStringID(id, static_cast<char*>(nullptr)) : nullptr;
}

void SetAppStringTable(qrStringTable* table) { gAppStrings = table; }

qrStringTable* GetAppStringTable() { return gAppStrings; }
