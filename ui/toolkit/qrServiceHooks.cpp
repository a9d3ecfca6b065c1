/*
 * Keeps one process-wide function pointer per service, null until a setter stores one. The two
 * void calls test their pointer each time and do nothing when it is null; the image loader is
 * handed out untested.
 */
#include "ui/toolkit/qrServiceHooks.h"

namespace {

void (*gAdjustMenusForContext)() = nullptr;
void (*gGetReadyForModalDialog)() = nullptr;
qrImageFileLoader gImageFileLoader = nullptr;

}  // namespace

void AdjustMenusForContext() {
  if (gAdjustMenusForContext) gAdjustMenusForContext();
}

void SetAdjustMenusForContextHook(void (*hook)()) { gAdjustMenusForContext = hook; }

void GlobalGetReadyForModalDialog() {
  if (gGetReadyForModalDialog) gGetReadyForModalDialog();
}

void SetGlobalGetReadyForModalDialogHook(void (*hook)()) { gGetReadyForModalDialog = hook; }

void SetImageFileLoader(qrImageFileLoader loader) { gImageFileLoader = loader; }

qrImageFileLoader GetImageFileLoader() { return gImageFileLoader; }
