// AFileIO: the command stream over buffered files.
//
// Scenes, projects, preferences, libraries, swatch files and presets are
// read and written through it. Input is read in chunks of 49999 bytes and
// tokens are cut out of the chunk in place (a token may run across chunks,
// and a quoted string across lines); output goes through a 512000-byte write
// buffer. A file opened from a location is owned by the stream; one handed
// in is borrowed and left alone.
#pragma once

#include "core/AFileSpec.h"
#include "core/CommandIO.h"

class AFile;

class AFileIO : public CommandIO {
 public:
  static constexpr long kChunkSize = 49999;
  static constexpr long kWriteBufferSize = 512000;

  AFileIO(CommandEnabler* root, bool indexed);
  ~AFileIO() override;

  int openInput(AFileSpec* location);
  int setInput(AFile* file);
  int openOutput(AFileSpec* location);
  int setOutput(AFile* file);
  int openError(AFileSpec* location);
  int setError(AFile* file);
  // Finishes the output: an owned file is closed, which is when a save
  // replaces the old file. 0, or -1 when anything written was not kept (the
  // old file then stays as it was).
  int closeOutput();

  // The location the input was opened from; empty when the input was
  // handed in as a file.
  const AFileSpec& inputLocation() const { return inSpec; }

  int markFilePointer();
  int repositionFilePointer();

  int writeInfo() override;
  int writeBuffer(unsigned char* data, int n) override;
  int writeError() override;
  bool hasInput() override;
  int curPos() override;
  int getToken(char* dst, int len) override;
  int getBuffer(unsigned char* dst, int n) override;

 private:
  struct Source;  // the tokenizer's view of the chunked input

  // Reads the next chunk; false at the end of the input (which is then closed).
  bool refill();
  void endInput();
  void writeLineTo(AFile* file, bool& failed);
  static void release(AFile*& file, bool borrowed);

  AFile* in = nullptr;
  bool inBorrowed = false;
  AFile* out = nullptr;
  bool outBorrowed = false;
  bool outFailed = false;
  AFile* err = nullptr;
  bool errBorrowed = false;
  bool errFailed = false;
  AFileSpec inSpec, outSpec, errSpec;  // the locations of owned files outlive them

  char chunk[kChunkSize + 1];
  long chunkLength = 0;
  long readPos = 0;
  long long consumedBefore = 0;  // bytes of the chunks before this one
  long long positionBase = -1;   // curPos() = consumed bytes + positionBase
};
