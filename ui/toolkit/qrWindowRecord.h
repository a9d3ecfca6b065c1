// The window reference record: how a platform window leads back to the
// toolkit window it belongs to.
//
// Every platform window the toolkit creates carries, as its reference
// value, a small relocatable block: the tag "hvn " as a native 32-bit
// integer, then the qrWindow*. Windows without such a block (a null value,
// an unfilled block, another tag) are not toolkit windows.
#pragma once

#include "platform/memory/MacTypes.h"
#include "platform/toolbox/Window.h"

class qrWindow;

namespace qrWindowRecord {

// A new record for the window, labelled after its name; null when the block
// cannot be had.
Handle Create(qrWindow* window, const char* name);
void Dispose(Handle record);
// The toolkit window behind a platform window, or null.
qrWindow* WindowOf(WindowRef window);

}  // namespace qrWindowRecord
