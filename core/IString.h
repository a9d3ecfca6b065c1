// IString: a list of 32-bit integers on the growable array, used as the key
// of a set of group indices.
#pragma once

#include "core/qrArrayClass.h"

class IString : public qrArrayClass<int> {
 public:
  // Room for initialCapacity elements (none below 1) and the given grow step.
  explicit IString(int initialCapacity = 0, int growthStep = kDefaultStep);
  // Exactly the other's count allocated, grow step 128.
  IString(const IString& other);
  IString& operator=(const IString& other) = default;

  // Same count and the same integers in the same order.
  bool operator==(const IString& other) const;
};
