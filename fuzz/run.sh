#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, seeded from
# the installed fonts. A crash leaves its input in the build folder: keep it
# as a named regression fixture under tests/fixtures/ (fonts/, scenes/, artwork/).
#   fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHALVOREN_FUZZ=ON -DHALVOREN_TESTS=OFF > /dev/null
targets=(fuzz_truetype fuzz_type1 fuzz_type1_charstring fuzz_resource_fork fuzz_type1_program fuzz_obj fuzz_3ds fuzz_outline fuzz_profile
  fuzz_scene fuzz_image_tga fuzz_image_jpeg fuzz_image_sgi fuzz_image_pict fuzz_psd fuzz_c4d fuzz_lwo fuzz_dxf fuzz_fact
  fuzz_ai_postscript fuzz_ai_pdf fuzz_project fuzz_object_file)
cmake --build "$build" --target "${targets[@]}"

seed() {  # seed <corpus> <files...>
  mkdir -p "$1"
  local corpus=$1
  shift
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$corpus/" || true; done
}
corpus=$build/corpus
seed "$corpus/truetype" /usr/share/fonts/truetype/dejavu/DejaVuSans{,Mono}.ttf /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
seed "$corpus/type1" /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1
seed "$corpus/type1_program" /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb /usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1
seed "$corpus/type1_charstring" tests/fixtures/fonts/*.charstring
seed "$corpus/resource_fork" tests/fixtures/fonts/*.dfont
# The Type 1 parser reads the text form: seed it with a converted font.
if [ -x "$build/fuzz_type1_program" ] && command -v t1asm > /dev/null; then
  t1disasm /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 | t1asm -a > "$corpus/type1/NimbusSans-Regular.pfa" || true
fi
# A small model for the OBJ reader: a cube with texture vertices, normals,
# groups and materials.
mkdir -p "$corpus/obj"
printf 'g box\nusemtl red\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\ns 1\nf 1/1/1 2/2/1 3/3/1 4\nf 5 6 7 8\nf 1 2 6 5\nf -1 -2 -3\nl 1 7\np 3\n' > "$corpus/obj/cube.obj"
# The model files the exchange tests write (when the test build has run).
mkdir -p "$corpus/3ds"
seed "$corpus/obj" build/test/tmp/*.obj
seed "$corpus/3ds" build/test/tmp/*.3ds
# An outline block of a linear and a Bezier piece, as scene files hold it.
mkdir -p "$corpus/profile"
printf 'begin CompositeCurve2\n closed 1\n begin Curve2\n  type Linear\n  p 0 0\n  p 10 0\n  attachedHead 1\n  attachedTail 1\n  closed 0\n end Curve2\n begin Curve2\n  type Bezier\n  p 10 0\n  p 10 10\n  p 0 10\n  p 0 0\n  attachedHead 1\n  attachedTail 1\n  closed 0\n end Curve2\nend CompositeCurve2\n' > "$corpus/profile/square.txt"
# Whole scenes: those the scene tests write (when the test build is there)
# and the regression fixtures.
mkdir -p "$corpus/scene"
seed "$corpus/scene" tests/fixtures/scenes/*.scene
# The materials library's members, with a thumbnail.
printf 'begin ImageFile\n name "f"\n image "/x/y.tga,0,0"\n ThumbnailSize 2 2\n Thumbnail\n 00ff00ff00ff\n 00ff00ff00ff\nend ImageFile\nbegin ImageMap\n name "m"\n imageFile "f"\n domain 0 0 1 1\n scale 2 3 4\n startTime 1\n loop 1\nend ImageMap\nbegin MaterialX\n name "mat"\n style "CARTOON"\nend MaterialX\nbegin Gradient\n name "g"\n Type "Spiral"\n InterpType "Lab"\nend Gradient\n' > "$corpus/scene/materials.scene"
if [ -x build/test/tests/scene_tests ]; then
  HALVOREN_SCENE_SEEDS="$PWD/$corpus/scene" build/test/tests/scene_tests > /dev/null 2>&1 || true
fi
# Projects: the example.
mkdir -p "$corpus/project"
seed "$corpus/project" examples/hello.scene
# Object files: the example's members without the scene block around them.
mkdir -p "$corpus/object_file"
sed -n '/^ *begin SceneX/,/^ *end SceneX/p' examples/hello.scene | sed '1d;$d' > "$corpus/object_file/hello.qro"
# The model readers: the files the exchange tests write and read (when the
# test build is there) and the regression fixtures.
mkdir -p "$corpus/c4d" "$corpus/lwo" "$corpus/dxf" "$corpus/fact"
seed "$corpus/c4d" tests/fixtures/models/*.c4d
seed "$corpus/lwo" tests/fixtures/models/*.lwo
if [ -x build/test/tests/exchange_tests ]; then
  (cd build/test/tests && HALVOREN_MODEL_SEEDS="$OLDPWD/$corpus" ./exchange_tests > /dev/null 2>&1) || true
fi
# The image readers: small files of each format, made here with the test packages' tools.
if command -v cjpeg > /dev/null; then
  mkdir -p "$corpus/image_tga" "$corpus/image_jpeg" "$corpus/image_sgi" "$corpus/image_pict"
  printf 'P6\n4 3\n255\n%s' "$(printf 'abcdefghijklmnopqrstuvwxyz0123456789')" > "$build/seed.ppm"
  ppmtotga -rgb "$build/seed.ppm" > "$corpus/image_tga/seed.tga" 2>/dev/null || true
  cjpeg "$build/seed.ppm" > "$corpus/image_jpeg/seed.jpg" 2>/dev/null || true
  pnmtosgi -verbatim "$build/seed.ppm" > "$corpus/image_sgi/seed.sgi" 2>/dev/null || true
  convert "$build/seed.ppm" "$corpus/image_pict/seed.pict" 2>/dev/null || true
fi
# Photoshop files: raw and RLE, RGB with alpha and grey.
if command -v convert > /dev/null; then
  mkdir -p "$corpus/psd"
  convert -size 4x3 gradient:red-blue -depth 8 -compress none "$corpus/psd/rgb_raw.psd" 2>/dev/null || true
  convert -size 4x3 gradient:red-blue -alpha set -depth 8 -compress RLE "$corpus/psd/rgba_rle.psd" 2>/dev/null || true
  convert -size 4x3 gradient: -colorspace Gray -depth 8 "$corpus/psd/grey.psd" 2>/dev/null || true
fi
# Artwork: the files the exchange tests write (when the test build is there),
# sorted by form, and the regression fixtures.
mkdir -p "$corpus/ai_postscript" "$corpus/ai_pdf" "$build/artwork-seeds"
if [ -x build/test/tests/exchange_tests ]; then
  HALVOREN_ARTWORK_SEEDS="$PWD/$build/artwork-seeds" build/test/tests/exchange_tests > /dev/null 2>&1 || true
fi
for f in "$build"/artwork-seeds/* tests/fixtures/artwork/*; do
  [ -f "$f" ] || continue
  case "$(head -c 5 "$f")" in
    %PDF-) cp -n "$f" "$corpus/ai_pdf/" ;;
    *) cp -n "$f" "$corpus/ai_postscript/" ;;
  esac
done
for t in "${targets[@]}"; do
  dir=$corpus/${t#fuzz_}
  mkdir -p "$dir"
  (cd "$build/fuzz" && "./$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -close_fd_mask=1 "../../../$dir") || exit 1
done
