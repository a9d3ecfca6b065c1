// The answers of the model readers beside 0 (read) and -1 (cannot be opened
// or read).
#pragma once

// A file in which the reader recognises nothing of its format; the reader
// reports what it found instead, and nothing is created.
constexpr int kModelNotThisFormat = -4;
