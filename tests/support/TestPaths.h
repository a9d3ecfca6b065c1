// The folders every test program reads fixtures from and writes scratch files
// to. They are absolute paths of the clone the tests were built in, compiled
// into TestPaths.cpp alone (see tests/CMakeLists.txt), so that no other test
// file's object depends on where the clone lives.
#pragma once

namespace halvoren_test {

// tests/fixtures of the source tree.
const char* fixturesFolder();
// The build's scratch folder (build/<config>/tmp), made when the build is configured.
const char* scratchFolder();

}  // namespace halvoren_test

#define HALVOREN_FIXTURES (::halvoren_test::fixturesFolder())
#define HALVOREN_TEST_TMP (::halvoren_test::scratchFolder())
