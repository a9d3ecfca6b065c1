// RegisteredName: one entry of a Registry.
//
// A plain record: the registry creates, links and deletes it; NameTags count
// their references in it. An entry that a rename left behind is no longer in
// its registry's table and points at the entry the name moved to.
#pragma once

struct RegisteredName {
  // Longest name an entry holds; longer names are cut to this many characters
  // everywhere (hash, compare and storage), so lookups stay consistent.
  static constexpr int kMaxName = 255;

  char name[kMaxName + 1] = {};
  void* data = nullptr;               // the member or keyword handler; null until supplied
  int refCount = 0;                   // references held by tags, forward links and registrations
  RegisteredName* next = nullptr;     // next entry of the same bucket
  RegisteredName* forward = nullptr;  // where a rename moved this name; null while in the table
};
