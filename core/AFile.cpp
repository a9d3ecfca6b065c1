/*
 * Reads and writes one file through m_fork, with an optional buffer in each direction, and stores
 * numbers high byte first whatever the machine's own order. An opener closes the previous file,
 * replaces the buffers and then opens the fork; the typed calls go through readBytes and
 * writeBytes to readData and writeData. The fork's position runs ahead of the caller's by the
 * unread bytes and behind it by the unwritten ones, so switching between reading and writing, or
 * seeking, has to settle the buffers first.
 */
#include "core/AFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/Failure.h"
#include "platform/files/FileErrors.h"
#include "platform/memory/MemoryManager.h"

namespace {

// A size of zero or less gives null, which the callers take to mean unbuffered. Too large a size
// or a failed malloc throws instead.
char* allocateBuffer(long size) {
  if (size <= 0) return nullptr;
  if (uint64_t(size) > kMaxBlockSize) throw Failure::allocation("file buffer beyond the largest block");
  char* block = static_cast<char*>(std::malloc(size_t(size)));
  if (!block) throw Failure::allocation("file buffer");
  return block;
}

}  // namespace

AFile::AFile(AFileSpec* location) : m_location(location) {}

void AFile::Initialize() {
  // Unlike a bare reset of the fields, an open file is closed and the buffers freed
  // first, so that nothing is lost or leaked.
  closeFile();
  freeBuffers();
  m_location = nullptr;
  m_mark = 0;
}

AFile::~AFile() {
  // More exceptions in flight than at opening means this object is being destroyed by one thrown
  // since, so the pending bytes are dropped. Comparing counts, rather than testing for any
  // exception, lets a file opened and finished inside a destructor during unwinding close
  // normally.
  if (std::uncaught_exceptions() > m_exceptionsAtOpen)
    abandonFile();
  else
    closeFile();
  freeBuffers();
}

void AFile::freeBuffers() {
  std::free(m_readBuffer);
  std::free(m_writeBuffer);
  m_readBuffer = m_writeBuffer = nullptr;
  m_readSize = m_writeSize = 0;
  m_readCount = m_readPos = m_writeCount = 0;
}

// Ends every opener: returns 0 for success and 1 for failure, resetting the mark and noting the
// exception count the destructor compares with.
int AFile::openedWith(OSErr err) {
  if (err != noErr) {
    m_fork.abandon();
    return 1;
  }
  m_mark = 0;
  m_exceptionsAtOpen = std::uncaught_exceptions();
  return 0;
}

int AFile::openFileRead(long bufferSize) {
  // Closing comes before freeing, because closing still writes out what waits in the write buffer.
  closeFile();
  freeBuffers();
  initReadBuffer(bufferSize);
  if (!m_location) return 1;
  return openedWith(m_fork.open(m_location->path(), DataFork::Access::Read));
}

int AFile::openFileAppend(long bufferSize) {
  closeFile();
  freeBuffers();
  initWriteBuffer(bufferSize);
  if (!m_location) return 1;
  return openedWith(m_fork.open(m_location->path(), DataFork::Access::Append));
}

int AFile::openFileWrite(unsigned long type, unsigned long creator, long bufferSize) {
  closeFile();
  freeBuffers();
  initWriteBuffer(bufferSize);
  if (!m_location) return 1;
  return openedWith(m_fork.create(m_location->path(), OSType(type), OSType(creator)));
}

int AFile::openFileReadWrite(unsigned long, unsigned long, long bufferSize) {
  closeFile();
  freeBuffers();
  // Only a write buffer is made, so m_readSize stays 0 and reads go straight to the fork.
  initWriteBuffer(bufferSize);
  if (!m_location) return 1;
  return openedWith(m_fork.open(m_location->path(), DataFork::Access::ReadWrite));
}

int AFile::closeFile() {
  if (!isOpen()) return 0;
  int err = flushWriteBuffer();
  int closed = m_fork.close();
  m_readCount = m_readPos = 0;
  // The fork is closed even if the flush failed, and the flush's error is the one reported.
  return err ? err : closed;
}

void AFile::abandonFile() {
  m_writeCount = 0;
  m_readCount = m_readPos = 0;
  m_fork.abandon();
}

long AFile::getFileSize() {
  if (!isOpen()) return 0;
  flushWriteBuffer();  // bytes waiting to be written belong to the file's size
  int64_t size = 0;
  m_fork.getEOF(&size);
  return long(size);
}

long AFile::logicalPosition() {
  int64_t pos = 0;
  if (m_fork.getPos(&pos) != noErr) return -1;
  // With the fork at 100 and 30 of 40 buffered bytes read, the caller is at 100 - 10 = 90; with 5
  // bytes waiting to be written, at 105.
  return long(pos) - (m_readCount - m_readPos) + m_writeCount;
}

int AFile::markFilePosition() {
  long pos = logicalPosition();
  if (pos < 0) return -1;
  m_mark = pos;
  return 0;
}

long AFile::getAcutalFilePosition() { return logicalPosition(); }

// The offset counts from the mark, not from the current position. With the mark at 100, -20 goes
// to 80, while -120 is refused with -1, as is a sum that overflows.
int AFile::seekFilePosition(long offset) {
  if (!isOpen()) return -1;
  m_readCount = m_readPos = 0;
  if (flushWriteBuffer() != 0) return -1;
  long target = 0;
  if (__builtin_add_overflow(m_mark, offset, &target) || target < 0) return -1;
  return m_fork.setPos(target) == noErr ? 0 : -1;
}

int AFile::flushWriteBuffer() {
  if (m_writeCount == 0) return 0;
  int64_t n = m_writeCount;
  OSErr err = m_fork.write(m_writeBuffer, &n);
  // The count is cleared on failure too, so the same bytes are not tried again.
  m_writeCount = 0;
  return err;
}

// Moves the fork back over bytes read ahead but not yet handed out, so that a following write
// lands where the caller stopped reading.
void AFile::dropReadBuffer() {
  long unread = m_readCount - m_readPos;
  if (unread > 0) {
    int64_t pos = 0;
    if (m_fork.getPos(&pos) == noErr) m_fork.setPos(pos - unread);
  }
  m_readCount = m_readPos = 0;
}

long AFile::writeData(const void* data, long n) {
  if (!isOpen() || !data || n < 0) return 0;
  dropReadBuffer();
  const char* src = static_cast<const char*>(data);
  if (m_writeSize <= 0) {
    int64_t count = n;
    return m_fork.write(src, &count) == noErr && count == n ? n : 0;
  }
  long done = 0;
  while (done < n) {
    // A full buffer is written only when more bytes arrive. With a buffer of 4, writing 10 bytes
    // flushes twice and leaves 2 waiting.
    if (m_writeCount == m_writeSize && flushWriteBuffer() != 0) return 0;
    long room = m_writeSize - m_writeCount;
    long take = n - done < room ? n - done : room;
    std::memcpy(m_writeBuffer + m_writeCount, src + done, size_t(take));
    m_writeCount += take;
    done += take;
  }
  return n;
}

long AFile::getReadBuffer() {
  int64_t count = m_readSize;
  OSErr err = m_fork.read(m_readBuffer, &count);
  // Reaching the end of the file is no failure: the bytes got before it count. A result of 0 stops
  // readData.
  m_readCount = err == noErr || err == eofErr ? long(count) : 0;
  m_readPos = 0;
  return m_readCount;
}

long AFile::readData(void* dst, long n) {
  if (!isOpen() || !dst || n <= 0) return 0;
  if (flushWriteBuffer() != 0) return 0;  // read what was written, not what was there before
  char* out = static_cast<char*>(dst);
  if (m_readSize <= 0) {
    int64_t count = n;
    OSErr err = m_fork.read(out, &count);
    return err == noErr || err == eofErr ? long(count) : 0;
  }
  long done = 0;
  while (done < n) {
    if (m_readPos == m_readCount && getReadBuffer() == 0) break;
    long have = m_readCount - m_readPos;
    long take = n - done < have ? n - done : have;
    std::memcpy(out + done, m_readBuffer + m_readPos, size_t(take));
    m_readPos += take;
    done += take;
  }
  return done;
}

// Stores up to max characters plus a closing zero, so dst needs max + 1 bytes. The rest of a
// longer line is read and discarded. Blank lines are skipped, so 0 does not mark an empty line.
long AFile::readLine(void* dst, long max) {
  char* out = static_cast<char*>(dst);
  if (!out || max < 0) return 0;
  long n = 0;
  char c;
  while (readData(&c, 1) == 1) {
    if (c == '\n' || c == '\r') {
      if (n == 0) continue;  // line ends before the first character are skipped
      // For a "\r\n" pair this stops at the first; the next call skips the second as a leading
      // line end.
      break;
    }
    if (n < max) out[n++] = c;
  }
  out[n] = 0;
  return n;
}

void AFile::initReadBuffer(long size) {
  std::free(m_readBuffer);
  m_readBuffer = nullptr;
  // Sizes are zeroed before allocating, because allocateBuffer can throw and must leave no size
  // without a buffer.
  m_readSize = m_readCount = m_readPos = 0;
  m_readBuffer = allocateBuffer(size);
  m_readSize = m_readBuffer ? size : 0;
}

void AFile::initWriteBuffer(long size) {
  flushWriteBuffer();
  std::free(m_writeBuffer);
  m_writeBuffer = nullptr;
  m_writeSize = m_writeCount = 0;
  m_writeBuffer = allocateBuffer(size);
  m_writeSize = m_writeBuffer ? size : 0;
}

int AFile::writeBytes(const void* bytes, long n) { return writeData(bytes, n) == n ? 0 : -1; }

int AFile::readBytes(void* bytes, long n) {
  if (readData(bytes, n) == n) return 0;
  // A short read clears the whole destination, partial bytes included, so the typed readers yield
  // zero or false along with -1.
  std::memset(bytes, 0, size_t(n));
  return -1;
}

int AFile::writeChar(char c) { return writeBytes(&c, 1); }
int AFile::writeBool(bool b) { return writeChar(b ? 1 : 0); }

int AFile::writeUWord(unsigned short w) {
  unsigned char b[2] = {static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
  return writeBytes(b, 2);
}

int AFile::writeLong(long l) {
  // Only the low 32 bits are stored, however wide long is: 0x01020304 is written as 1, 2, 3, 4.
  uint32_t v = static_cast<uint32_t>(l);
  unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                        static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  return writeBytes(b, 4);
}

int AFile::writeReal(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return writeLong(long(int32_t(bits)));
}

int AFile::readChar(char& c) { return readBytes(&c, 1); }

int AFile::readBool(bool& b) {
  char c;
  int r = readChar(c);
  b = c != 0;
  return r;
}

int AFile::readUWord(unsigned short& w) {
  unsigned char b[2];
  int r = readBytes(b, 2);
  w = static_cast<unsigned short>((b[0] << 8) | b[1]);
  return r;
}

int AFile::readLong(long& l) {
  unsigned char b[4];
  int r = readBytes(b, 4);
  uint32_t v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  // Going through int32_t restores the sign where long is wider: FF FF FF FE reads as -2, not
  // 4294967294.
  l = long(int32_t(v));
  return r;
}

int AFile::readReal(float& f) {
  long l;
  int r = readLong(l);
  // Takes the bit pattern back unchanged, without converting the number: 3F 80 00 00 becomes 1.0.
  uint32_t bits = uint32_t(int32_t(l));
  std::memcpy(&f, &bits, 4);
  return r;
}
