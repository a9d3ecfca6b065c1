/*
 * Reads bytes from a memory block or an AFile through one interface, with m_PutBack as a one-byte
 * slot in front of the data. The constructors that take a file go through openFile, which records
 * the file's size so that good can compare it with m_Pos without asking the file. get and read
 * empty the put-back slot before taking new data, and readWord relies on that slot to look one
 * byte ahead. Seeking drops the byte put back.
 */
#include "core/AStream.h"

#include <cctype>
#include <new>

#include "core/Failure.h"
#include "platform/memory/MacTypes.h"

namespace {
const long kFileBuffer = 512000;
}

AStream::AStream(char* data, int size) : m_Data(data), m_Size(size < 0 ? 0 : size) {
  if (!data) throw Failure::osError(paramErr, "memory stream without data");
}

AStream::AStream(const char* path) {
  if (!path) throw Failure::osError(paramErr, "file stream without a path");
  m_Location = AFileSpec(path, false);
  openFile();
}

AStream::AStream(FSSpec& spec) : m_Location(&spec) { openFile(); }

void AStream::openFile() {
  m_File = new (std::nothrow) AFile(&m_Location);
  if (!m_File) throw Failure::allocation("file stream");
  if (m_File->openFileRead(kFileBuffer) != 0) {
    delete m_File;
    m_File = nullptr;
    m_Failed = true;
    return;
  }
  m_Size = m_File->getFileSize();  // the stream keeps its own position: no system call per byte
}

AStream::~AStream() { delete m_File; }

long AStream::position() { return m_Pos; }

long AStream::dataSize() { return m_Size; }

bool AStream::good() {
  if (!m_File && !m_Data) return false;  // a file stream whose file is missing
  long pos = position();
  // A byte put back counts as unread: with 10 bytes all taken and one put back, 10 - 1 < 10 holds
  // and the stream can deliver once more.
  return pos >= 0 && pos - (m_PutBack >= 0 ? 1 : 0) < dataSize();
}

bool AStream::nextByte(char* c) {
  if (m_File) {
    if (m_File->readData(c, 1) != 1) return false;
    ++m_Pos;
    return true;
  }
  if (!m_Data || m_Pos >= m_Size) return false;
  *c = m_Data[m_Pos++];
  return true;
}

char AStream::get() {
  if (m_PutBack >= 0) {
    char c = char(m_PutBack);
    m_PutBack = -1;
    return c;
  }
  char c = 0;
  if (!nextByte(&c)) {
    m_Failed = true;
    return 0;
  }
  return c;
}

// The cast keeps byte 0xFF as 255; as a signed char it would become -1, the mark for an empty
// slot.
void AStream::putback(char c) { m_PutBack = static_cast<unsigned char>(c); }

int AStream::read(char* dst, int n) {
  if (!dst || n <= 0 || !good()) {
    if (n > 0) m_Failed = true;
    return 0;
  }
  int delivered = 0;
  if (m_PutBack >= 0) {
    dst[delivered++] = char(m_PutBack);
    m_PutBack = -1;
  }
  if (m_File) {
    long got = m_File->readData(dst + delivered, n - delivered);
    m_Pos += got;
    delivered += int(got);
  } else {
    long left = m_Size - m_Pos, want = n - delivered;
    long take = want < left ? want : left;
    for (long i = 0; i < take; ++i) dst[delivered + i] = m_Data[m_Pos + i];
    m_Pos += take;
    delivered += int(take);
  }
  if (delivered < n) m_Failed = true;
  return delivered;
}

int AStream::ignore(int n) {
  // Testing good before each get ends the loop at the end of the data without setting the failed
  // mark.
  for (int i = 0; i < n && good(); ++i) get();
  return 0;
}

int AStream::tellg() { return int(position() - (m_PutBack >= 0 ? 1 : 0)); }

int AStream::seekg(int pos) {
  m_PutBack = -1;
  m_Failed = false;
  if (m_File) {
    int result = m_File->seekFilePosition(pos);
    if (result == 0) m_Pos = pos;
    return result;
  }
  if (!m_Data) return -1;
  // A memory seek is clamped, so with 10 bytes a seek to 15 lands on 10 and returns 0; a file seek
  // instead hands back its error and leaves m_Pos alone.
  m_Pos = pos < 0 ? 0 : (pos > m_Size ? m_Size : pos);
  return 0;
}

void AStream::readWord(std::string* word, char* dst, int room) {
  int stored = 0;
  auto blank = [](char c) { return c == 0 || std::isspace(static_cast<unsigned char>(c)); };
  while (good()) {
    char c = get();
    if (!blank(c)) {
      putback(c);
      break;
    }
  }
  while (good()) {
    char c = get();
    if (blank(c)) {
      putback(c);  // the next read sees the blank that ended the word
      break;
    }
    if (word) word->push_back(c);
    if (dst && stored < room - 1) dst[stored++] = c;
  }
  if (dst) dst[stored] = 0;
}

int AStream::readString(char* dst) {
  if (!dst) return 0;
  readWord(nullptr, dst, kMaxWord);
  return 0;
}

int AStream::readString(std::string& s) {
  s.clear();
  readWord(&s, nullptr, 0);
  return 0;
}
