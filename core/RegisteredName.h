// RegisteredName: one entry of a Registry.
//
// A plain record: the registry creates, links and deletes it; NameTags count
// their references in it. An entry that a rename left behind is no longer in
// its registry's table and points at the entry the name moved to.
//
// The name's characters are kept at their length in the same allocation,
// just after the record: a scene holds one entry per member, and most names
// are short.
#pragma once

#include <cstddef>

struct RegisteredName {
  // Longest name an entry holds; longer names are cut to this many characters
  // everywhere (hash, compare and storage), so lookups stay consistent.
  static constexpr int kMaxName = 255;

  const char* name = "";              // the stored characters (at most kMaxName), after the record
  void* data = nullptr;               // the member or keyword handler; null until supplied
  int refCount = 0;                   // references held by tags, forward links and registrations
  RegisteredName* next = nullptr;     // next entry of the same bucket
  RegisteredName* forward = nullptr;  // where a rename moved this name; null while in the table

  // An entry holding the first `length` characters of `text` (length at
  // most kMaxName); free it with destroy.
  static RegisteredName* make(const char* text, size_t length);
  static void destroy(RegisteredName* entry);

 private:
  RegisteredName() = default;
  ~RegisteredName() = default;
};
