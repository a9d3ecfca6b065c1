#pragma once
// The comment the file manager shows for a file (a Finder comment), kept as
// the extended attribute user.xdg.comment that desktop file managers read.
// Comments are Mac OS Roman inside the system and UTF-8 in the attribute.
#include <string>

#include "platform/files/FSSpec.h"
#include "platform/memory/MacTypes.h"

// Sets the comment of the file or folder the record names. The idle
// procedure is never called: setting the attribute does not wait. fnfErr
// when nothing of that name exists, ioErr when the file system refuses the
// attribute, paramErr for a null record or comment.
OSErr MoreFESetComment(const FSSpec* spec, const char* comment, void* idleProc);
// The comment as Mac OS Roman; false when the item has none or cannot be read.
bool MoreFEGetComment(const FSSpec& spec, std::string* comment);
