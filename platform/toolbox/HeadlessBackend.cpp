#include "platform/toolbox/HeadlessBackend.h"

#include <algorithm>

namespace platform {

void HeadlessBackend::reachTime(double t) { fNow = std::max(fNow, t); }

// Nothing arrives while waiting: the script has queued all there is.
void HeadlessBackend::waitUntil(double time, RawInputQueue&) { reachTime(time); }

}  // namespace platform
