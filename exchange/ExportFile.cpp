/*
 * Closes or abandons a written export file; a failed close is reported like a failed write.
 */
#include "exchange/ExportFile.h"

#include "core/AFile.h"
#include "core/Diagnostics.h"

int finishExportFile(AFile& file, bool failed, const char* format, const char* shown) {
  if (failed)
    file.abandonFile();
  else if (file.closeFile() == 0)
    return 0;
  Diagnostics::report("%s: writing '%s' failed; nothing was saved.", format, shown);
  return -1;
}
