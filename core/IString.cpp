#include "core/IString.h"

IString::IString(int capacity, int step) {
  // Growth divides by the step, so a non-positive one takes the default.
  this->step = step > 0 ? step : kDefaultStep;
  if (capacity >= 1) {
    data = allocateMemory(capacity);
    this->capacity = capacity;
  }
}

IString::IString(const IString& other) : qrArrayClass<int>() {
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
