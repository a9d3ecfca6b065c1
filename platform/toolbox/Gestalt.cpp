/*
 * Answers a single selector from a process-wide flag: 1 << 1, so 2, when set, and 0 otherwise.
 */
#include "platform/toolbox/Gestalt.h"

namespace {
bool gAquaLayout = false;
}

OSErr Gestalt(OSType selector, long* response) {
  if (selector != gestaltMenuMgrAttr) return gestaltUndefSelectorErr;
  if (response) *response = gAquaLayout ? (1L << gestaltMenuMgrAquaLayoutBit) : 0;
  return noErr;
}

void platform::SetAquaMenuLayout(bool aqua) { gAquaLayout = aqua; }
