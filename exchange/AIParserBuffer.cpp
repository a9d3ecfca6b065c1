// The artwork's line buffer: one fixed window over the data, whose unread
// tail moves to the front when it is refilled from the file or, for
// PDF-based files, from the private streams (AIParserInflate.cpp).
#include <algorithm>
#include <cstring>

#include "exchange/AIParser.h"

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool AIParser::RefillDataBuffer() {
  if (endOfData) return false;
  long kept = 0;
  if (readPos >= 0 && readPos < valid) {
    kept = valid - readPos;
    std::memmove(data, data + readPos, size_t(kept));
  }
  readPos = 0;
  valid = kept;
  const long freeSpace = kBufferCapacity - kept;
  if (freeSpace == 0) return true;
  long produced = 0;
  if (dataKind == 2)
    refillFromStream(freeSpace, &produced);
  else
    refillFromFile(freeSpace, &produced);
  valid = kept + produced;
  data[valid] = 0;
  return produced > 0;
}

bool AIParser::refillFromFile(long freeSpace, long* produced) {
  const long n = std::max(0L, file->readData(data + valid, freeSpace));
  if (n < freeSpace) endOfData = true;
  *produced = n;
  return n > 0;
}

bool AIParser::AdvanceDataBuffer() {
  if (readPos > valid - 256) RefillDataBuffer();
  return readPos < valid - 1;
}

bool AIParser::SearchForString(const char* text) {
  const long n = long(std::strlen(text));
  const long from = std::max(0L, readPos);
  for (long i = from; i + n <= valid; ++i) {
    if (std::memcmp(data + i, text, size_t(n)) == 0) {
      readPos = i + n;
      return true;
    }
  }
  // Keep the start of a partial match at the end, so that a refill completes it.
  readPos = std::max(from, valid);
  for (long i = std::max(from, valid - n + 1); i < valid; ++i) {
    if (std::memcmp(data + i, text, size_t(valid - i)) == 0) {
      readPos = i;
      break;
    }
  }
  return false;
}

bool AIParser::GetParseLine(char* line) {
  line[0] = 0;
  // A whole line is in the window before it is cut, also across refills and
  // across a run of blank lines.
  for (;;) {
    while (!endOfData && (readPos < 0 || valid - readPos < kLineSize + 2))
      if (!RefillDataBuffer()) break;
    if (readPos < 0) return false;
    while (readPos < valid - 1 && isLineEnd(data[readPos])) ++readPos;
    if (endOfData || readPos < valid - 1 || (readPos < valid && !isLineEnd(data[readPos]))) break;
    readPos = valid;  // only line ends were left: ask for more
    if (!RefillDataBuffer()) break;
  }
  int n = 0;
  while (readPos < valid && !isLineEnd(data[readPos])) {
    if (n < kLineSize - 1) line[n++] = data[readPos];
    ++readPos;
  }
  line[n] = 0;
  return AdvanceDataBuffer();
}
