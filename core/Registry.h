// Registry: the hash table of reference-counted names.
//
// Serves both the keyword tables of stored classes (keyword -> handler) and
// the member-name registries of scenes (name -> member). The table starts
// with the bucket count it is made with and grows with the number of names
// it holds, so that lookups stay short in a scene of any size. It also keeps
// an index of its numbered names ("name.12") for the unique-name search.
#pragma once

#include <vector>

#include "core/RegisteredName.h"
#include "core/RegistryNumbers.h"

class Registry {
 public:
  explicit Registry(int buckets);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The bucket a name belongs in, for the table's present size.
  int hashFunction(const char* name) const;
  int bucketCount() const { return static_cast<int>(buckets.size()); }
  RegisteredName* getThis(const char* name) const;
  bool isDefined(const char* name, bool exact) const;
  RegisteredName* registerThis(const char* name, void* data);
  void unregisterThis(RegisteredName* entry);
  int renameThis(RegisteredName* entry, const char* name);

  // The smallest number n >= from (from >= 1) for which the name made of
  // `prefix` and n written plainly is not in the table. Names are taken
  // whole: when every number up to those too long for a name is taken, the
  // answer is the first number too long.
  long long firstFreeNumber(const char* prefix, long long from) const;

  // Walks every entry once. Growing the table (registering names) during a
  // walk ends the walk: the next step returns null.
  RegisteredName* startWalk();
  RegisteredName* nextWalk();
  int numNames() const { return names; }

 private:
  void link(RegisteredName* entry);
  // Takes the entry out of its bucket's chain; false when it is not there.
  bool unlink(RegisteredName* entry);
  // Doubles the buckets once the names outnumber them.
  void growIfFull();
  RegisteredName* firstFrom(int bucket);

  std::vector<RegisteredName*> buckets;
  int names = 0;
  RegistryNumbers numbers;
  int walkBucket = -1;
  int walkPosition = -1;
};
