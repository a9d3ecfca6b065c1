// TerminalIO: the command stream over standard-library files: standard
// input, output and error unless files are opened by name. Lines are read
// with fgets; quoted strings here know no escapes, and the writer adds no
// line feed of its own (the text carries it).
#pragma once

#include <cstdio>

#include "core/CommandIO.h"
#include "core/CommandIOTokenizer.h"

class TerminalIO : public CommandIO {
 public:
  explicit TerminalIO(CommandEnabler* root);
  ~TerminalIO() override;

  int openInput(const char* path);
  int openOutput(const char* path);
  int openError(const char* path);
  int linesRead() const { return lineCount; }

  int writeInfo() override;
  int writeBuffer(unsigned char* data, int n) override;
  int writeError() override;
  bool hasInput() override;
  int curPos() override;
  int getToken(char* dst, int len) override;
  int getBuffer(unsigned char* dst, int n) override;

 private:
  FILE* in = stdin;
  FILE* out = stdout;
  FILE* err = stderr;
  char lineBuffer[kBufferSize];
  CommandIOTokenizer::LineSource line;
  bool haveLine = false;
  int lineCount = 0;
};
