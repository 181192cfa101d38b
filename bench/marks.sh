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

quillfen="$BUILD_DIR/src/app/quillfen"
max_ratio=1.50
marks=300
rounds=5
export TZ="${BENCH_TZ:-Europe/Berlin}"

source "$(dirname "$0")/pairs.bash"
source "$(dirname "$0")/paired.bash"

window=(env QT_QPA_PLATFORM=offscreen QUILLFEN_MARK_BENCH=$marks "$quillfen")
paired "$rounds" /dev/null --figure us -- "${window[@]}" "$big/left" "$big/right" \
    --vs "${window[@]}" "$small/left" "$small/right"
if (($(run_field 1 7) != 0 || $(run_field 2 7) != 0)); then
    echo "quillfen failed (status $(run_field 1 7) over $largest, $(run_field 2 7) over 1,000)" >&2
    exit 1
fi
awk -v s="$(run_field 2 1)" -v b="$(run_field 1 1)" -v n="$largest" -v m="$max_ratio" \
    -v r="$(ratio_field 1 2 1)" -v text="$(ratio_text 1 2)" 'BEGIN {
    printf "a mark by Space: %.1f us over 1,000 files, %.1f us over %d files, ratio %s  %s\n",
        s, b, n, text, (r <= m ? "ok" : "MISSED: ratio > " m)
    exit r > m
}'
