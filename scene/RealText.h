// RealText: a number as the scene writers put it into the command stream.
//
// Files have always held numbers as "%f" writes them, and an ordinary value
// still is. Where that text would not read back as the same value (a value
// below a millionth, one with more digits than six decimals keep, one too
// long for the reader's tokens) the shortest text that does is written
// instead, so that a save and a load never change a setting. A negative
// zero is written as zero.
#pragma once

#include <initializer_list>

class CommandIO;

class RealText {
 public:
  explicit RealText(double value);
  // A value kept in single precision: the text reads back as the same float.
  explicit RealText(float value);
  // A transform channel. Channels are derived again from the node's matrix
  // whenever it is placed or rebuilt, with rounding noise in the last bits;
  // six decimals keep that noise out of the file, so a channel is written
  // as "%f" does, except that a value rounding to zero is written "0.000000"
  // and one too long for the reader's tokens in the shortest exact form.
  static RealText channel(double value);
  const char* str() const { return text; }

 private:
  RealText() = default;
  char text[64];
};

// Writes "keyword v1 v2 ...\n", each value as RealText writes it.
void writeReals(CommandIO& io, const char* keyword, std::initializer_list<double> values);
void writeFloats(CommandIO& io, const char* keyword, std::initializer_list<float> values);
void writeChannels(CommandIO& io, const char* keyword, std::initializer_list<double> values);
