// Small process services: byte order, free memory, size text and the error report line.
#pragma once

#include "core/AFile.h"

// 1 on a big-endian processor, 0 on a little-endian one.
int getEndian();
// The total free memory; with setBase it is kept in gBaseMemCounter, with change the
// drop since the last call is stored there.
long calcAvailMemory(bool setBase, long* change);
// n in decimal into dst (which holds at least 21 bytes); returns dst.
char* FormatSize(unsigned long n, char* dst);
// Writes "ERROR: (code) text\r" through gStrm, which is never opened, so the line goes
// nowhere; returns the write's result.
long ReportErrorStr(int code, const char* text);

extern long gLastMemAvail;
extern long gBaseMemCounter;
extern AFileSpec gAfs;  // an empty location in the default folder
extern AFile gStrm;     // a file on gAfs, never opened
