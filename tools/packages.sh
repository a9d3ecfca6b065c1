#!/usr/bin/env bash
# Debian packages the project needs; both root scripts source this file and call
# ensure_packages so that a fresh machine gets everything from one list.

BUILD_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  zlib1g-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libegl-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libsdl2-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
)

# Only the test build needs these: GoogleTest, and independent oracles.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  libpolyclipping-dev fonts-urw-base35 fonts-noto-core fonts-liberation2 fonts-freefont-ttf t1utils locales clang-format
  imagemagick netpbm libjpeg-turbo-progs ffmpeg assimp-utils qpdf python3-ezdxf
)

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configure (once) and build one configuration into build/<name>.
build_config() {
  local name=$1; shift
  local dir="build/$name"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the tree are hashed relative to it, so clones in other folders share the cache.
  export CCACHE_BASEDIR="$PWD"
  # With debug information ccache would also hash the build folder's absolute
  # path, and a clone in another folder would miss for every file.
  export CCACHE_NOHASHDIR=1
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@"
  fi
  cmake --build "$dir" --parallel "${HALVOREN_JOBS:-$(nproc)}"
}
