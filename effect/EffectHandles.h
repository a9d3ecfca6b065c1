// The host's handle callbacks of the call in progress, each falling back on
// the Memory Manager where the host leaves it out.
#pragma once

#include "platform/hostapi/PF_InData.h"

namespace effecthandles {

PF_Handle New(uint64_t size);
char* Lock(PF_Handle h);
void Unlock(PF_Handle h);
void Dispose(PF_Handle h);
uint64_t Size(PF_Handle h);
bool Resize(PF_Handle* h, uint64_t size);

}  // namespace effecthandles
