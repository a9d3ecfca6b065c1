// CString: a counted character string on the growable array.
//
// The characters are counted, not NUL-terminated, and may be any byte.
// Strings made empty or from a NUL-terminated string grow by 128; a string
// made from a pointer and a length (so every sub-string) has that length as
// its grow step.
#pragma once

#include "core/qrArrayClass.h"

class CString : public qrArrayClass<char> {
 public:
  static constexpr int kStringStep = 128;

  CString();
  CString(const char* s);  // NOLINT: implicit on purpose, strings come from literals
  CString(const char* p, int n);
  CString(const CString& other) = default;
  CString& operator=(const CString& other) = default;

  bool isEmpty() const { return count == 0; }

  // Copies at most size - 1 characters to dst and terminates them; returns dst.
  char* dump(char* dst, int size) const;

  // A new NUL-terminated copy the caller frees with delete[].
  char* toString() const;

  // The C library's integer and floating conversions of the first 255
  // characters; 0 when nothing converts.
  int toInt() const;
  double toFloat() const;

  // Equal lengths and no difference before the first NUL both share.
  bool operator==(const CString& other) const;

  void append(const char* s);

  // Characters first to last inclusive; subString(i, i - 1) is empty.
  CString subString(int first, int last) const;
};
