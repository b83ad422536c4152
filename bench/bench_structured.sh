#!/usr/bin/env bash
# Normalising 2 MiB of JSON, XML and YAML, with `jq -S .` (and Qt's JSON reader) on the same JSON.
# Usage: bench/bench_structured.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VEXALO_BUILD_DIR:-$root/build}}
cmake --build "$build" --target vexalo_bench >/dev/null
exec "$build/bench/vexalo_bench" --benchmark_filter='^BM_Structured_' --benchmark_min_time=1
