/*
 * Turns the tokens of a command stream into checked values and maps stored words to codes and
 * back. The readers share one contract, 0 for success and -1 for a refusal, and the numeric ones
 * assign their target only once every check has passed. The version and end line readers build on
 * the same stream calls, so a record can return their result straight from its handler.
 */
#include "animation/AnimRecordReading.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "core/CommandIO.h"
#include "core/UserAlerts.h"

namespace anim {

int codeForWord(const CodeWord* table, int count, const char* word, int fallback) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(table[i].word, word) == 0) return table[i].code;
  return fallback;
}

const char* wordForCode(const CodeWord* table, int count, int code, const char* fallback) {
  for (int i = 0; i < count; ++i)
    if (table[i].code == code) return table[i].word;
  return fallback;
}

int readSingle(CommandIO& io, double* value) {
  double v = 0.0;
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  // A finite double can still lie beyond the range of a float: 1e300 becomes infinite here, which
  // the second check catches.
  const float single = static_cast<float>(v);
  if (!std::isfinite(single)) return -1;
  *value = single;
  return 0;
}

int readDouble(CommandIO& io, double* value) {
  double v = 0.0;
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  *value = v;
  return 0;
}

int readWord(CommandIO& io, char (&word)[kWordSize]) {
  word[0] = 0;
  return io.getToken(word, kWordSize) == 0 ? 0 : -1;
}

int truncateToInt(double value) {
  // NaN compares false with both limits below, so without this test it would reach the cast, whose
  // result is then undefined.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

bool isAnimVersionReadable(double version) {
  if (!std::isfinite(version)) return false;
  const double whole = std::trunc(version);
  // With the whole part at 5 the answer is no, and at 3 it is yes whatever the decimals. 4.5 gives
  // 5 in the last step and is refused. Negative versions pass as older ones.
  if (whole > 4.0) return false;
  if (whole < 4.0) return true;
  // The first decimal of 4.x, truncated: 4.49 counts as 4.4.
  return std::trunc((version - whole) * 10.0) <= 4.0;
}

int readAnimVersion(CommandIO& io) {
  double version = 0.0;
  if (io.getFloat(&version) != 0) return -1;
  if (isAnimVersionReadable(version)) return 0;
  return refuseAnimVersion();
}

int refuseAnimVersion() {
  UserAlerts::show(kIncompatibleAnimationText);
  return -1;
}

int readEndLine(CommandIO& io, const char* className) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, className) != 0) return -1;
  // The pop happens only after the word has matched, so a wrong word leaves the stack as it was.
  io.stackPop();
  return 0;
}

}  // namespace anim
