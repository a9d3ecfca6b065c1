#include "core/CommandIO.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Color.h"
#include "core/CommandEnabler.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

int CommandIO::saveMode = 0;
int CommandIO::filePlatform = 0;

namespace {

// The C locale, made once and kept for the process like the keyword tables.
locale_t cLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// The number conversions accept what "%lf", "%f", "%d" and "%lu" accept at
// the start of a token, independent of the process locale.
const char* skipSpace(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
  return s;
}

// The common shape of written numbers, an optional minus, digits and a
// fraction without exponent, converted exactly: when the digits form an
// integer the type holds exactly and the power of ten is exact too, one
// division rounds correctly. Anything else goes to the full conversion.
template <class F>
bool parsePlainDecimal(const char* p, F* out) {
  constexpr bool kFloat = sizeof(F) == sizeof(float);
  constexpr uint64_t kMaxMantissa = kFloat ? (uint64_t(1) << 24) : (uint64_t(1) << 53);
  constexpr int kMaxFraction = kFloat ? 10 : 22;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool negative = *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    if (mantissa > kMaxMantissa) return false;
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++fraction) {
      if (mantissa > kMaxMantissa) return false;
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (digits + fraction == 0 || *p == 'e' || *p == 'E' || mantissa > kMaxMantissa || fraction > kMaxFraction)
    return false;
  F v = static_cast<F>(mantissa);
  if (fraction) v /= static_cast<F>(kPowers[fraction]);
  *out = negative ? -v : v;
  return true;
}

template <class F>
bool parseReal(const char* token, F* out) {
  const char* s = skipSpace(token);
  if (*s == '+' && s[1] != '-' && s[1] != '+') ++s;
  if (parsePlainDecimal(s, out)) return true;
  const char* end = s + std::strlen(s);
  F v{};
  auto [ptr, ec] = std::from_chars(s, end, v);
  if (ptr == s) return false;
  if (ec == std::errc::result_out_of_range) {
    // Overflow and underflow saturate the way the C conversions do.
    char* stop = nullptr;
    if constexpr (sizeof(F) == sizeof(float))
      v = strtof_l(s, &stop, cLocale());
    else
      v = strtod_l(s, &stop, cLocale());
  }
  *out = v;
  return true;
}

bool parseInt(const char* token, int* out) {
  const char* s = skipSpace(token);
  if (*s == '+' && s[1] != '-' && s[1] != '+') ++s;
  int v = 0;
  auto [ptr, ec] = std::from_chars(s, s + std::strlen(s), v);
  if (ptr == s || ec != std::errc()) return false;
  *out = v;
  return true;
}

bool parseULong(const char* token, unsigned long* out) {
  const char* s = skipSpace(token);
  bool negative = false;
  if (*s == '+' || *s == '-') {
    negative = *s == '-';
    ++s;
  }
  unsigned long v = 0;
  auto [ptr, ec] = std::from_chars(s, s + std::strlen(s), v);
  if (ptr == s || ec != std::errc()) return false;
  *out = negative ? 0ul - v : v;  // "%lu" wraps a negative value
  return true;
}

}  // namespace

CommandIO::CommandIO(CommandEnabler* root, bool index) : indexFlag(index) {
  stack.step = 12;
  stack.add(root);
  locale_t c = cLocale();
  previousLocale = c ? uselocale(c) : static_cast<locale_t>(0);
}

CommandIO::~CommandIO() {
  // Give the thread its locale back unless a later stream already did.
  if (previousLocale && uselocale(static_cast<locale_t>(0)) == cLocale()) uselocale(previousLocale);
}

char* CommandIO::bufferEnd() { return lineBuffer + std::strlen(lineBuffer); }

void CommandIO::setErrorMsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(errorMsg, sizeof errorMsg, format, args);
  va_end(args);
}

int CommandIO::writeLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(lineBuffer, kBufferSize, format, args);
  va_end(args);
  return writeInfo();
}

void CommandIO::stackPush(const CommandEnabler* object) { stack.add(const_cast<CommandEnabler*>(object)); }

void CommandIO::stackPop() {
  if (stack.count > 0) --stack.count;
}

int CommandIO::processCommand() {
  CommandEnabler* top = stackTop();
  if (!top) {
    setErrorMsg("Error processing command stack while loading scene.");
    return -1;
  }
  return top->processCommand(*this);
}

int CommandIO::processCommands() {
  const int depth = stack.count;
  // Each dispatch clears the message; the first warning of the read is kept
  // so that a read that recovered still reports what it skipped.
  char firstWarning[sizeof errorMsg] = "";
  int result = 0;
  while (stack.count >= depth && hasInput()) {
    result = processCommand();
    if (!firstWarning[0] && errorMsg[0]) std::memcpy(firstWarning, errorMsg, sizeof firstWarning);
    if (result != 0) break;
  }
  if (result == -3) result = 0;  // the end marker is a normal end
  if (result == 0 && stack.count > depth) {
    setErrorMsg("Scene error: data ends inside <<%s>> at byte %d.", stackTop()->className(), curPos());
    return -1;
  }
  if (result == 0 && !errorMsg[0]) std::memcpy(errorMsg, firstWarning, sizeof firstWarning);
  return result;
}

int CommandIO::writeAsciiHexBuffer(unsigned char* data, int n) {
  static const char digits[] = "0123456789abcdef";
  if (n > kMaxHexBytes) n = kMaxHexBytes;
  char* out = lineBuffer;
  for (int i = 0; i < n; ++i) {
    *out++ = digits[data[i] >> 4];
    *out++ = digits[data[i] & 15];
  }
  *out = 0;
  return 0;
}

int CommandIO::writeError() { return 0; }

bool CommandIO::hasInput() { return true; }

int CommandIO::getFloat(double* value) {
  char token[kTokenSize];
  if (getToken(token, sizeof token) != 0) return -1;
  return parseReal(token, value) ? 0 : -1;
}

int CommandIO::getVector(Vector3* value) {
  if (getFloat(&value->x) || getFloat(&value->y) || getFloat(&value->z)) return -1;
  return 0;
}

int CommandIO::getVector2(Vector2* value) {
  if (getFloat(&value->x) || getFloat(&value->y)) return -1;
  return 0;
}

int CommandIO::getColor(Color* value, int count) {
  float* channels[4] = {&value->r, &value->g, &value->b, &value->a};
  int n = count == 4 ? 4 : 3;
  char token[kTokenSize];
  for (int i = 0; i < n; ++i) {
    if (getToken(token, sizeof token) != 0 || !parseReal(token, channels[i])) return -1;
  }
  return 0;
}

int CommandIO::getInt(int* value) {
  char token[kTokenSize];
  if (getToken(token, sizeof token) != 0) return -1;
  if (token[0] == 'o' && (std::strcmp(token, "on") == 0 || std::strcmp(token, "off") == 0)) {
    *value = token[1] == 'n';
    return 0;
  }
  return parseInt(token, value) ? 0 : -1;
}

int CommandIO::getULong(unsigned long* value) {
  char token[kTokenSize];
  if (getToken(token, sizeof token) != 0) return -1;
  return parseULong(token, value) ? 0 : -1;
}
