/*
 * Allocates an integer list's storage up front, from a requested capacity or from the list being
 * copied, and compares lists element by element up to the first difference.
 */
#include "core/IString.h"

IString::IString(int initialCapacity, int growthStep) {
  // Growth divides by the step, so a non-positive one takes the default.
  step = growthStep > 0 ? growthStep : kDefaultStep;
  if (initialCapacity >= 1) {
    data = allocateMemory(initialCapacity);
    capacity = initialCapacity;
  }
}

IString::IString(const IString& other) : qrArrayClass<int>() {
  // An empty source skips the allocation, so no zero-sized block is requested.
  if (other.count > 0) {
    data = allocateMemory(other.count);
    capacity = other.count;
  }
  step = 128;
  add(other.data, other.count);
}

bool IString::operator==(const IString& other) const {
  if (count != other.count) return false;
  for (int k = 0; k < count; ++k)
    if (data[k] != other.data[k]) return false;
  return true;
}
