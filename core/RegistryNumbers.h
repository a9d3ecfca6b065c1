// RegistryNumbers: which numbered names a Registry holds.
//
// A numbered name is a prefix that is empty or ends in a dot, followed by a
// number written plainly (no sign, no leading zero, at most kMaxDigits
// digits): "chrome.12", ".3", "7". For each prefix the numbers in use are
// kept as runs of consecutive numbers, so that the first free number of a
// prefix is found in logarithmic time however many of its numbers are taken.
// This is what makes a scene's next unique name cheap when a file names many
// members alike.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

class RegistryNumbers {
 public:
  // Longer numbers are not indexed; a search that reaches them falls back
  // to asking the table name by name.
  static constexpr int kMaxDigits = 18;
  static constexpr long long kMaxNumber = 999'999'999'999'999'999LL;

  // Whether names made of `prefix` and a number are indexed here.
  static bool indexes(const char* prefix);

  // A name entering or leaving the table; names that are not numbered are ignored.
  void add(const char* name);
  void remove(const char* name);

  // The smallest number n >= from (from >= 1) that no name "<prefix>n" in
  // the table uses; prefix must be one that indexes() accepts. The answer
  // may exceed kMaxNumber when every indexed number from `from` on is taken.
  long long firstFree(const char* prefix, long long from) const;

 private:
  // Run start -> run end (both taken, inclusive); adjacent runs are merged.
  using Runs = std::map<long long, long long>;

  // Splits a numbered name; false for any other name.
  static bool split(const char* name, std::string& prefix, long long& number);

  std::unordered_map<std::string, Runs> byPrefix;
};
