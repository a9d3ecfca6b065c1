#include "core/ProgramEntry.h"

#include <cstdio>

#include "core/Failure.h"

void reportProgramFailure(const char* program) {
  std::fflush(stdout);  // what the program printed comes before its reason
  std::fprintf(stderr, "%s: %s\n", program, describeCurrentException().c_str());
}
