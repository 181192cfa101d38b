#!/usr/bin/env bash
# The content check of two 1 GiB files in the page cache beside `cat` of both files to
# /dev/null, best of several runs each, as a ratio. Target: no slower than that cat.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); CONTENT_CHECK_MIB changes the size.
# Exits 1 when the target is missed or a command fails.
set -euo pipefail

tool="$BUILD_DIR/src/inspect/quillfen_crc_tool"
run="$BENCH_RUN"
mib="${CONTENT_CHECK_MIB:-1024}"
runs=7
max_ratio=1.00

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

read -r c_s _ c_status < <("$run" "$runs" /dev/null -- cat "$dir/left" "$dir/right")
read -r q_s _ q_status < <("$run" "$runs" /dev/null -- "$tool" "$dir/left" "$dir/right")
if ((q_status != 0 || c_status != 0)); then
    echo "content check: a command failed (check $q_status, cat $c_status)" >&2
    exit 1
fi
awk -v q="$q_s" -v c="$c_s" -v mib="$mib" -v max="$max_ratio" 'BEGIN {
    ok = q / c <= max
    printf "content check of two %d MiB files: %.4f s, cat of both: %.4f s, ratio %.3f" \
        " (target <= %.2f) %s\n", mib, q, c, q / c, max, ok ? "ok" : "MISSED"
    exit !ok
}'
