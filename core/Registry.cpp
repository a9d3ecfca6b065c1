#include "core/Registry.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char* orEmpty(const char* name) { return name ? name : ""; }

// Equal over the stored length of a name (longer names count by their first
// RegisteredName::kMaxName characters).
bool sameName(const char* stored, const char* name) {
  return std::strncmp(stored, name, RegisteredName::kMaxName) == 0;
}

bool sameNameIgnoringCase(const char* stored, const char* name) {
  for (int i = 0; i < RegisteredName::kMaxName; ++i) {
    int a = std::tolower(static_cast<unsigned char>(stored[i]));
    int b = std::tolower(static_cast<unsigned char>(name[i]));
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

}  // namespace

Registry::Registry(int n) {
  buckets.expandTo(n > 0 ? n : 1);
  for (int i = 0; i < buckets.count; ++i) buckets.data[i] = nullptr;
}

Registry::~Registry() {
  for (int i = 0; i < buckets.count; ++i) {
    RegisteredName* e = buckets.data[i];
    while (e) {
      RegisteredName* next = e->next;
      delete e;
      e = next;
    }
  }
}

int Registry::hashFunction(const char* name) const {
  name = orEmpty(name);
  // Each byte, sign-extended, is shifted by its position and folded in; the
  // arithmetic is unsigned so that shifted-out bits simply drop.
  uint32_t h = 0;
  for (int i = 0; i < RegisteredName::kMaxName && name[i]; ++i) {
    int32_t c = static_cast<signed char>(name[i]);
    h ^= static_cast<uint32_t>(c) << (i & 31);
  }
  int32_t signedHash = static_cast<int32_t>(h);
  int32_t r = signedHash % buckets.count;  // takes the sign of the hash
  return r < 0 ? -r : r;
}

RegisteredName* Registry::getThis(const char* name) const {
  name = orEmpty(name);
  for (RegisteredName* e = buckets.data[hashFunction(name)]; e; e = e->next)
    if (sameName(e->name, name)) return e;
  return nullptr;
}

bool Registry::isDefined(const char* name, bool exact) const {
  if (exact) return getThis(name) != nullptr;
  name = orEmpty(name);
  for (int i = 0; i < buckets.count; ++i)
    for (RegisteredName* e = buckets.data[i]; e; e = e->next)
      if (sameNameIgnoringCase(e->name, name)) return true;
  return false;
}

RegisteredName* Registry::registerThis(const char* name, void* data) {
  name = orEmpty(name);
  RegisteredName* e = getThis(name);
  if (e) {
    // Keyword tables add a reference on every registration; saturate rather
    // than overflow in a long-running process.
    if (e->refCount < INT_MAX) ++e->refCount;
    if (data) e->data = data;
    return e;
  }
  e = new RegisteredName;
  std::strncpy(e->name, name, RegisteredName::kMaxName);
  e->name[RegisteredName::kMaxName] = 0;
  e->data = data;
  e->refCount = 1;
  int b = hashFunction(e->name);
  e->next = buckets.data[b];
  buckets.data[b] = e;
  return e;
}

bool Registry::unlink(RegisteredName* entry) {
  RegisteredName** link = &buckets.data[hashFunction(entry->name)];
  while (*link && *link != entry) link = &(*link)->next;
  if (!*link) return false;
  *link = entry->next;
  entry->next = nullptr;
  return true;
}

void Registry::unregisterThis(RegisteredName* entry) {
  if (!entry) return;
  --entry->refCount;
  if (entry->refCount != 0) return;
  if (!unlink(entry)) {
    std::printf("ASSERTION in Registry:  trying to unregister a lost (not in hash) name.\n");
    return;
  }
  delete entry;
}

int Registry::renameThis(RegisteredName* entry, const char* name) {
  if (!entry) return 0;
  RegisteredName* target = registerThis(name, entry->data);
  if (target == entry) {
    // The same name (or one equal in its stored length): forwarding an entry
    // to itself would loop, so the rename changes nothing.
    --entry->refCount;
    return 0;
  }
  unlink(entry);
  entry->forward = target;
  return 0;
}

RegisteredName* Registry::firstFrom(int bucket) {
  for (int b = bucket; b < buckets.count; ++b) {
    if (buckets.data[b]) {
      walkBucket = b;
      walkPosition = 0;
      return buckets.data[b];
    }
  }
  walkBucket = walkPosition = -1;
  return nullptr;
}

RegisteredName* Registry::startWalk() { return firstFrom(0); }

RegisteredName* Registry::nextWalk() {
  if (walkBucket < 0 || walkBucket >= buckets.count) {
    walkBucket = walkPosition = -1;
    return nullptr;
  }
  RegisteredName* e = buckets.data[walkBucket];
  for (int i = 0; e && i < walkPosition; ++i) e = e->next;
  if (!e) {
    // The table changed under the walk: the stored position is gone.
    walkBucket = walkPosition = -1;
    return nullptr;
  }
  if (e->next) {
    ++walkPosition;
    return e->next;
  }
  return firstFrom(walkBucket + 1);
}

int Registry::numNames() const {
  int n = 0;
  for (int i = 0; i < buckets.count; ++i)
    for (RegisteredName* e = buckets.data[i]; e; e = e->next) ++n;
  return n;
}
