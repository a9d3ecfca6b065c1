// FieldLines: keyword handlers of the text records' blocks that read one
// value into one field; each fails (-1) and changes nothing when the value
// cannot be read.
#pragma once

#include <cstring>

#include "core/CommandEnabler.h"
#include "core/CommandIO.h"

namespace fieldlines {

template <typename T, double T::*Field>
int number(CommandIO& io, CommandEnabler* object) {
  double value = 0;
  if (io.getFloat(&value) != 0) return -1;
  static_cast<T*>(object)->*Field = value;
  return 0;
}

template <typename T, int T::*Field>
int integer(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  static_cast<T*>(object)->*Field = value;
  return 0;
}

template <typename T, bool T::*Field>
int flag(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  static_cast<T*>(object)->*Field = value != 0;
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
