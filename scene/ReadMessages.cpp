/*
 * Collects messages up to a cap while counting all of them, merges collections and hands the list
 * out.
 */
#include "scene/ReadMessages.h"

#include <cstdio>

void ReadMessages::add(const char* text) {
  if (kept.count < kMaxKept) kept.add(CString(text));
  ++total;
}

void ReadMessages::take(ReadMessages& other) {
  for (int i = 0; i < other.kept.count && kept.count < kMaxKept; ++i) kept.add(other.kept.data[i]);
  // Adds the full count, including texts that found no room: 150 and 100 messages give 200 kept,
  // 250 counted.
  total += other.total;
  other.kept = qrArrayClass<CString>();
  other.total = 0;
}

void ReadMessages::moveTo(qrArrayClass<CString>* out) {
  if (out) {
    out->add(kept);
    if (total > kept.count) {
      char line[96];
      std::snprintf(line, sizeof line, "Scene error: %lld more problems not listed.", total - kept.count);
      out->add(CString(line));
    }
  }
  kept = qrArrayClass<CString>();
  total = 0;
}
