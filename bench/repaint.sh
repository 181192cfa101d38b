#!/usr/bin/env bash
# The grids' repaint: both grids drawn whole many times over (each time on another top
# row, so that every cell's text, colours and alignment are decided anew) after
# `quillfen L R` compared a pair of 1,000 files per side, and again over the largest pair
# of the run (1,000,000 files per side with scripts/bench --large), the two in paired
# rounds (the time of one repaint as the window reports it; medians). The cost of a repaint
# depends on the rows shown, not on the rows listed: the ratio of the two stays near 1.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES, BENCH_RUN). Exits 1 when the ratio
# misses its target or a run fails.
set -euo pipefail

max_ratio=1.50
repaints=300
rounds=5
export TZ="${BENCH_TZ:-Europe/Berlin}"

source "$(dirname "$0")/paired.bash"
source "$(dirname "$0")/pairs.bash"

flat_figure "$rounds" "QUILLFEN_REPAINT_BENCH=$repaints" "$max_ratio" "repaint of both grids"
