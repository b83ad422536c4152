#!/usr/bin/env bash
# Runs the GUI test programs (build/tests/ui, build/tests/duplicates/widgets) under Xvfb in the light and the dark theme, in Chinese
# and in English. Every screenshot they save lands as a PNG in the output folder:
#   <program>-<test>[-<data tag>]-<name>-<theme>-<language>.png
# Usage: scripts/screenshots.sh [output folder]   (default: build/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXALO_BUILD_DIR:-$root/build}

if [ "${1:-}" = "--under-xvfb" ]; then
  out=$2
  folders=()
  for f in "$build/tests/ui" "$build/tests/duplicates/widgets"; do
    [ -d "$f" ] && folders+=("$f")
  done
  mapfile -t programs < <(find "${folders[@]}" -type f -name 'tst_*' -perm -u+x | sort)
  status=0
  for theme in light dark; do
    for lang in zh_CN en; do
      for program in "${programs[@]}"; do
        name=$(basename "$program")
        log="$out/logs/$name-$theme-$lang.log"
        if ! VX_SCREENSHOTS="$out" VX_TEST_THEME=$theme VX_TEST_LANG=$lang QT_QPA_PLATFORM=xcb \
             "$root/tests/run_isolated.sh" "$program" >"$log" 2>&1; then
          echo "screenshots: $name ($theme, $lang) failed, see $log" >&2
          status=1
        fi
      done
    done
  done
  exit $status
fi

out=$(realpath -m "${1:-$build/screenshots}")
bash "$root/scripts/build.sh"
rm -rf "$out"
mkdir -p "$out/logs"
status=0
xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --under-xvfb "$out" || status=$?
count=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "screenshots: $count PNG files in $out"
exit $status
