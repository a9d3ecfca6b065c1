// MemCmdIO: the command stream over a relocatable memory block (a handle).
//
// Carries the scene kept in the host project and the editor's snapshot. The
// caller owns the handles; the stream locks them while it uses them. The
// output grows geometrically, by its size past the start but never by less
// than the free size it was opened with; a handle opened with nothing free
// cannot grow, and a handle that cannot grow makes the writers throw an
// allocation Failure. Written text ends
// with the line "**EndOfStream**", so a reader never depends on the size.
#pragma once

#include "core/CommandIO.h"
#include "core/CommandIOTokenizer.h"

// A block for a memory stream from where the stream's locks and resizes go:
// the host's handles inside an effect call, the Memory Manager's otherwise.
// Dispose of it in the same setting (inside or outside a host call).
char** NewStreamBlock(long size);
void DisposeStreamBlock(char** block);

class MemCmdIO : public CommandIO {
 public:
  explicit MemCmdIO(CommandEnabler* root);
  ~MemCmdIO() override;

  int openInput(char** handle, int start);
  int openOutput(char** handle, int start);
  int writeEndOfStream();

  int writeInfo() override;
  int writeBuffer(unsigned char* data, int n) override;
  bool hasInput() override;
  int curPos() override;
  int getToken(char* dst, int len) override;
  int getBuffer(unsigned char* dst, int n) override;

  // Makes room for at least n more bytes of output; 0, or 100 when the
  // handle cannot grow.
  int expandBuffer(long long n);
  // Bytes written so far, counted from the start of the handle.
  long long outputOffset() const { return written; }
  // Whether the input met its end marker (and not just the end of the
  // block): a stream cut short lacks it.
  bool metEndOfStream() const { return endOfStreamMet; }

 private:
  void closeInput();
  void closeOutput();
  // Puts the indentation, the text and a line feed into the output.
  void put(const char* text, long long n);

  char** inHandle = nullptr;
  bool inLocked = false;
  const char* inData = nullptr;
  long long inSize = 0;
  long long inOffset = 0;
  CommandIOTokenizer::LineSource line;
  bool haveLine = false;
  bool endOfStreamMet = false;

  char** outHandle = nullptr;
  bool outLocked = false;
  char* outData = nullptr;
  long long outSize = 0;
  long long written = 0;
  long long outStart = 0;
  long long growStep = 0;
};
