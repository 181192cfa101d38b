#!/usr/bin/env bash
# The window while a comparison is read: `quillfen L R` on the largest pair of the run
# (100,000 files per side; 1,000,000 with scripts/bench --large), then, each started from
# the event loop as a user's input starts it, F5, a display filter change and back, a change
# of the file patterns, Swap Sides and back, the comparison after F8 (on a file of its own,
# removed afterwards) and a refresh, while a 5 ms timer measures the longest the window's
# thread was held. Median of the rounds; target: no stall above 0.1 s in any round. Run by
# scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES). Exits 1 when the target is missed or a
# run fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
export TZ="${BENCH_TZ:-Europe/Berlin}"
max_stall=0.1
largest=0
for n in ${BENCH_SIZES:-}; do
    ((n > largest)) && largest=$n
done
dir="$DATA_DIR/pairs/$largest"
[[ -d "$dir/left" ]] || {
    echo "no pair of $largest files per side" >&2
    exit 1
}
rounds=5
((largest >= 1000000)) && rounds=3

stalls=() lines=()
for ((r = 0; r < rounds; r++)); do
    line=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_STALL_BENCH=1 "$quillfen" "$dir/left" \
        "$dir/right" 2>&1 >/dev/null | grep 'comparisons of') || {
        echo "quillfen failed" >&2
        exit 1
    }
    [[ "$line" != *"did not end"* ]] || {
        echo "$line" >&2
        exit 1
    }
    lines+=("$line")
    stalls+=("$(sed -n 's/.*longest stall \([0-9.]*\) s.*/\1/p' <<<"$line")")
done

printf '%s\n' "${lines[@]}" | sed 's/^quillfen: /  /'
printf '%s\n' "${stalls[@]}" | sort -g | awk -v n="$largest" -v rounds="$rounds" -v ms="$max_stall" '
    { v[NR] = $1 }
    END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "window during comparisons of %d files per side, median of %d rounds: longest stall %.3f s (%.3f-%.3f)  %s\n",
            n, rounds, m, v[1], v[NR], (v[NR] <= ms ? "ok" : "MISSED: stall > " ms " s")
        exit !(v[NR] <= ms)
    }'
