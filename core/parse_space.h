#pragma once

#include "core/CString.h"

// Splits text into the runs of characters that are not space, tab or line
// feed (a carriage return is part of a field). The fields array is emptied
// first (its buffer kept). Returns the field count, 0 for a blank text.
int parse_space(const CString& text, qrArrayClass<CString>& fields);
