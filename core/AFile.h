// AFile: the system's file class: a data fork on a location, with an optional read
// buffer and an optional write buffer, a marked origin for seeks, and readers and
// writers of multi-byte values that are big-endian in the file on every processor.
//
// Opening for write never destroys the old file: the bytes go to a new file beside
// it, which replaces the old one only when every write and the close succeeded. A
// failed save reports failure from closeFile and leaves the old file as it was; so
// does a file object destroyed while a failure is being thrown.
//
// The folder functions (program folder, support folders, file copy) are static members.
#pragma once

#include "core/AFileSpec.h"
#include "platform/files/DataFork.h"

class AFile {
 public:
  explicit AFile(AFileSpec* location);
  virtual void Initialize();
  virtual ~AFile();

  // 0 on success, 1 on failure (the file is then closed).
  virtual int openFileRead(long bufferSize);
  virtual int openFileAppend(long bufferSize);
  virtual int openFileWrite(unsigned long type, unsigned long creator, long bufferSize);
  virtual int openFileReadWrite(unsigned long type, unsigned long creator, long bufferSize);
  // Flushes and closes; a file opened for write then replaces the old one. Returns 0, or
  // the platform's error when anything written could not be kept (the old file stays).
  virtual int closeFile();
  virtual long getFileSize();
  virtual int markFilePosition();
  virtual long getAcutalFilePosition();
  virtual int seekFilePosition(long offset);
  // n when every byte was taken, 0 on a write error.
  virtual long writeData(const void* data, long n);
  // The bytes delivered: n, or fewer at the end of the file.
  virtual long readData(void* dst, long n);
  // One line without its line end; dst holds max + 1 bytes. Returns the characters stored.
  virtual long readLine(void* dst, long max);

  // Closes a file being written without keeping it: the old file stays as it was.
  void abandonFile();
  bool isOpen() const { return m_fork.isOpen(); }
  // The location the file was made on.
  AFileSpec* getLocation() const { return m_location; }

  int flushWriteBuffer();
  // Allocate the buffers; a failed allocation throws an allocation Failure.
  void initReadBuffer(long size);
  void initWriteBuffer(long size);
  long getReadBuffer();

  // Typed values, big-endian in the file. 0, or -1 when the value could not be read or
  // written whole (a reader then stores 0).
  int writeChar(char c);
  int writeBool(bool b);
  int writeUWord(unsigned short w);
  int writeLong(long l);  // the low 32 bits
  int writeReal(float f);
  int readChar(char& c);
  int readBool(bool& b);
  int readUWord(unsigned short& w);
  int readLong(long& l);  // 32 bits, sign-extended
  int readReal(float& f);

  // Support folders (see AFileSupportFolders.cpp).
  static AFileSpec CreateProgramSpec(const char* name = nullptr);
  static AFileSpec CreateLocalFolderSpec(const char* product, const char* name, bool create);
  static void CreateLocalFolders(const char* product);
  static bool DoesLocalFolderExist(const char* product);
  // 0, or the platform's error; the destination is replaced whole or not at all.
  static int CopyFile(AFileSpec& from, AFileSpec& to);
  static int CopyMasterFileToLocalFolder(const char* product, const char* name);
  // Copies a master folder and everything in it (entries whose names begin with a full
  // stop left out) into the local folder; null locations are the folder of that name
  // beside the program and in the local folder. 0, or the first error met.
  static int CopyMasterFolderToLocalFolder(const char* product, const char* folder, AFileSpec* master,
                                           AFileSpec* local);
  // Makes the local folder from the master folders when it is missing. The master
  // folders are looked for in masters, or beside the program when it is null.
  static int CheckLocalFolders(const char* product, AFileSpec* masters = nullptr);
  static AFileSpec SetupUserPrefsSpec(const char* name);

 private:
  long logicalPosition();
  void freeBuffers();
  void dropReadBuffer();  // moves the fork back over bytes read ahead and not consumed
  int openedWith(OSErr err);
  int writeBytes(const void* bytes, long n);
  int readBytes(void* bytes, long n);

  AFileSpec* m_location;
  DataFork m_fork;
  long m_mark = 0;
  int m_exceptionsAtOpen = 0;  // a destruction during a throw begun after opening abandons

  long m_writeSize = 0;
  char* m_writeBuffer = nullptr;
  long m_writeCount = 0;  // bytes waiting in the write buffer

  long m_readSize = 0;
  char* m_readBuffer = nullptr;
  long m_readCount = 0;  // bytes the last refill brought
  long m_readPos = 0;    // bytes of them consumed
};
