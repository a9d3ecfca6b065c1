// The token scanner shared by the command stream kinds.
//
// A source hands out bytes one at a time: peek() gives the next byte (0..255)
// or -1 where the source stops (the end of the input for a file, the end of
// the line for the line-based kinds), advance() consumes it and pos() tells
// where it stands. The kinds differ only in their rules: whether a quoted
// string honours escapes, where a comment stops and what an unfinished quoted
// string means.
//
// Escapes inside a quoted string: a run of backslashes followed by a double
// quote stands for half as many backslashes, and an odd run also for a
// literal double quote (an even run leaves the quote to close the string).
// Backslashes not followed by a quote are kept as they are. So the usual
// escaped quote reads as before, and a name ending in a backslash survives.
#pragma once

#include <cstring>

namespace CommandIOTokenizer {

enum Result {
  kToken,         // a token was delivered
  kExhausted,     // the source stopped before a token began
  kUnterminated,  // a quoted string ran to where the source stops
};

struct Rules {
  bool escapes;           // quoted strings honour backslash escapes
  bool commentStopsAtCR;  // a comment also ends at a carriage return
};

// Token separators: space, tab, line feed, carriage return, and the NUL byte,
// which in text can only be damage and so simply separates tokens.
struct BlankTable {
  bool blank[256] = {};
  constexpr BlankTable() {
    blank[static_cast<unsigned char>(' ')] = blank[static_cast<unsigned char>('\t')] = true;
    blank[static_cast<unsigned char>('\n')] = blank[static_cast<unsigned char>('\r')] = blank[0] = true;
  }
};
inline constexpr BlankTable kBlanks;
inline bool isBlank(int c) { return kBlanks.blank[c & 0xff]; }

// Collects at most len - 1 bytes of a token; the rest is counted, not kept.
struct Sink {
  char* dst;
  bool writable;
  int max;
  long long length = 0;  // the whole token, also what was cut
  Sink(char* d, int len) : dst(d), writable(d && len > 0), max(writable ? len - 1 : 0) {}
  void put(char c) {
    if (length < max) dst[length] = c;
    ++length;
  }
  void putRun(const unsigned char* p, long long n) {
    long long room = max - length;
    if (room > 0) std::memcpy(dst + length, p, static_cast<size_t>(n < room ? n : room));
    length += n;
  }
  int clippedLength() const { return length < 0x7fffffff ? static_cast<int>(length) : 0x7fffffff; }
  void finish() {
    if (writable) dst[length < max ? length : max] = 0;
  }
};

// Scans one token. Sets quoted, the token's full length (before the cut to
// len - 1) and the source position where it began.
template <class Source>
Result scanToken(Source& s, char* dst, int len, const Rules& rules, bool& quoted, int& fullLength, long long& begin) {
  Sink out(dst, len);
  out.finish();  // an empty token until one is found
  quoted = false;
  fullLength = 0;
  int c;
  for (;;) {
    while ((c = s.peek()) >= 0 && isBlank(c)) s.advance();
    if (c < 0) return kExhausted;
    if (c != '#') break;
    while ((c = s.peek()) >= 0 && c != '\n' && !(rules.commentStopsAtCR && c == '\r')) s.advance();
  }
  begin = s.pos();
  if (c != '"') {
    s.scanWord(out);  // up to the next blank, which is consumed with it
    fullLength = out.clippedLength();
    out.finish();
    return kToken;
  }
  quoted = true;
  s.advance();
  for (;;) {
    c = s.peek();
    if (c < 0) {
      fullLength = out.clippedLength();
      out.finish();
      return kUnterminated;
    }
    s.advance();
    if (c == '"') break;
    if (c != '\\' || !rules.escapes) {
      out.put(static_cast<char>(c));
      continue;
    }
    int run = 1;
    while (s.peek() == '\\') {
      s.advance();
      ++run;
    }
    if (s.peek() != '"') {
      for (int i = 0; i < run; ++i) out.put('\\');
      continue;
    }
    for (int i = 0; i < run / 2; ++i) out.put('\\');
    s.advance();
    if (run % 2 == 0) break;  // the quote closes the string
    out.put('"');
  }
  fullLength = out.clippedLength();
  out.finish();
  return kToken;
}

// A line held in memory, stopping at its end.
struct LineSource {
  const unsigned char* base = nullptr;
  const unsigned char* p = nullptr;
  const unsigned char* end = nullptr;
  void start(const char* b, const char* e) {
    base = p = reinterpret_cast<const unsigned char*>(b);
    end = reinterpret_cast<const unsigned char*>(e);
  }
  int peek() const { return p < end ? *p : -1; }
  void advance() { ++p; }
  long long pos() const { return p - base; }
  void scanWord(Sink& out) {
    const unsigned char* word = p;
    while (p < end && !isBlank(*p)) ++p;
    out.putRun(word, p - word);
    if (p < end) ++p;
  }
};

// The token loop of the line-based kinds: takes lines from nextLine (which
// starts the source on a line and returns false when the input has ended)
// until a token turns up. A quoted string left open at the end of its line
// is delivered as it stands, or with dropOpenQuote the line is dropped.
// 0 with a token, -3 at the end of the input.
template <class NextLine>
int lineToken(LineSource& line, bool& haveLine, NextLine nextLine, char* dst, int len, const Rules& rules,
              bool dropOpenQuote, bool& quoted, int& fullLength, long long& begin) {
  for (;;) {
    if (!haveLine) {
      if (!nextLine()) {
        if (dst && len > 0) dst[0] = 0;
        return -3;
      }
      haveLine = true;
    }
    Result r = scanToken(line, dst, len, rules, quoted, fullLength, begin);
    if (r == kToken || (r == kUnterminated && !dropOpenQuote)) return 0;
    haveLine = false;
  }
}

}  // namespace CommandIOTokenizer
