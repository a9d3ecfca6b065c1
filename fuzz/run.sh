#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, seeded by
# fuzz/seeds.sh (the installed fonts, the fixtures, the example project and
# small files made there) and by the files the test programs write when the
# test build is there. A crash leaves its input in the build folder: keep it
# as a named regression fixture under tests/fixtures/ (fonts/, scenes/,
# artwork/), where the seeds, and so the test build's replay, take it up.
# Every fuzz/fuzz_*.cpp is a target.
#   fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHALVOREN_FUZZ=ON -DHALVOREN_TESTS=OFF > /dev/null
targets=()
for f in fuzz/fuzz_*.cpp; do
  name=${f##*/}
  targets+=("${name%.cpp}")
done
cmake --build "$build" --target "${targets[@]}"

corpus=$build/corpus
fuzz/seeds.sh "$corpus"
seed() {  # seed <corpus> <files...>
  mkdir -p "$1"
  local folder=$1
  shift
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$folder/" || true; done
}
# The model files the exchange tests write (when the test build has run).
seed "$corpus/obj" build/test/tmp/*.obj
seed "$corpus/3ds" build/test/tmp/*.3ds
# Whole scenes the scene tests write (when the test build is there).
if [ -x build/test/tests/scene_tests ]; then
  HALVOREN_SCENE_SEEDS="$PWD/$corpus/scene" build/test/tests/scene_tests > /dev/null 2>&1 || true
fi
# The model readers: the files the exchange tests write and read (when the
# test build is there).
if [ -x build/test/tests/exchange_tests ]; then
  (cd build/test/tests && HALVOREN_MODEL_SEEDS="$OLDPWD/$corpus" ./exchange_tests > /dev/null 2>&1) || true
fi
# Artwork: the files the exchange tests write (when the test build is
# there), sorted by form.
mkdir -p "$build/artwork-seeds"
if [ -x build/test/tests/exchange_tests ]; then
  HALVOREN_ARTWORK_SEEDS="$PWD/$build/artwork-seeds" build/test/tests/exchange_tests > /dev/null 2>&1 || true
fi
for f in "$build"/artwork-seeds/*; do
  [ -f "$f" ] || continue
  case "$(head -c 5 "$f")" in
    %PDF-) cp -n "$f" "$corpus/ai_pdf/" || true ;;
    *) cp -n "$f" "$corpus/ai_postscript/" || true ;;
  esac
done
for t in "${targets[@]}"; do
  dir=$corpus/${t#fuzz_}
  mkdir -p "$dir"
  (cd "$build/fuzz" && "./$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -close_fd_mask=1 "../../../$dir") || exit 1
done
