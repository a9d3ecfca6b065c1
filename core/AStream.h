// AStream: a small input stream over a block of memory or a file, with one byte of
// put-back and a reader of blank-separated words. The font parsers read through it.
//
// A read that asks for more than is left delivers what is there and marks the stream
// failed (fail()), so that a parser can tell truncated data from a short word.
#pragma once

#include <string>

#include "core/AFile.h"

class AStream {
 public:
  // Reads the bytes in place; a null block throws an OS-error Failure (paramErr).
  AStream(char* data, int size);
  // A file on a path (a null path throws an OS-error Failure, paramErr); a file that cannot be opened
  // gives a stream that delivers nothing.
  explicit AStream(const char* path);
  explicit AStream(FSSpec& spec);
  ~AStream();
  AStream(const AStream&) = delete;
  AStream& operator=(const AStream&) = delete;

  bool good();
  bool fail() const { return m_Failed; }
  char get();                  // 0 when nothing is left
  void putback(char c);        // replaces a byte put back and not yet read
  int read(char* dst, int n);  // bytes delivered
  int ignore(int n);
  int tellg();
  int seekg(int pos);  // also clears the failed mark
  // One word; dst must hold kMaxWord bytes: a longer word is cut to kMaxWord - 1
  // characters and its rest skipped.
  static constexpr int kMaxWord = 256;
  int readString(char* dst);
  int readString(std::string& s);  // the whole word

 private:
  void openFile();
  long position();  // in the data, before any put-back byte is taken into account
  long dataSize();
  bool nextByte(char* c);  // the byte at the position, advancing it
  void readWord(std::string* word, char* dst, int room);

  AFileSpec m_Location;
  AFile* m_File = nullptr;
  char* m_Data = nullptr;
  long m_Size = 0;
  long m_Pos = 0;
  int m_PutBack = -1;  // the byte put back, or -1
  bool m_Failed = false;
};
