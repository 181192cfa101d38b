#!/usr/bin/env bash
# A mark by Space in the window (its handler: the mark, the totals and their panel; the
# drawing that follows is timed apart, as it depends on the rows shown only) after `quillfen L R` compared 1,000 files per side, and again over the largest pair of
# the run (1,000,000 files per side with scripts/bench --large). The totals follow a mark
# by the one file it flips: the ratio of the two stays near 1. Median of the rounds.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES). Exits 1 when the ratio misses
# its target or a run fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
max_ratio=1.50
marks=300
rounds=5
export TZ="${BENCH_TZ:-Europe/Berlin}"

source "$(dirname "$0")/pairs.bash"

# one DIR: the time of one mark (microseconds).
one() {
    local line
    line=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_MARK_BENCH=$marks \
        "$quillfen" "$1/left" "$1/right" 2>&1 >/dev/null | grep 'marks over') || {
        echo "quillfen failed on $1" >&2
        return 1
    }
    awk '{ for (i = 1; i < NF; i++) if ($(i + 1) == "us") { print $i; exit } }' <<<"$line"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

s_all=() b_all=()
for ((r = 0; r < rounds; r++)); do
    s_all+=("$(one "$small")")
    b_all+=("$(one "$big")")
done
s_us=$(median "${s_all[@]}")
b_us=$(median "${b_all[@]}")
awk -v s="$s_us" -v b="$b_us" -v n="$largest" -v m="$max_ratio" -v rounds="$rounds" 'BEGIN {
    r = b / s
    printf "a mark by Space: %.1f us over 1,000 files, %.1f us over %d files, ratio %.2f (median of %d rounds)  %s\n",
        s, b, n, r, rounds, (r <= m ? "ok" : "MISSED: ratio > " m)
    exit r > m
}'
