/*
 * Works on one file through a POSIX descriptor and answers with File Manager error codes. There
 * are two ways in: open uses the existing file directly, while create writes to a hidden temporary
 * file that close renames over the target. m_tempPath tells them apart: while it holds a name,
 * close commits or removes that file and the destructor abandons it. The first failed write is
 * kept in m_writeError until the next open or create, and close returns it.
 */
#include "platform/files/DataFork.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FSSpec.h"
#include "platform/files/FileCatalog.h"
#include "platform/files/FileErrors.h"
#include "platform/files/TypeCreator.h"

namespace {

// The file a save should replace: a symbolic link is followed so that the link stays
// and its target is replaced.
std::string replacementTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      std::string target = real;
      std::free(real);
      return target;
    }
  }
  return path;
}

// A new, uniquely named hidden file beside the target.
int createTempBeside(const std::string& target, std::string* tempPath) {
  std::string folder, name;
  if (!FSSplitPath(target, &folder, &name)) {
    folder.clear();
    name = target;
  }
  if (name.size() > 200) name.erase(200);  // leave room for the suffix within NAME_MAX
  // Only distinguishes names tried by this process, whose threads may save at once.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.saving", long(getpid()), ++counter);
    std::string candidate = FSJoinPath(folder, "." + name + suffix);
    // O_EXCL makes the open fail when the name is taken, so another save's file is never opened;
    // only that failure (EEXIST) tries the next number.
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tempPath = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

DataFork::~DataFork() {
  if (isReplacing())
    abandon();
  else
    close();
}

OSErr DataFork::open(const std::string& path, Access access) {
  if (isOpen()) return dupFNErr;
  if (path.empty()) return bdNamErr;
  // Without O_NONBLOCK, opening a named pipe for reading waits for a
  // writer, perhaps for ever; with it, the pipe opens and is refused below.
  int flags = O_CLOEXEC | O_NONBLOCK | (access == Access::Read ? O_RDONLY : O_RDWR);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return FSErrorFromErrno(errno);
  struct stat st;
  // The check asks the open descriptor and not the path, so it is about the very file that will be
  // read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // a folder opens for reading here; it is not a file
    ::close(fd);
    return notAFileErr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Append only sets the starting position; without O_APPEND a later setPos can still write
  // elsewhere in the file.
  if (access == Access::Append && lseek(fd, 0, SEEK_END) < 0) {
    OSErr err = FSErrorFromErrno(errno);
    ::close(fd);
    return err;
  }
  m_fd = fd;
  m_path = path;
  m_writeError = noErr;
  return noErr;
}

OSErr DataFork::create(const std::string& path, OSType type, OSType creator) {
  if (isOpen()) return dupFNErr;
  if (path.empty()) return bdNamErr;
  std::string target = replacementTarget(path);
  if (FSGetItemKind(target) == FSItemKind::Folder) return notAFileErr;
  std::string temp;
  // The temporary file has to be in the target's folder, because rename cannot move a file to
  // another file system.
  int fd = createTempBeside(target, &temp);
  if (fd < 0) return FSErrorFromErrno(errno);
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    fchmod(fd, st.st_mode & 07777);  // the new file keeps the old one's permissions
  // Set on the new file, since the rename replaces the old file together with its type and
  // creator.
  FSSetTypeCreator(fd, type, creator);
  m_fd = fd;
  m_path = target;
  m_tempPath = temp;
  m_writeError = noErr;
  return noErr;
}

OSErr DataFork::read(void* dst, int64_t* count) {
  if (!isOpen()) {
    *count = 0;
    return fnOpnErr;
  }
  int64_t want = *count, got = 0;
  char* p = static_cast<char*>(dst);
  // One read may give fewer bytes than asked for or be interrupted by a signal, so it repeats
  // until the count is met or 0 marks the end. Asking for 100 bytes with 60 left sets *count to 60
  // and gives eofErr.
  while (got < want) {
    ssize_t n = ::read(m_fd, p + got, size_t(want - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *count = got;
      return FSErrorFromErrno(errno);
    }
    if (n == 0) break;
    got += n;
  }
  *count = got;
  return got < want ? eofErr : noErr;
}

OSErr DataFork::write(const void* src, int64_t* count) {
  if (!isOpen()) {
    *count = 0;
    return fnOpnErr;
  }
  int64_t want = *count, put = 0;
  const char* p = static_cast<const char*>(src);
  while (put < want) {
    ssize_t n = ::write(m_fd, p + put, size_t(want - put));
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as ioErr, or the loop might never end.
    if (n <= 0) {
      *count = put;
      OSErr err = n < 0 ? FSErrorFromErrno(errno) : ioErr;
      if (m_writeError == noErr) m_writeError = err;
      return err;
    }
    put += n;
  }
  *count = put;
  return noErr;
}

OSErr DataFork::getEOF(int64_t* size) const {
  struct stat st;
  if (!isOpen() || fstat(m_fd, &st) != 0) {
    *size = 0;
    return fnOpnErr;
  }
  *size = st.st_size;
  return noErr;
}

OSErr DataFork::getPos(int64_t* pos) const {
  off_t p = isOpen() ? lseek(m_fd, 0, SEEK_CUR) : -1;
  *pos = p < 0 ? 0 : int64_t(p);
  return p < 0 ? (isOpen() ? FSErrorFromErrno(errno) : fnOpnErr) : noErr;
}

// A position past the end is accepted; a later write there leaves a gap that reads as zeros.
OSErr DataFork::setPos(int64_t pos) {
  if (!isOpen()) return fnOpnErr;
  if (pos < 0) return posErr;
  return lseek(m_fd, off_t(pos), SEEK_SET) < 0 ? FSErrorFromErrno(errno) : noErr;
}

OSErr DataFork::close() {
  if (!isOpen()) return noErr;
  OSErr err = m_writeError;
  // The data is synced before the rename, so that after a crash the name does not lead to a file
  // whose bytes never reached the disk. An earlier write error skips both the sync and the rename.
  if (isReplacing() && err == noErr && fsync(m_fd) != 0) err = FSErrorFromErrno(errno);
  if (::close(m_fd) != 0 && err == noErr) err = FSErrorFromErrno(errno);
  m_fd = -1;
  if (isReplacing()) {
    if (err == noErr && rename(m_tempPath.c_str(), m_path.c_str()) != 0) err = FSErrorFromErrno(errno);
    if (err != noErr) unlink(m_tempPath.c_str());
    m_tempPath.clear();
  }
  return err;
}

void DataFork::abandon() {
  if (isOpen()) ::close(m_fd);
  m_fd = -1;
  if (isReplacing()) unlink(m_tempPath.c_str());
  m_tempPath.clear();
}
