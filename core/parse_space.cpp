/*
 * Scans text once, with start marking the open field, so runs of blanks yield no empty fields.
 */
#include "core/parse_space.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

int parse_space(const CString& text, qrArrayClass<CString>& fields) {
  fields.count = 0;
  int start = -1;  // -1 while between fields
  for (int i = 0; i < text.count; ++i) {
    if (start < 0) {
      if (!isBlank(text.data[i])) start = i;
    } else if (isBlank(text.data[i])) {
      fields.add(text.subString(start, i - 1));
      start = -1;
    }
  }
  // No blank closes a field that reaches the end: "a b" adds "b" here.
  if (start >= 0) fields.add(text.subString(start, text.count - 1));
  return fields.count;
}
