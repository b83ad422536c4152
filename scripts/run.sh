#!/usr/bin/env bash
# Builds everything and starts the program with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXALO_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
exec "$build/main/vexalo" "$@"
