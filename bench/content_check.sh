#!/usr/bin/env bash
# The content check of two 1 GiB files in the page cache beside `cat` of both files to
# /dev/null, as a ratio. The two run in turns within each round, the one that goes first
# alternating, so that both see the same machine (bench/paired.bash); the ratio is the
# median of the per-round ratios, with their range. Target: at most 0.8 of that cat.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); CONTENT_CHECK_MIB changes the size,
# CONTENT_CHECK_ROUNDS the number of rounds.
# Exits 1 when the target is missed or a command fails.
set -euo pipefail

tool="$BUILD_DIR/bench/quillfen_crc_tool"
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

source "$(dirname "$0")/paired.bash"
paired "$rounds" /dev/null -- "$tool" "$dir/left" "$dir/right" --vs cat "$dir/left" "$dir/right"
if (($(run_field 1 7) != 0 || $(run_field 2 7) != 0)); then
    echo "content check: a command failed (check $(run_field 1 7), cat $(run_field 2 7))" >&2
    exit 1
fi
awk -v mib="$mib" -v max="$max_ratio" -v q="$(run_field 1 1)" -v c="$(run_field 2 1)" \
    -v r="$(ratio_field 1 2 1)" -v text="$(ratio_text 1 2)" 'BEGIN {
        ok = r <= max
        printf "content check of two %d MiB files: %.4f s, cat of both: %.4f s (medians), ratio" \
            " %s (target <= %.2f) %s\n", mib, q, c, text, max, ok ? "ok" : "MISSED"
        exit !ok
    }'
