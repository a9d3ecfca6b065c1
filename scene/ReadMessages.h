// ReadMessages: the messages of one scene read, capped.
//
// A damaged file can fail on every line; keeping a message per line would
// let it fill memory. The first kMaxKept messages are kept, the rest only
// counted, and the list handed out ends with one line giving their number.
#pragma once

#include "core/CString.h"
#include "core/qrArrayClass.h"

class ReadMessages {
 public:
  static constexpr int kMaxKept = 200;

  // Counts a message, keeping its text while fewer than kMaxKept are kept.
  void add(const char* text);
  // Takes over the other's messages (after ours) and its count; the other is left empty.
  void take(ReadMessages& other);
  // Every message counted, kept or not.
  long long count() const { return total; }
  // Appends the kept messages to `out` (when given), with one line for the
  // rest, and starts afresh.
  void moveTo(qrArrayClass<CString>* out);

 private:
  qrArrayClass<CString> kept;
  long long total = 0;
};
