#!/usr/bin/env bash
# The comparison beside its peers, warm cache: the wall time and peak memory of
# `quillfen --csv /dev/null L R` and of `quillfen --csv FILE L R` (the report written to a
# file in the data directory, whose file system is named), of a find listing of both
# directories and of rsync's dry run. All four run in every round, in an order that rotates
# from round to round (bench/paired.bash); each figure is the median of its rounds, with the
# range of the ratios. Also quillfen's peak memory per file beyond the name bytes (above its own peak
# on two empty directories). Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES,
# BENCH_RUN). Exits 1 when a target is missed or a command fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
run="$BENCH_RUN"
source "$(dirname "$0")/paired.bash"
# Local time as users have it, with daylight saving time, the same on every machine.
export TZ="${BENCH_TZ:-Europe/Berlin}"
report="$DATA_DIR/compare-report.csv"

# Targets: time at most this fraction of the find listing (from 100,000 files per side;
# the second from 1,000,000), at most this fraction of rsync's dry run, at most this many
# bytes per file beyond the name bytes.
max_vs_find=0.60
max_vs_find_large=0.25
max_vs_rsync=0.50
max_bytes_per_file=120

rounds_for() {
    if (($1 >= 1000000)); then echo 5; elif (($1 >= 100000)); then echo 7; else echo 9; fi
}

read -r _ base_kib base_status < <("$run" 3 /dev/null -- "$quillfen" --csv /dev/null \
    "$DATA_DIR/pairs/empty/left" "$DATA_DIR/pairs/empty/right")
if ((base_status != 0)); then
    echo "quillfen failed on two empty directories (status $base_status)" >&2
    exit 1
fi
echo "quillfen on two empty directories: peak memory $base_kib KiB (the baseline)"
echo "the report file is written on $(stat -f -c %T "$DATA_DIR") ($DATA_DIR)"
echo

status=0
printf '%-10s %6s %9s %9s %9s %9s %16s %16s %8s %8s %8s %9s %9s\n' "files/side" "rounds" \
    "q null" "q file" "find" "rsync" "q null/find" "q file/find" "q/rsync" "q MiB" \
    "find MiB" "rsync MiB" "B/file"
for n in $BENCH_SIZES; do
    dir="$DATA_DIR/pairs/$n"
    read -r files_l files_r name_bytes <"$dir/stats"
    rounds=$(rounds_for "$n")
    paired "$rounds" /dev/null --warm -- "$quillfen" --csv /dev/null "$dir/left" "$dir/right" \
        --vs "$quillfen" --csv "$report" "$dir/left" "$dir/right" \
        --vs find "$dir/left" "$dir/right" -maxdepth 1 -printf '%f %s %T@ %m\n' \
        --vs rsync -ani --dry-run "$dir/left/" "$dir/right/"
    # quillfen --csv exits 1 when rows differ, which they do here by design.
    if (($(run_field 1 7) > 1 || $(run_field 2 7) > 1 || $(run_field 3 7) != 0 ||
        $(run_field 4 7) != 0)); then
        echo "a command failed at $n files:" >&2
        echo "$paired_lines" >&2
        status=1
        continue
    fi
    awk -v n="$n" -v bk="$base_kib" -v nb="$name_bytes" -v files="$((files_l + files_r))" \
        -v mf="$max_vs_find" -v mfl="$max_vs_find_large" -v mr="$max_vs_rsync" \
        -v mb="$max_bytes_per_file" '
        $1 == "run" { med[$2] = $3; kib[$2] = $6 }
        $1 == "ratio" { r[$2, $3] = $4; text[$2, $3] = sprintf("%.3f %.2f-%.2f", $4, $5, $6); rounds = $10 }
        END {
            qk = kib[2] > kib[1] ? kib[2] : kib[1]
            bpf = ((qk - bk) * 1024 - nb) / files
            limit = n >= 1000000 ? mfl : mf
            missed = ""
            # Start-up dominates small directories: the targets are set from 100,000 files.
            if (n < 100000) missed = "-"
            else {
                if (r[1, 3] > limit) missed = missed " null/find"
                if (r[2, 3] > limit) missed = missed " file/find"
                if (r[1, 4] > mr) missed = missed " time/rsync"
                if (bpf > mb) missed = missed " bytes/file"
            }
            printf "%-10s %6d %8.4fs %8.4fs %8.4fs %8.4fs %16s %16s %8.3f %8.1f %8.1f %9.1f %9.1f  %s\n",
                n, rounds, med[1], med[2], med[3], med[4], text[1, 3], text[2, 3], r[1, 4],
                qk / 1024, kib[3] / 1024, kib[4] / 1024, bpf,
                (missed == "" ? "ok" : missed == "-" ? "" : "MISSED:" missed)
            exit missed != "" && missed != "-"
        }' <<<"$paired_lines" || status=1
done
rm -f "$report"
echo
# The time tolerance decides only dates that differ: it should cost nothing measurable.
echo "With --tolerance hours beside the exact dates (paired rounds, medians):"
for n in $BENCH_SIZES; do
    dir="$DATA_DIR/pairs/$n"
    paired "$(rounds_for "$n")" /dev/null -- "$quillfen" --csv /dev/null --tolerance hours \
        "$dir/left" "$dir/right" --vs "$quillfen" --csv /dev/null "$dir/left" "$dir/right"
    printf '%-10s hours %8.4fs  exact %8.4fs  ratio %s\n' "$n" "$(run_field 1 1)" \
        "$(run_field 2 1)" "$(ratio_text 1 2)"
done
echo
echo "Times are medians of the rounds; each ratio is the median of the per-round ratios, with" \
    "their range. Peak memory is the median of the rounds; q MiB the larger of null and file."
echo "Targets: q/find <= $max_vs_find from 100,000 files per side and <= $max_vs_find_large at" \
    "1,000,000 (to /dev/null and to a file), q/rsync <= $max_vs_rsync (twice as fast)," \
    "B/file <= $max_bytes_per_file (peak memory above the empty run, less the name bytes," \
    "per file of both sides)."
exit "$status"
