#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets, one folder per target named
# after it without "fuzz_" (CORPUS/truetype, CORPUS/obj, ...): the
# installed fonts, the regression fixtures under tests/fixtures/, the
# example project and small files made here. fuzz/run.sh fuzzes from them;
# the test build replays every target once over them. Seeds made by running
# the test programs are fuzz/run.sh's own addition.
#   fuzz/seeds.sh CORPUS
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: fuzz/seeds.sh CORPUS" >&2; exit 2; }
corpus=$(realpath -m "$1")
cd "$(dirname "$0")/.."
scratch=$corpus/.made
mkdir -p "$scratch"

# One folder per target, whether or not anything seeds it.
for f in fuzz/fuzz_*.cpp; do
  name=${f##*/fuzz_}
  mkdir -p "$corpus/${name%.cpp}"
done

seed() {  # seed <folder> <files...>: the files that exist
  local folder=$corpus/$1
  shift
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$folder/" || true; done
}

# Fonts: the installed faces and the fonts kept as regression fixtures.
seed truetype /usr/share/fonts/truetype/dejavu/DejaVuSans{,Mono}.ttf /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
  tests/fixtures/fonts/*.ttf
seed type1 /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 tests/fixtures/fonts/*.pfa
seed type1_program /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb /usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1
seed type1_charstring tests/fixtures/fonts/*.charstring
seed resource_fork tests/fixtures/fonts/*.dfont
# The Type 1 parser reads the text form: seed it with a converted font.
if command -v t1asm > /dev/null && [ -f /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 ]; then
  t1disasm /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 | t1asm -a > "$corpus/type1/NimbusSans-Regular.pfa" || true
fi

# A small model for the OBJ reader: a cube with texture vertices, normals,
# groups and materials.
printf 'g box\nusemtl red\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\ns 1\nf 1/1/1 2/2/1 3/3/1 4\nf 5 6 7 8\nf 1 2 6 5\nf -1 -2 -3\nl 1 7\np 3\n' > "$corpus/obj/cube.obj"

# An outline block of a linear and a Bezier piece, as scene files hold it.
printf 'begin CompositeCurve2\n closed 1\n begin Curve2\n  type Linear\n  p 0 0\n  p 10 0\n  attachedHead 1\n  attachedTail 1\n  closed 0\n end Curve2\n begin Curve2\n  type Bezier\n  p 10 0\n  p 10 10\n  p 0 10\n  p 0 0\n  attachedHead 1\n  attachedTail 1\n  closed 0\n end Curve2\nend CompositeCurve2\n' > "$corpus/profile/square.txt"

# Whole scenes: the regression fixtures, and the materials library's
# members with a thumbnail.
seed scene tests/fixtures/scenes/*.scene
printf 'begin ImageFile\n name "f"\n image "/x/y.tga,0,0"\n ThumbnailSize 2 2\n Thumbnail\n 00ff00ff00ff\n 00ff00ff00ff\nend ImageFile\nbegin ImageMap\n name "m"\n imageFile "f"\n domain 0 0 1 1\n scale 2 3 4\n startTime 1\n loop 1\nend ImageMap\nbegin MaterialX\n name "mat"\n style "CARTOON"\nend MaterialX\nbegin Gradient\n name "g"\n Type "Spiral"\n InterpType "Lab"\nend Gradient\n' > "$corpus/scene/materials.scene"

# Projects: the example and the fixtures. Object files: the example's
# members without the scene block around them.
seed project examples/hello.scene tests/fixtures/projects/*.scene
# Sequence data at re-setup: scene texts, which the target also wraps as flat handles.
seed sequence_resetup examples/hello.scene tests/fixtures/projects/*.scene
sed -n '/^ *begin SceneX/,/^ *end SceneX/p' examples/hello.scene | sed '1d;$d' > "$corpus/object_file/hello.qro"

# The model readers: the regression fixtures.
seed c4d tests/fixtures/models/*.c4d
seed lwo tests/fixtures/models/*.lwo

# The image readers: small files of each format, made here with the test
# packages' tools.
if command -v cjpeg > /dev/null; then
  printf 'P6\n4 3\n255\n%s' "$(printf 'abcdefghijklmnopqrstuvwxyz0123456789')" > "$scratch/seed.ppm"
  ppmtotga -rgb "$scratch/seed.ppm" > "$corpus/image_tga/seed.tga" 2> /dev/null || true
  cjpeg "$scratch/seed.ppm" > "$corpus/image_jpeg/seed.jpg" 2> /dev/null || true
  pnmtosgi -verbatim "$scratch/seed.ppm" > "$corpus/image_sgi/seed.sgi" 2> /dev/null || true
  convert "$scratch/seed.ppm" "$corpus/image_pict/seed.pict" 2> /dev/null || true
fi
# Photoshop files: raw and RLE, RGB with alpha and grey.
if command -v convert > /dev/null; then
  convert -size 4x3 gradient:red-blue -depth 8 -compress none "$corpus/psd/rgb_raw.psd" 2> /dev/null || true
  convert -size 4x3 gradient:red-blue -alpha set -depth 8 -compress RLE "$corpus/psd/rgba_rle.psd" 2> /dev/null || true
  convert -size 4x3 gradient: -colorspace Gray -depth 8 "$corpus/psd/grey.psd" 2> /dev/null || true
fi

# Artwork: the regression fixtures, sorted by form.
for f in tests/fixtures/artwork/*; do
  [ -f "$f" ] || continue
  case "$(head -c 5 "$f")" in
    %PDF-) cp -n "$f" "$corpus/ai_pdf/" || true ;;
    *) cp -n "$f" "$corpus/ai_postscript/" || true ;;
  esac
done
