// FieldLines: keyword handlers that read one value and store it into a
// field or pass it to a setter; each fails (-1) and changes nothing when the
// value cannot be read.
#pragma once

#include <cstring>

#include "core/CommandEnabler.h"
#include "core/CommandIO.h"

namespace fieldlines {

// One value of the stream: a number, an integer, or an integer read as a
// switch (non-zero on). 0, or -1 when it cannot be read.
inline int read(CommandIO& io, double* value) { return io.getFloat(value); }
inline int read(CommandIO& io, int* value) { return io.getInt(value); }
inline int read(CommandIO& io, bool* value) {
  int n = 0;
  if (io.getInt(&n) != 0) return -1;
  *value = n != 0;
  return 0;
}

template <typename T, typename V, V T::*Field>
int field(CommandIO& io, CommandEnabler* object) {
  V value{};
  if (read(io, &value) != 0) return -1;
  static_cast<T*>(object)->*Field = value;
  return 0;
}

template <typename T, typename V, void (T::*Set)(V)>
int setter(CommandIO& io, CommandEnabler* object) {
  V value{};
  if (read(io, &value) != 0) return -1;
  (static_cast<T*>(object)->*Set)(value);
  return 0;
}

// The end of a nested record: the class word (up to 63 bytes) must be the
// record's own.
inline int end(CommandIO& io, CommandEnabler* object) {
  char word[64];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, object->className()) != 0) return -1;
  io.stackPop();
  return 0;
}

}  // namespace fieldlines
