#pragma once

// A chained hash table: an array of bucket heads (null for an empty bucket)
// whose length the caller knows; the caller also picks the bucket of a key.
// Equality callbacks take a context, the entry's key and the key sought.
struct hashEntry {
  void* key;
  void* data;
  hashEntry* next;
};

using HashEqualFn = int (*)(void* context, void* entryKey, void* key);
using HashReleaseFn = void (*)(void*);

// 1 when the two keys are the same value.
int voidEqual(void* context, void* entryKey, void* key);

// A new entry at the head of the bucket: 0, or -1 when it cannot be allocated.
int hashEnter(hashEntry** table, void* key, void* data, int bucket);
// 1 with the data of the first matching entry from the head, else 0.
int hashRetrieve(hashEntry** table, void* key, void** data, int bucket, HashEqualFn equal, void* context);
// Releases (with the functions given), unlinks and frees the first match: 1, else 0.
int hashRemove(hashEntry** table, void* key, int bucket, HashEqualFn equal, HashReleaseFn releaseKey,
               HashReleaseFn releaseData, void* context);
// Frees every entry of the buckets 0 .. bucketCount - 1; answers how many.
int hashDelete(hashEntry** table, int bucketCount, HashReleaseFn releaseKey, HashReleaseFn releaseData);
