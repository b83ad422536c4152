#!/usr/bin/env bash
# Inflate of a 100 MiB ZIP member by the reader, beside Info-ZIP `unzip -p` on the same archive
# (made by `zip -6`), in one benchmark run; then the table and PDF readers.
# Usage: bench/zip_inflate_vs_unzip.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VEXALO_BUILD_DIR:-$root/build}}
command -v zip >/dev/null && command -v unzip >/dev/null || { echo "needs zip and unzip" >&2; exit 1; }
cmake --build "$build" --target vexalo_bench >/dev/null
"$build/bench/vexalo_bench" --benchmark_filter='BM_(ZipInflate|UnzipPipe)100MiB' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
"$build/bench/vexalo_bench" --benchmark_filter='BM_(ReadCsv|ReadXlsx)200kx10|BM_PdfScan20MB'
