#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_config test -DCMAKE_BUILD_TYPE=Debug -DHALVOREN_SANITIZE=ON -DHALVOREN_TESTS=ON

# A comma-decimal locale, so the tests can show that numbers are read and written
# the C way whatever the user's locale is.
if [ ! -d build/locale/de_DE.UTF-8 ]; then
  mkdir -p build/locale
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 2>/dev/null || true
fi
export LOCPATH="$PWD/build/locale"

# Mesa's software OpenGL keeps its worker threads alive until the process
# ends, where LeakSanitizer's final check has to stop them all and can trip
# over them; without worker threads it draws on the calling thread.
export LP_NUM_THREADS=0

# Any sanitizer report fails the test that made it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan_suppressions.txt:print_suppressions=0
cd build/test
ctest --output-on-failure --parallel "${HALVOREN_JOBS:-$(nproc)}" "$@"
