/*
 * Answers small questions about the machine and formats short texts; the memory figures of one
 * call stay in globals for the next.
 */
#include "core/SystemServices.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

long gLastMemAvail = 0;
long gBaseMemCounter = 0;
AFileSpec gAfs;
AFile gStrm(&gAfs);

int getEndian() {
  const uint16_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1 ? 0 : 1;
}

long calcAvailMemory(bool setBase, long* change) {
  long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  long total = 0;
  if (pages > 0 && pageSize > 0 && __builtin_mul_overflow(pages, pageSize, &total)) total = INT64_MAX;
  if (setBase) gBaseMemCounter = total;
  // Must come before gLastMemAvail is replaced: 1000 before and 800 now gives 200, and a rise
  // gives a negative number.
  if (change) *change = gLastMemAvail - total;
  gLastMemAvail = total;
  return total;
}

char* FormatSize(unsigned long n, char* dst) {
  // 21 bytes hold the 20 digits of the largest 64-bit value and the NUL.
  std::snprintf(dst, 21, "%lu", n);
  return dst;
}

long ReportErrorStr(int code, const char* text) {
  std::string line = "ERROR: (" + std::to_string(code) + ") " + (text ? text : "") + "\r";
  return gStrm.writeData(line.data(), long(line.size()));
}
