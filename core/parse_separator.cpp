/*
 * Scans text once, adding a field at each separator.
 */
#include "core/parse_separator.h"

#include <cstring>

int parse_separator(const CString& text, qrArrayClass<CString>& fields, const CString& separators) {
  fields.count = 0;
  int start = 0;
  for (int i = 0; i < text.count; ++i) {
    if (separators.count > 0 && std::memchr(separators.data, text.data[i], separators.count)) {
      fields.add(text.subString(start, i - 1));
      start = i + 1;
    }
  }
  // For "a," this is subString(2, 1), the empty field after the last separator.
  fields.add(text.subString(start, text.count - 1));
  return fields.count;
}
