#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and runs the main job:
# the example scene's frames rendered into out/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
build_config release -DCMAKE_BUILD_TYPE=Release -DHALVOREN_TESTS=OFF

# The effect host loads the plug-in and has it render every frame of the
# scene's animation, as a host application would.
exec build/release/hosts/effecthost/effecthost --render examples/hello.scene out
