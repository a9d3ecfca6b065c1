/*
 * Numbers distinct materials, groups, group sets and properties by their position in lists that
 * these methods only append to, so a number stays valid. A lookup hashes its key to a bucket of
 * candidate numbers and compares just those entries. The getters go from number to value and leave
 * the output untouched when the number is out of range.
 */
#include "geometry/PropertySet.h"

#include <cstdlib>

namespace {
constexpr int kListStep = 10;
constexpr int kBucketStep = 128;

// The number of the key among those its bucket lists, or the key appended to
// the list (and its number to the bucket) when it is new.
template <class T>
int findOrAppend(qrArrayClass<T>& list, IString& bucket, const T& key) {
  for (int k = 0; k < bucket.count; ++k)
    if (list.data[bucket.data[k]] == key) return bucket.data[k];
  const int i = list.add(key);
  bucket.add(i);
  return i;
}

}  // namespace

int intCompare(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

PropertySet::PropertySet() {
  m_materials.step = kListStep;
  m_groups.step = kListStep;
  m_groupSets.step = kListStep;
  m_properties.step = kListStep;
  for (auto& table : m_buckets) {
    table.expandTo(kBuckets);
    for (int b = 0; b < kBuckets; ++b) table.data[b].step = kBucketStep;
  }
  // These values decide only which bucket a name falls in; its number follows the order of first
  // requests, whatever rand returns.
  for (int& r : m_random) r = std::rand() % kBuckets;
}

int PropertySet::stringHash(const CString& s) const {
  int h = 0;
  for (int k = 0; k < s.count; ++k) {
    h ^= m_random[static_cast<unsigned char>(s.data[k])];
    // The rotation makes character order count: 5 becomes 2 | 2048 = 2050.
    h = (h >> 1) | ((h & 1) << 11);  // rotate right within 12 bits
  }
  return h;
}

IString& PropertySet::bucket(Table table, long long key) {
  long long b = key % kBuckets;
  // % keeps the sign of the key, so a negative sum would index before the table.
  if (b < 0) b += kBuckets;
  return m_buckets[table].data[b];
}

int PropertySet::materialIndex(const CString& name) {
  return findOrAppend(m_materials, bucket(kMaterials, stringHash(name)), name);
}

int PropertySet::groupIndex(const CString& name) {
  return findOrAppend(m_groups, bucket(kGroups, stringHash(name)), name);
}

int PropertySet::groupSetIndex(IString groups) {
  // Sorting the copy makes {3, 1} and {1, 3} one set. {2, 2} shares their sum 4, hence the bucket,
  // but not the number.
  groups.sort(intCompare);
  long long sum = 0;
  for (int k = 0; k < groups.count; ++k) sum += groups.data[k];
  return findOrAppend(m_groupSets, bucket(kGroupSets, sum), groups);
}

int PropertySet::propertyIndex(const Property& p) {
  const long long key = static_cast<long long>(p.groupSet) + p.material + p.smoothGroup;
  return findOrAppend(m_properties, bucket(kProperties, key), p);
}

void PropertySet::getMaterial(int i, CString& out) const {
  if (i >= 0 && i < m_materials.count) out = m_materials.data[i];
}

void PropertySet::getGroup(int i, CString& out) const {
  if (i >= 0 && i < m_groups.count) out = m_groups.data[i];
}

void PropertySet::getGroupSet(int i, IString& out) const {
  if (i >= 0 && i < m_groupSets.count) out = m_groupSets.data[i];
}

void PropertySet::getProperty(int i, Property* out) const {
  if (i >= 0 && i < m_properties.count) *out = m_properties.data[i];
}
