/*
 * Folds errno values into File Manager result codes: several causes can share one code, as ENOSPC,
 * EDQUOT and EFBIG all give dskFulErr, and a value with no case of its own comes back as ioErr.
 */
#include "platform/files/FileErrors.h"

#include <cerrno>

OSErr FSErrorFromErrno(int error) {
  switch (error) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EISDIR: return notAFileErr;
    case EEXIST: return dupFNErr;
    case ENOTEMPTY: return fBsyErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return vLckdErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dskFulErr;
    case ENAMETOOLONG:
    case EINVAL: return bdNamErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case ENOMEM: return memFullErr;
    case EBADF: return fnOpnErr;
    default: return ioErr;
  }
}
