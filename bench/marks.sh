#!/usr/bin/env bash
# A mark by Space in the window (its handler: the mark, the totals and their panel; the
# drawing that follows is timed apart, as it depends on the rows shown only) after
# `quillfen L R` compared 1,000 files per side, and again over the largest pair of the run
# (1,000,000 files per side with scripts/bench --large), the two in paired rounds (the time
# of one mark as the window reports it; medians). The totals follow a mark by the one file
# it flips: the ratio of the two stays near 1.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES, BENCH_RUN). Exits 1 when the ratio
# misses its target or a run fails.
set -euo pipefail

max_ratio=1.50
marks=300
rounds=5
export TZ="${BENCH_TZ:-Europe/Berlin}"

source "$(dirname "$0")/paired.bash"
source "$(dirname "$0")/pairs.bash"

flat_figure "$rounds" "QUILLFEN_MARK_BENCH=$marks" "$max_ratio" "a mark by Space"
