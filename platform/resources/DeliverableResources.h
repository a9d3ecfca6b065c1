#pragma once
// The running deliverable's own resources, kept as plain files in one folder:
// <folder>/<TYPE>/<id>.<ext>, TYPE the four characters of the resource type
// ('PICT' -> PICT, 'STR#' -> STR#) and id the number in decimal.
//
// The folder is process-wide. Until a folder is set it is
// <program folder>/resources, the program folder being the folder of the
// executable or plug-in that holds this code; when that folder does not exist
// there are no resources. A deliverable run from the build tree sets the
// source tree's resources/ folder itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quickdraw/QDTypes.h"
#include "platform/resources/ResourceFork.h"
#include "platform/toolbox/Cursors.h"

// An empty path goes back to the default folder.
void SetDeliverableResourceFolder(const std::string& path);

// The string at index (from 1) of the string list: STR#/<id>.txt, UTF-8, one
// string a line, handed out in Mac OS Roman and cut to 255 bytes. Empty when
// the list or the index is absent.
void GetIndString(Str255 theString, short strListID, short index);

// The cursor CURS/<id>.curs: the 68 bytes of a cursor resource (16 data
// words, 16 mask words, hot spot v and h, all big-endian). Null when absent
// or of another size; the caller disposes of it with DisposeHandle.
typedef Cursor** CursHandle;
CursHandle GetCursor(short cursorID);

namespace platform {

// Resource files larger than this are refused, so a stray file cannot
// exhaust memory.
constexpr uint64_t kMaxDeliverableResourceBytes = uint64_t(64) << 20;

// The folder in use (the default when none was set); empty when neither
// names an existing folder.
std::string deliverableResourceFolder();

// The path a resource would have; empty when the type has characters a
// folder name cannot carry or ext is not plain letters and digits.
std::string deliverableResourcePath(ResType type, int16_t id, const std::string& ext);

// The bytes of a resource; false (with a message when asked) when it is
// absent, unreadable or too large.
bool readDeliverableResource(ResType type, int16_t id, const std::string& ext, std::vector<uint8_t>& out,
                             std::string* error = nullptr);

}  // namespace platform
