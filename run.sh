#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and runs the main job:
# the example scene's frames rendered into out/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
build_config release -DCMAKE_BUILD_TYPE=Release -DHALVOREN_TESTS=OFF

# Until the effect host exists the scene render program renders the scene
# through the render driver.
exec build/release/demo/scenerender/scene_render examples/hello.scene out
