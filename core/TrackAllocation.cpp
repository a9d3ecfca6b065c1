/*
 * Passes each allocation and disposal straight to the platform memory manager and drops the label,
 * so a block from here is an ordinary platform block.
 */
#include "core/TrackAllocation.h"

#include "platform/memory/MemoryManager.h"

Handle TrackNewHandle(const char*, unsigned long size) { return NewHandle(size); }
Handle TrackNewHandleClear(const char*, unsigned long size) { return NewHandleClear(size); }
Ptr TrackNewPtr(const char*, unsigned long size) { return NewPtr(size); }
Ptr TrackNewPtrClear(const char*, unsigned long size) { return NewPtrClear(size); }
void TrackDisposeHandle(Handle h) { DisposeHandle(h); }
void TrackDisposePtr(Ptr p) { DisposePtr(p); }
// Pictures are held in ordinary handles on this platform.
void TrackKillPicture(Handle picture) { DisposeHandle(picture); }
// No record of blocks is kept, so there is nothing to start or report.
void StartTracking() {}
void ReportTracking() {}
