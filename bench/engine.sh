#!/usr/bin/env bash
# The Google Benchmark of the comparison steps, on listings in memory and on the 100,000
# file pair of the run's data. Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES).
set -euo pipefail
export TZ="${BENCH_TZ:-Europe/Berlin}"
export QUILLFEN_BENCH_DATA="$DATA_DIR/pairs/100000"
[[ " $BENCH_SIZES " == *" 1000000 "* ]] && export QUILLFEN_BENCH_LARGE=1
exec "$BUILD_DIR/bench/quillfen_bench" --benchmark_min_time=0.2
