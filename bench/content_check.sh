#!/usr/bin/env bash
# The content check of two 1 GiB files in the page cache beside `cat` of both files to
# /dev/null, as a ratio. The two run in turns within each round, the one that goes first
# alternating, so that both see the same machine; the ratio is that of the medians, with the
# range of the per-round ratios. Target: at most 0.8 of that cat.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); CONTENT_CHECK_MIB changes the size,
# CONTENT_CHECK_ROUNDS the number of rounds.
# Exits 1 when the target is missed or a command fails.
set -euo pipefail

tool="$BUILD_DIR/bench/quillfen_crc_tool"
run="$BENCH_RUN"
mib="${CONTENT_CHECK_MIB:-1024}"
rounds="${CONTENT_CHECK_ROUNDS:-9}"
max_ratio=0.80

# Both files and a warm cache need room in memory, or the disk is what gets measured.
available_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
if ((available_kib < 2 * mib * 1024 + 512 * 1024)); then
    echo "content check: skipped, $((available_kib / 1024)) MiB of memory free for" \
        "2 x $mib MiB in the page cache"
    exit 0
fi

dir="$DATA_DIR/content_check"
mkdir -p "$dir"
# Real data, not holes: a hole is read without the page cache.
head -c "$((mib * 1024 * 1024))" /dev/urandom >"$dir/left"
cp "$dir/left" "$dir/right"
trap 'rm -f "$dir/left" "$dir/right"' EXIT
for _ in 1 2; do
    cat "$dir/left" "$dir/right" >/dev/null
done

once() { # prints the seconds of one run; fails when the command does
    local s status
    read -r s _ status < <("$run" 1 /dev/null -- "$@")
    if ((status != 0)); then
        echo "content check: $1 failed with status $status" >&2
        return 1
    fi
    echo "$s"
}

samples=()
for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then
        c=$(once cat "$dir/left" "$dir/right")
        q=$(once "$tool" "$dir/left" "$dir/right")
    else
        q=$(once "$tool" "$dir/left" "$dir/right")
        c=$(once cat "$dir/left" "$dir/right")
    fi
    samples+=("$q $c")
done

printf '%s\n' "${samples[@]}" | awk -v mib="$mib" -v max="$max_ratio" -v rounds="$rounds" '
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
                t = a[j]; a[j] = a[j - 1]; a[j - 1] = t
            }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { q[NR] = $1; c[NR] = $2; r[NR] = $1 / $2 }
    END {
        mq = median(q, NR); mc = median(c, NR)
        lo = hi = r[1]
        for (i = 2; i <= NR; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
        ok = mq / mc <= max
        printf "content check of two %d MiB files: %.4f s, cat of both: %.4f s (medians of" \
            " %d paired rounds), ratio %.3f (rounds %.3f to %.3f; target <= %.2f) %s\n",
            mib, mq, mc, rounds, mq / mc, lo, hi, max, ok ? "ok" : "MISSED"
        exit !ok
    }'
