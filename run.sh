#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and runs the main job.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
build_config release -DCMAKE_BUILD_TYPE=Release -DHALVOREN_TESTS=OFF

if [ -x build/release/hosts/effecthost ]; then
  exec build/release/hosts/effecthost --render examples/hello.scene out/frames
fi
echo "Built the libraries and benchmarks in build/release; the main job (rendering an example scene through the effect host) is not built yet."
