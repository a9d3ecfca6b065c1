// StringsIO: the command stream over an array of strings, one line each.
//
// The built-in presets are compiled into the program as such arrays (ending
// with a null entry) and read at start-up; the writer prints a stream as
// lines of C string literals from which such arrays are made. Quoted strings
// here know no escapes.
#pragma once

#include <cstdio>

#include "core/CommandIO.h"
#include "core/CommandIOTokenizer.h"

class StringsIO : public CommandIO {
 public:
  explicit StringsIO(CommandEnabler* root);
  ~StringsIO() override;

  int openInput(const char* const* lines);
  int openOutput(const char* path);
  FILE* getOutput() const { return out; }

  int writeInfo() override;
  int writeBuffer(unsigned char* data, int n) override;
  int writeError() override;
  bool hasInput() override;
  int curPos() override;
  int getToken(char* dst, int len) override;
  int getBuffer(unsigned char* dst, int n) override;

 private:
  const char* const* lines = nullptr;
  int nextIndex = 0;
  CommandIOTokenizer::LineSource line;
  bool haveLine = false;
  FILE* out = stdout;
  FILE* err = stderr;
};
