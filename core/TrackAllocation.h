// The allocation wrappers through which the toolkit and the image and font readers take
// platform blocks. The label names the caller and is not used further.
#pragma once

#include "platform/memory/MacTypes.h"

Handle TrackNewHandle(const char* label, unsigned long size);       // null on failure
Handle TrackNewHandleClear(const char* label, unsigned long size);  // zero-filled
Ptr TrackNewPtr(const char* label, unsigned long size);
Ptr TrackNewPtrClear(const char* label, unsigned long size);
void TrackDisposeHandle(Handle h);  // null is ignored
void TrackDisposePtr(Ptr p);
void TrackKillPicture(Handle picture);
void StartTracking();
void ReportTracking();
