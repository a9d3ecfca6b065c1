#include "core/CString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>

#include "core/Failure.h"

namespace {

// At most this many characters take part in a number conversion.
constexpr int kConvertBuffer = 256;

// Numbers are read in the C locale whatever the user's locale is.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

CString::CString() { step = kStringStep; }

CString::CString(const char* s) : qrArrayClass<char>(s, s ? static_cast<int>(std::strlen(s)) : 0) {
  step = kStringStep;
}

CString::CString(const char* p, int n) : qrArrayClass<char>(p, p ? n : 0) {
  // An empty sub-string would get a step of 0, which growth cannot divide by.
  step = count > 0 ? count : kStringStep;
}

char* CString::dump(char* dst, int size) const {
  if (size < 1) return dst;
  int n = count < size - 1 ? count : size - 1;
  if (n > 0) std::memcpy(dst, data, n);
  dst[n] = '\0';
  return dst;
}

char* CString::toString() const {
  char* s;
  try {
    s = new char[static_cast<std::size_t>(count) + 1];
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("string copy");
  }
  return dump(s, count + 1);
}

int CString::toInt() const {
  char buffer[kConvertBuffer];
  dump(buffer, kConvertBuffer);
  // strtol rather than atoi: out-of-range text clamps instead of being undefined.
  long v = std::strtol(buffer, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double CString::toFloat() const {
  char buffer[kConvertBuffer];
  dump(buffer, kConvertBuffer);
  return strtod_l(buffer, nullptr, cLocale());
}

bool CString::operator==(const CString& other) const {
  if (count != other.count) return false;
  return count == 0 || std::strncmp(data, other.data, count) == 0;
}

void CString::append(const char* s) {
  if (s) add(s, static_cast<int>(std::strlen(s)));
}

CString CString::subString(int first, int last) const { return CString(data + first, last - first + 1); }
