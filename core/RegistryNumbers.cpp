/*
 * Keeps the taken numbers of each prefix as runs in a map ordered by run start. Adding and
 * removing both split the name, find the run around its number, then merge or cut so that a free
 * number separates any two runs. firstFree depends on that gap to answer from a single run.
 */
#include "core/RegistryNumbers.h"

#include <cstring>
#include <iterator>

#include "core/Diagnostics.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool RegistryNumbers::indexes(const char* prefix) {
  const size_t n = std::strlen(prefix);
  return n == 0 || prefix[n - 1] == '.';
}

bool RegistryNumbers::split(const char* name, std::string& prefix, long long& number) {
  const size_t length = std::strlen(name);
  size_t start = length;
  while (start > 0 && isDigit(name[start - 1])) --start;
  const size_t digits = length - start;
  // "a.012" and "a.0" are refused, and the digit limit keeps the sum below from overflowing.
  if (digits == 0 || digits > kMaxDigits || name[start] == '0') return false;
  if (start > 0 && name[start - 1] != '.') return false;
  number = 0;
  for (size_t i = start; i < length; ++i) number = number * 10 + (name[i] - '0');
  prefix.assign(name, start);
  return true;
}

void RegistryNumbers::add(const char* name) {
  std::string prefix;
  long long n = 0;
  if (!split(name, prefix, n)) return;
  Runs& runs = byPrefix[prefix];
  // This is the first run starting after n, so only the one before it can contain n.
  auto next = runs.upper_bound(n);
  if (next != runs.begin()) {
    auto before = std::prev(next);
    if (before->second >= n) {
      HV_CHECK(false, "a numbered name entered the table twice");
      return;
    }
    if (before->second == n - 1) {
      // Extends the run before it, and joins the one after when they meet.
      before->second = n;
      if (next != runs.end() && next->first == n + 1) {
        before->second = next->second;
        runs.erase(next);
      }
      return;
    }
  }
  if (next != runs.end() && next->first == n + 1) {
    // A map key cannot be changed in place, so moving the run's start down means erasing and
    // inserting again.
    const long long end = next->second;
    runs.erase(next);
    runs.emplace(n, end);
    return;
  }
  runs.emplace(n, n);
}

void RegistryNumbers::remove(const char* name) {
  std::string prefix;
  long long n = 0;
  if (!split(name, prefix, n)) return;
  auto found = byPrefix.find(prefix);
  if (found == byPrefix.end()) return;
  Runs& runs = found->second;
  auto next = runs.upper_bound(n);
  if (next == runs.begin()) return;
  auto run = std::prev(next);
  if (run->second < n) return;
  // Both ends are copied before erase invalidates the iterator. Taking 5 out of 3..9 leaves 3..4
  // and 6..9.
  const long long start = run->first, end = run->second;
  runs.erase(run);
  if (start < n) runs.emplace(start, n - 1);
  if (n < end) runs.emplace(n + 1, end);
  if (runs.empty()) byPrefix.erase(found);
}

long long RegistryNumbers::firstFree(const char* prefix, long long from) const {
  auto found = byPrefix.find(prefix);
  if (found == byPrefix.end()) return from;
  const Runs& runs = found->second;
  auto next = runs.upper_bound(from);
  if (next == runs.begin()) return from;
  auto run = std::prev(next);
  // Runs never touch, so the number after a run is free.
  return run->second >= from ? run->second + 1 : from;
}
