#!/usr/bin/env bash
# Makes orientation6.jpg: a 40x20 JPEG, left half red and right half blue, tagged with EXIF
# orientation 6 (shown turned a quarter clockwise: 20x40, red on top).
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert -size 20x20 xc:'#ff0000' -size 20x20 xc:'#0000ff' +append -quality 95 orientation6.jpg
/usr/bin/exiftool -q -overwrite_original -n -Orientation=6 orientation6.jpg
