#!/usr/bin/env bash
# The window's first comparison beside the command line's: the wall time from starting
# `quillfen L R` under the offscreen platform until both grids are filled and drawn (the
# program quits there when QUILLFEN_QUIT_AFTER_COMPARE is set), and the wall time of
# `quillfen --csv /dev/null L R`, on 100,000 files per side, warm cache, best of 5 each.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN). Exits 1 when the ratio misses
# its target or a command fails.
#
# Then the memory: the window's peak (QUILLFEN_QUIT_AFTER_COMPARE) beside the command
# line's `--csv /dev/null` peak on the same directories, at 100,000 files per side and at
# the largest pair of the run, and the window's peak after ten more comparisons
# (QUILLFEN_COMPARE_AGAIN=10, F5 pressed ten times) beside its peak after the first.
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
missed=0
awk -v w="$w_s" -v c="$c_s" -v m="$max_ratio" 'BEGIN {
    r = w / c
    printf "window compare 100k: %.2f s, command line: %.2f s, ratio %.2f  %s\n", w, c, r,
        (r <= m ? "ok" : "MISSED: ratio > " m)
    exit r > m
}' || missed=1

max_memory_ratio=1.30
max_again_ratio=1.10
again=10
largest=100000
for n in ${BENCH_SIZES:-}; do
    ((n > largest)) && largest=$n
done

# peak DIR ENV...: the window's (or with --csv, the command line's) peak memory in KiB.
peak() {
    local dir=$1 s kib status
    shift
    read -r s kib status < <("$BENCH_RUN" 1 /dev/null -- "$@" "$dir/left" "$dir/right" 2>/dev/null)
    if ((status > 1)); then
        echo "a command failed on $dir (status $status)" >&2
        return 1
    fi
    echo "$kib"
}

if [[ -x "${BENCH_RUN:-}" ]]; then
    for n in $(printf '%s\n' 100000 "$largest" | sort -un); do
        dir="$DATA_DIR/pairs/$n"
        [[ -d "$dir/left" ]] || continue
        win=$(peak "$dir" env QT_QPA_PLATFORM=offscreen QUILLFEN_QUIT_AFTER_COMPARE=1 "$quillfen")
        cli=$(peak "$dir" "$quillfen" --csv /dev/null)
        awk -v n="$n" -v w="$win" -v c="$cli" -v m="$max_memory_ratio" 'BEGIN {
            r = w / c
            printf "window peak memory %d per side: %.1f MiB, command line: %.1f MiB, ratio %.2f  %s\n",
                n, w / 1024, c / 1024, r, (r <= m ? "ok" : "MISSED: ratio > " m)
            exit r > m
        }' || missed=1
    done
    dir="$DATA_DIR/pairs/$largest"
    first=$(peak "$dir" env QT_QPA_PLATFORM=offscreen QUILLFEN_QUIT_AFTER_COMPARE=1 "$quillfen")
    later=$(peak "$dir" env QT_QPA_PLATFORM=offscreen QUILLFEN_QUIT_AFTER_COMPARE=1 \
        QUILLFEN_COMPARE_AGAIN=$again "$quillfen")
    awk -v n="$largest" -v a="$again" -v f="$first" -v l="$later" -v m="$max_again_ratio" 'BEGIN {
        r = l / f
        printf "window peak memory %d per side after %d F5: %.1f MiB, after the first: %.1f MiB, ratio %.2f  %s\n",
            n, a, l / 1024, f / 1024, r, (r <= m ? "ok" : "MISSED: ratio > " m)
        exit r > m
    }' || missed=1
fi
exit "$missed"
