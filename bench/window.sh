#!/usr/bin/env bash
# The window's first comparison beside the command line's: the wall time from starting
# `quillfen L R` under the offscreen platform until both grids are filled and drawn (the
# program quits there when QUILLFEN_QUIT_AFTER_COMPARE is set), and the wall time of
# `quillfen --csv /dev/null L R`, on 100,000 files per side, warm cache, best of 5 each.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN). Exits 1 when the ratio misses
# its target or a command fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
max_ratio=1.20
runs=5
export TZ="${BENCH_TZ:-Europe/Berlin}"

if [[ -d "$DATA_DIR/pairs/100000/left" ]]; then
    left="$DATA_DIR/pairs/100000/left" right="$DATA_DIR/pairs/100000/right"
else
    left="$DATA_DIR/100k/L" right="$DATA_DIR/100k/R"
fi

# best RUNS -- CMD...: "seconds status", the best wall time of RUNS runs after a warm-up.
best() {
    local n=$1
    shift 2
    if [[ -n "${BENCH_RUN:-}" && -x "${BENCH_RUN:-}" ]]; then
        "$BENCH_RUN" 1 /dev/null -- "$@" >/dev/null
        local s kib status
        read -r s kib status < <("$BENCH_RUN" "$n" /dev/null -- "$@")
        echo "$s $status"
        return
    fi
    "$@" >/dev/null 2>&1 || true
    local min="" status=0
    for ((i = 0; i < n; i++)); do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 && status=0 || status=$?
        t1=$(date +%s%N)
        local d=$((t1 - t0))
        if [[ -z "$min" ]] || ((d < min)); then min=$d; fi
    done
    awk -v ns="$min" -v st="$status" 'BEGIN { printf "%.6f %d\n", ns / 1e9, st }'
}

read -r w_s w_status < <(best "$runs" -- env QT_QPA_PLATFORM=offscreen \
    QUILLFEN_QUIT_AFTER_COMPARE=1 "$quillfen" "$left" "$right")
read -r c_s c_status < <(best "$runs" -- "$quillfen" --csv /dev/null "$left" "$right")
# --csv exits 1 when rows differ, which they do here by design.
if ((w_status != 0 || c_status > 1)); then
    echo "a command failed (window $w_status, command line $c_status)" >&2
    exit 1
fi
awk -v w="$w_s" -v c="$c_s" -v m="$max_ratio" 'BEGIN {
    r = w / c
    printf "window compare 100k: %.2f s, command line: %.2f s, ratio %.2f  %s\n", w, c, r,
        (r <= m ? "ok" : "MISSED: ratio > " m)
    exit r > m
}'
