#!/usr/bin/env bash
# Lists the C++ files that drift from .clang-format and fails when there are any.
# Run with --fix to rewrite them in place.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -co --exclude-standard -z -- '*.cpp' '*.h' '*.c' | xargs -0 -r clang-format -i --style=file
  exit 0
fi
drift=$(git ls-files -co --exclude-standard -z -- '*.cpp' '*.h' '*.c' |
  xargs -0 -r -n 16 -P "$(nproc)" sh -c \
    'for f; do [ -f "$f" ] || continue; clang-format --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || echo "$f"; done' _)
if [ -n "$drift" ]; then
  echo "Files that drift from .clang-format (tools/check_format.sh --fix rewrites them):"
  echo "$drift" | sed 's/^/  /'
  exit 1
fi
echo "Formatting: every C++ file matches .clang-format."
