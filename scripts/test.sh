#!/usr/bin/env bash
# Builds everything and runs every test headless, in parallel.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXALO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600
