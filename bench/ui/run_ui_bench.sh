#!/usr/bin/env bash
# Runs every case of vexalo_ui_bench in a process of its own, so that each case's peak memory
# (the peak_MiB counter, VmHWM) is its own. Extra arguments go to every run (e.g. a filter:
# run_ui_bench.sh --benchmark_filter=Keystroke runs only the matching cases).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${VEXALO_UI_BENCH:-${VEXALO_BUILD_DIR:-$root/build}/bench/ui/vexalo_ui_bench}
mapfile -t cases < <("$program" --benchmark_list_tests=true "$@")
for c in "${cases[@]}"; do
  name=${c%%/*}
  "$program" --benchmark_filter="^${name}(/|\$)" --benchmark_format=console 2>/dev/null | grep '^BM_'
done
