#!/usr/bin/env bash
# Compare Contents beside cmp: two directories of 10,000 files of 4 KiB, the same bytes on
# both sides and every date a day apart (a restored backup), in the page cache.
# `quillfen --csv /dev/null --contents L R` (the whole program: start, comparison, the
# content pass over every pair, the report) beside `cmp -s` run over the same pairs one
# after another; also the program without --contents, so that the pass's own share shows.
# Paired rounds (bench/paired.bash), medians, the ratio the median of the per-round ratios
# with their range. Target: at most 1.2 times the cmp run.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); CONTENTS_FILES changes the number
# of files, CONTENTS_ROUNDS the number of rounds. Exits 1 when the target is missed or a
# command fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
files="${CONTENTS_FILES:-10000}"
rounds="${CONTENTS_ROUNDS:-5}"
max_ratio=1.20
export TZ="${BENCH_TZ:-Europe/Berlin}"

dir="$DATA_DIR/contents"
rm -rf "$dir"
mkdir -p "$dir/left"
trap 'rm -rf "$dir"' EXIT
# Real data, one random blob cut into the files, then copied with another date.
head -c "$((files * 4096))" /dev/urandom |
    split -b 4096 -a 6 -d - "$dir/left/file"
find "$dir/left" -type f -exec touch -d @1600000000 {} +
cp -r "$dir/left" "$dir/right"
find "$dir/right" -type f -exec touch -d @1600086400 {} +
(cd "$dir/left" && ls) >"$dir/names"
cat >"$dir/cmp-all" <<EOF
cd "$dir/left" || exit 2
while read -r f; do
    cmp -s "\$f" "$dir/right/\$f" || exit 1
done <"$dir/names"
EOF
cat "$dir/left"/* "$dir/right"/* >/dev/null

source "$(dirname "$0")/paired.bash"
paired "$rounds" /dev/null --warm -- "$quillfen" --csv /dev/null --contents "$dir/left" "$dir/right" \
    --vs bash "$dir/cmp-all" \
    --vs "$quillfen" --csv /dev/null "$dir/left" "$dir/right"
# With --contents nothing differs (0); by their dates every pair does (1).
if (($(run_field 1 7) != 0 || $(run_field 2 7) != 0 || $(run_field 3 7) != 1)); then
    echo "contents: a command failed (--contents $(run_field 1 7), cmp $(run_field 2 7)," \
        "dates only $(run_field 3 7))" >&2
    exit 1
fi
awk -v n="$files" -v max="$max_ratio" -v q="$(run_field 1 1)" -v c="$(run_field 2 1)" \
    -v plain="$(run_field 3 1)" -v r="$(ratio_field 1 2 1)" -v text="$(ratio_text 1 2)" 'BEGIN {
        ok = r <= max
        printf "compare contents of 2 x %d files of 4 KiB: %.4f s (without --contents %.4f s),"  \
            " cmp over the pairs: %.4f s (medians), ratio %s (target <= %.2f) %s\n",
            n, q, plain, c, text, max, ok ? "ok" : "MISSED"
        exit !ok
    }'
