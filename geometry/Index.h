#pragma once

#include "core/qrArrayClass.h"

// A key that an Index can sort: compare answers negative, zero or positive.
class Comparable {
 public:
  virtual int compare(const Comparable& other) const = 0;

 protected:
  ~Comparable() = default;  // never deleted through this base
};

// Sorts a list of comparable items and maps each item to the position of its
// distinct value: uniqueList holds one representative per value in ascending
// order, referenceList[i] the position of item i's value there.
class Index {
 public:
  explicit Index(qrArrayClass<Comparable*> items);

  const qrArrayClass<Comparable*>& uniqueList() const { return unique; }
  const qrArrayClass<int>& referenceList() const { return references; }

 private:
  qrArrayClass<Comparable*> unique;
  qrArrayClass<int> references;
};
