/*
 * Keeps singly linked chains in a bucket array owned by the caller, who must pass the same bucket
 * for a key on every call. Bucket numbers are not range-checked.
 */
#include "geometry/HashTable.h"

#include <new>

int voidEqual(void*, void* entryKey, void* key) { return entryKey == key ? 1 : 0; }

int hashEnter(hashEntry** table, void* key, void* data, int bucket) {
  // Duplicates are not looked for: a second entry with an equal key hides the older one until it
  // is removed.
  hashEntry* entry = new (std::nothrow) hashEntry{key, data, table[bucket]};
  if (!entry) return -1;
  table[bucket] = entry;
  return 0;
}

int hashRetrieve(hashEntry** table, void* key, void** data, int bucket, HashEqualFn equal, void* context) {
  if (!equal) equal = voidEqual;
  // On a miss *data keeps its former value.
  for (hashEntry* e = table[bucket]; e; e = e->next) {
    if (equal(context, e->key, key)) {
      *data = e->data;
      return 1;
    }
  }
  return 0;
}

int hashRemove(hashEntry** table, void* key, int bucket, HashEqualFn equal, HashReleaseFn releaseKey,
               HashReleaseFn releaseData, void* context) {
  if (!equal) equal = voidEqual;
  // Walking the links rather than the entries lets the head and a later entry be unlinked by the
  // same assignment.
  for (hashEntry** link = &table[bucket]; *link; link = &(*link)->next) {
    hashEntry* e = *link;
    if (!equal(context, e->key, key)) continue;
    if (releaseKey) releaseKey(e->key);
    if (releaseData) releaseData(e->data);
    *link = e->next;
    delete e;
    return 1;
  }
  return 0;
}

int hashDelete(hashEntry** table, int bucketCount, HashReleaseFn releaseKey, HashReleaseFn releaseData) {
  int freed = 0;
  for (int b = 0; b < bucketCount; ++b) {
    hashEntry* e = table[b];
    while (e) {
      // Read before the delete, since e is gone afterwards.
      hashEntry* next = e->next;
      if (releaseKey) releaseKey(e->key);
      if (releaseData) releaseData(e->data);
      delete e;
      ++freed;
      e = next;
    }
    table[b] = nullptr;
  }
  return freed;
}
