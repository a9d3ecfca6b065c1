#include "core/Registry.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/Diagnostics.h"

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

// FNV-1a over the stored length, with a final mix: names that differ only
// in a few digits (the factory's "object17", "object18", ...) must land in
// different buckets however many there are.
uint64_t hashOf(const char* name) {
  uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < RegisteredName::kMaxName && name[i]; ++i) {
    h ^= static_cast<unsigned char>(name[i]);
    h *= 1099511628211ull;
  }
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 32;
  return h;
}

// Past this many buckets the table stops growing (lookups lengthen again
// only beyond hundreds of millions of names).
constexpr size_t kMaxBuckets = size_t(1) << 28;

}  // namespace

Registry::Registry(int n) : buckets(static_cast<size_t>(n > 0 ? n : 1), nullptr) {}

Registry::~Registry() {
  for (RegisteredName* e : buckets) {
    while (e) {
      RegisteredName* next = e->next;
      RegisteredName::destroy(e);
      e = next;
    }
  }
}

RegisteredName* RegisteredName::make(const char* text, size_t length) {
  if (length > static_cast<size_t>(kMaxName)) length = kMaxName;
  // One allocation: the record, then the characters and their end.
  void* memory = ::operator new(sizeof(RegisteredName) + length + 1);
  auto* entry = new (memory) RegisteredName;
  char* characters = reinterpret_cast<char*>(entry + 1);
  std::memcpy(characters, text, length);
  characters[length] = 0;
  entry->name = characters;
  return entry;
}

void RegisteredName::destroy(RegisteredName* entry) {
  if (!entry) return;
  entry->~RegisteredName();
  ::operator delete(entry);
}

int Registry::hashFunction(const char* name) const { return static_cast<int>(hashOf(orEmpty(name)) % buckets.size()); }

RegisteredName* Registry::getThis(const char* name) const {
  name = orEmpty(name);
  for (RegisteredName* e = buckets[hashFunction(name)]; e; e = e->next)
    if (sameName(e->name, name)) return e;
  return nullptr;
}

bool Registry::isDefined(const char* name, bool exact) const {
  if (exact) return getThis(name) != nullptr;
  name = orEmpty(name);
  for (RegisteredName* head : buckets)
    for (RegisteredName* e = head; e; e = e->next)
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
  e = RegisteredName::make(name, ::strnlen(name, RegisteredName::kMaxName));
  e->data = data;
  e->refCount = 1;
  link(e);
  growIfFull();
  return e;
}

void Registry::link(RegisteredName* entry) {
  RegisteredName*& head = buckets[hashFunction(entry->name)];
  entry->next = head;
  head = entry;
  ++names;
  numbers.add(entry->name);
}

bool Registry::unlink(RegisteredName* entry) {
  RegisteredName** link = &buckets[hashFunction(entry->name)];
  while (*link && *link != entry) link = &(*link)->next;
  if (!*link) return false;
  *link = entry->next;
  entry->next = nullptr;
  --names;
  numbers.remove(entry->name);
  return true;
}

void Registry::growIfFull() {
  if (static_cast<size_t>(names) <= buckets.size() || buckets.size() >= kMaxBuckets) return;
  std::vector<RegisteredName*> old(buckets.size() * 2 + 1, nullptr);
  old.swap(buckets);
  // Each chain is taken over in its order; entries of one old chain may
  // end up in different new ones.
  for (RegisteredName* e : old) {
    while (e) {
      RegisteredName* next = e->next;
      RegisteredName*& head = buckets[hashFunction(e->name)];
      e->next = head;
      head = e;
      e = next;
    }
  }
  walkBucket = walkPosition = -1;
}

void Registry::unregisterThis(RegisteredName* entry) {
  if (!entry) return;
  --entry->refCount;
  if (entry->refCount != 0) return;
  if (!unlink(entry)) {
    Diagnostics::report("ASSERTION in Registry:  trying to unregister a lost (not in hash) name.");
    return;
  }
  RegisteredName::destroy(entry);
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

long long Registry::firstFreeNumber(const char* prefix, long long from) const {
  prefix = orEmpty(prefix);
  if (from < 1) from = 1;
  const size_t length = std::strlen(prefix);
  if (RegistryNumbers::indexes(prefix) && length < RegisteredName::kMaxName) {
    const long long n = numbers.firstFree(prefix, from);
    if (n <= RegistryNumbers::kMaxNumber) return n;
  }
  // Names the index does not cover: asked for one by one, as long as they
  // fit whole (a longer one would be compared cut).
  char candidate[RegisteredName::kMaxName + 32];
  for (long long n = from;; ++n) {
    const int written = std::snprintf(candidate, sizeof candidate, "%s%lld", prefix, n);
    if (written > RegisteredName::kMaxName || !getThis(candidate)) return n;
  }
}

RegisteredName* Registry::firstFrom(int bucket) {
  for (int b = bucket; b < bucketCount(); ++b) {
    if (buckets[b]) {
      walkBucket = b;
      walkPosition = 0;
      return buckets[b];
    }
  }
  walkBucket = walkPosition = -1;
  return nullptr;
}

RegisteredName* Registry::startWalk() { return firstFrom(0); }

RegisteredName* Registry::nextWalk() {
  if (walkBucket < 0 || walkBucket >= bucketCount()) {
    walkBucket = walkPosition = -1;
    return nullptr;
  }
  RegisteredName* e = buckets[walkBucket];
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
