#pragma once

#include "core/CString.h"

// Splits text at every character that occurs in separators. n separators give
// n + 1 fields, empty ones included; an empty text gives one empty field.
// The fields array is emptied first (its buffer kept). Returns the field count.
int parse_separator(const CString& text, qrArrayClass<CString>& fields, const CString& separators);
