#pragma once
// File Manager result codes of our stand-in, with the Mac's numbers, and the mapping
// from the C library's errno values.
#include "platform/memory/MacTypes.h"

constexpr OSErr dskFulErr = -34;  // disk full, or the file would exceed its size limit
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;       // bad name or path too long
constexpr OSErr fnOpnErr = -38;       // file not open
constexpr OSErr eofErr = -39;         // end of file reached before the count
constexpr OSErr posErr = -40;         // position out of range
constexpr OSErr tmfoErr = -42;        // too many files open
constexpr OSErr fnfErr = -43;         // file not found
constexpr OSErr vLckdErr = -46;       // read-only file system
constexpr OSErr fBsyErr = -47;        // folder not empty
constexpr OSErr dupFNErr = -48;       // an item of that name exists
constexpr OSErr permErr = -54;        // permission denied
constexpr OSErr dirNFErr = -120;      // folder not found
constexpr OSErr notAFileErr = -1302;  // the item is a folder

OSErr FSErrorFromErrno(int error);
