#pragma once
// An open data fork: the stand-in for the File Manager's open, read, write, position
// and close calls on one file.
//
// A file created with `create` replaces the file at its path only when `close`
// succeeds: the bytes go to a new file in the same folder, every write and the close
// are checked, and the new file is renamed over the old one at the end. A failed
// write or close (or `abandon`) removes the new file and leaves the old one as it was.
#include <cstdint>
#include <string>
#include "platform/memory/MacTypes.h"

class DataFork {
 public:
  enum class Access { Read, ReadWrite, Append };

  DataFork() = default;
  ~DataFork();  // abandons a replacement that was not closed
  DataFork(const DataFork&) = delete;
  DataFork& operator=(const DataFork&) = delete;

  // Opens an existing file (never a folder). Append starts at the end of the file.
  OSErr open(const std::string& path, Access access);
  // Starts the replacement of the file at path, open for reading and writing.
  OSErr create(const std::string& path, OSType type, OSType creator);

  bool isOpen() const { return m_fd >= 0; }
  bool isReplacing() const { return !m_tempPath.empty(); }

  // Reads up to *count bytes; *count becomes the bytes read, and the result is eofErr
  // when the file ended first.
  OSErr read(void* dst, int64_t* count);
  // Writes all *count bytes; *count becomes the bytes written. Any failure is
  // remembered, and a replacement with a failed write is never committed.
  OSErr write(const void* src, int64_t* count);
  OSErr getEOF(int64_t* size) const;
  OSErr getPos(int64_t* pos) const;
  OSErr setPos(int64_t pos);  // from the start of the file

  // Closes the file; for a replacement, syncs it and renames it over the old file.
  OSErr close();
  // Closes the file; a replacement in progress is removed, the old file stays.
  void abandon();

 private:
  int m_fd = -1;
  std::string m_path;      // the file the caller named
  std::string m_tempPath;  // the new file of a replacement, else empty
  OSErr m_writeError = noErr;
};
