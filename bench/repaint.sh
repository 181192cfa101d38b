#!/usr/bin/env bash
# The grids' repaint: both grids drawn whole many times over (each time on another top
# row, so that every cell's text, colours and alignment are decided anew) after
# `quillfen L R` compared a pair of 1,000 files per side, and again over the largest pair
# of the run (1,000,000 files per side with scripts/bench --large). The cost of a repaint
# depends on the rows shown, not on the rows listed: the ratio of the two stays near 1.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES). Exits 1 when the ratio misses
# its target or a run fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
max_ratio=1.50
repaints=300
runs=3
export TZ="${BENCH_TZ:-Europe/Berlin}"

source "$(dirname "$0")/pairs.bash"

# each DIR: the best time of one repaint (microseconds) over RUNS runs.
each() {
    local best=""
    for ((i = 0; i < runs; i++)); do
        local line us
        line=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_REPAINT_BENCH=$repaints \
            "$quillfen" "$1/left" "$1/right" 2>&1 >/dev/null | grep 'repaints of') || {
            echo "quillfen failed on $1" >&2
            return 1
        }
        us=$(awk '{ for (i = 1; i < NF; i++) if ($(i + 1) == "us") print $i }' <<<"$line")
        if [[ -z "$best" ]] || awk -v a="$us" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$us
        fi
    done
    echo "$best"
}

s_us=$(each "$small")
b_us=$(each "$big")
awk -v s="$s_us" -v b="$b_us" -v n="$largest" -v m="$max_ratio" 'BEGIN {
    r = b / s
    printf "repaint of both grids: %.1f us over 1,000 files, %.1f us over %d files, ratio %.2f  %s\n",
        s, b, n, r, (r <= m ? "ok" : "MISSED: ratio > " m)
    exit r > m
}'
