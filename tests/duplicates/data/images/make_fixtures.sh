#!/usr/bin/env bash
# Makes the image fixtures of the duplicate-detection tests with ImageMagick (apt-get install
# imagemagick). The output is committed; the tests never run this script.
#   base/   128x128 sources and their variants (JPEG q70, 50 % resize, blur, modulate, mirror)
#   exact/  copies at the sizes the hashes scale to, (N+1)xN and NxN for N = 8, 9, 16, 20, which
#           Qt's scaling leaves as they are; plus one of them in several lossless formats
# Every PNG is 8-bit RGB without alpha.
set -euo pipefail
cd "$(dirname "$0")"

convert -version 2>/dev/null | grep -q ImageMagick || { echo "convert is not ImageMagick" >&2; exit 1; }

rgb() { local out="${*: -1}"; convert "${@:1:$#-1}" -strip -alpha off -depth 8 -type TrueColor -define png:color-type=2 "PNG24:$out"; }

rm -rf base exact
mkdir -p base exact

rgb -size 128x128 -seed 7 plasma:fractal base/plasma7.png
rgb -size 128x128 -seed 8 plasma:fractal base/plasma8.png
rgb -size 128x128 -define gradient:angle=60 gradient:navy-orange base/gradient.png
# Checkerboard under a circle, darkened by a gradient, with a little seeded noise so that no two
# compared values of the exact-size copies tie (the oracle test refuses ties; another ImageMagick
# may need another seed).
rgb -size 128x128 pattern:checkerboard -fill "rgb(230,40,40)" -draw "circle 64,64 64,24" \
  \( -size 128x128 -define gradient:angle=20 gradient:gray25-gray90 \) -compose Multiply -composite \
  -seed 1 -attenuate 0.4 +noise Uniform base/checkerboard.png

convert base/plasma7.png -quality 70 base/plasma7_q70.jpg
rgb base/plasma7.png -resize 50% base/plasma7_half.png
rgb base/plasma7.png -blur 0x1 base/plasma7_blur.png
rgb base/plasma7.png -modulate 110 base/plasma7_bright.png
rgb base/plasma7.png -flop base/plasma7_mirror.png
cp base/plasma7.png base/plasma7_copy.png

for src in plasma7 gradient checkerboard; do
  for n in 8 9 16 20; do
    rgb base/$src.png -resize "$((n + 1))x${n}!" exact/${src}_$((n + 1))x${n}.png
    rgb base/$src.png -resize "${n}x${n}!" exact/${src}_${n}x${n}.png
  done
done

# The same pixels in other lossless formats.
for n in 8 16; do
  for size in "$((n + 1))x${n}" "${n}x${n}"; do
    f=exact/plasma7_$size
    convert $f.png -type TrueColor BMP3:$f.bmp
    convert $f.png -type TrueColor -compress none $f.tif
    convert $f.png -define webp:lossless=true $f.webp
    convert $f.png -compress none PPM:$f.ppm
  done
done
