// Reading helpers shared by the animation records: numbers checked at the
// read, code words, the version line and the closing line of a block.
#pragma once

class CommandIO;

namespace anim {

// One stored word and the code a record holds for it.
struct CodeWord {
  int code;
  const char* word;
};

// The code of a word, or `fallback` for a word the table lacks.
int codeForWord(const CodeWord* table, int count, const char* word, int fallback);
// The word of a code, or `fallback` for a code the table lacks.
const char* wordForCode(const CodeWord* table, int count, int code, const char* fallback);
template <int N>
int codeForWord(const CodeWord (&table)[N], const char* word, int fallback) {
  return codeForWord(table, N, word, fallback);
}
template <int N>
const char* wordForCode(const CodeWord (&table)[N], int code, const char* fallback) {
  return wordForCode(table, N, code, fallback);
}

// A finite number rounded to single precision; -1 (value untouched) for a
// token that is not one or does not fit a float.
int readSingle(CommandIO& io, double* value);
// A finite number at full precision; -1 (value untouched) otherwise.
int readDouble(CommandIO& io, double* value);
// A word token of up to 256 characters into `word` (kWordSize bytes).
constexpr int kWordSize = 257;
int readWord(CommandIO& io, char (&word)[kWordSize]);

// Truncation toward zero held at the ends of the int range; NaN gives 0.
int truncateToInt(double value);

// Whether records of this animation version can be read: not above 4.4,
// judged on the integer part and the first decimal, both truncated.
bool isAnimVersionReadable(double version);
// The "animVersion" line of a record: 0 for a version it can read; for a
// newer one tells the user (refuseAnimVersion) and answers -1.
int readAnimVersion(CommandIO& io);

// What the user is told of an animation version too new to read (interface
// text 257).
inline constexpr const char* kIncompatibleAnimationText =
    "The animation information in this file is incompatible with this version of the software.";
// Tells the user through the application's alert hook (in a render or an
// import: the diagnostics) and answers -1, which stops the read.
int refuseAnimVersion();

// The "end" line of a record block: pops the record when the word names its
// class; -1 for any other word.
int readEndLine(CommandIO& io, const char* className);

}  // namespace anim
