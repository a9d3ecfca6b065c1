// Registry: the hash table of reference-counted names.
//
// Serves both the keyword tables of stored classes (keyword -> handler) and
// the member-name registries of scenes (name -> member). The bucket count is
// fixed at construction; the table never grows or rehashes.
#pragma once

#include "core/RegisteredName.h"
#include "core/qrArrayClass.h"

class Registry {
 public:
  explicit Registry(int buckets);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  int hashFunction(const char* name) const;
  RegisteredName* getThis(const char* name) const;
  bool isDefined(const char* name, bool exact) const;
  RegisteredName* registerThis(const char* name, void* data);
  void unregisterThis(RegisteredName* entry);
  int renameThis(RegisteredName* entry, const char* name);

  RegisteredName* startWalk();
  RegisteredName* nextWalk();
  int numNames() const;

 private:
  // Takes the entry out of its bucket's chain; false when it is not there.
  bool unlink(RegisteredName* entry);
  RegisteredName* firstFrom(int bucket);

  qrArrayClass<RegisteredName*> buckets;
  int walkBucket = -1;
  int walkPosition = -1;
};
