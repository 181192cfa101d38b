#!/usr/bin/env bash
# The Google Benchmark of the comparison steps, on listings in memory and on the 100,000
# file pair of the run's data. Each figure is the median of its repetitions (interleaved in
# random order, so that a busy moment of the machine falls on several), with the min and
# max beside it. Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES); ENGINE_REPETITIONS
# changes the repetitions.
set -euo pipefail
export TZ="${BENCH_TZ:-Europe/Berlin}"
export QUILLFEN_BENCH_DATA="$DATA_DIR/pairs/100000"
[[ " $BENCH_SIZES " == *" 1000000 "* ]] && export QUILLFEN_BENCH_LARGE=1
"$BUILD_DIR/bench/quillfen_bench" --benchmark_min_time=0.2 \
    --benchmark_repetitions="${ENGINE_REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true |
    awk '/_(mean|stddev|cv) / { next }
         /_(median|min|max) / { body[++n] = $0; next }
         { print }
         END { for (i = 1; i <= n; i++) print body[i] | "sort -s -k1,1V" }'
