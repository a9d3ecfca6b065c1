/*
 * Wraps two build-time path macros in functions that callers link against.
 */
#include "tests/support/TestPaths.h"

namespace halvoren_test {

const char* fixturesFolder() { return HALVOREN_FIXTURES_DIR; }
const char* scratchFolder() { return HALVOREN_TEST_TMP_DIR; }

}  // namespace halvoren_test
