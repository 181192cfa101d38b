#!/usr/bin/env bash
# The comparison beside its peers, warm cache: the wall time and peak memory of
# `quillfen --csv /dev/null L R` and of `quillfen --csv FILE L R` (the report written to a
# file in the data directory, whose file system is named), of a find listing of both
# directories and of rsync's dry run. All four run in every round, in an order that rotates
# from round to round; each figure is the median of its rounds, with the range of the
# ratios. Also quillfen's peak memory per file beyond the name bytes (above its own peak
# on two empty directories). Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES,
# BENCH_RUN). Exits 1 when a target is missed or a command fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
run="$BENCH_RUN"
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
    run_one() { # index: "name seconds kib status"
        case $1 in
        0) echo "null $("$run" 1 /dev/null -- "$quillfen" --csv /dev/null "$dir/left" "$dir/right")" ;;
        1) echo "file $("$run" 1 /dev/null -- "$quillfen" --csv "$report" "$dir/left" "$dir/right")" ;;
        2) echo "find $("$run" 1 /dev/null -- find "$dir/left" "$dir/right" -maxdepth 1 \
            -printf '%f %s %T@ %m\n')" ;;
        3) echo "rsync $("$run" 1 /dev/null -- rsync -ani --dry-run "$dir/left/" "$dir/right/")" ;;
        esac
    }
    # One untimed run of each first warms the cache.
    for i in 0 1 2 3; do run_one "$i" >/dev/null; done
    results=$(for ((r = 0; r < rounds; r++)); do
        for ((i = 0; i < 4; i++)); do echo "$r $(run_one $(((i + r) % 4)))"; done
    done)
    # quillfen --csv exits 1 when rows differ, which they do here by design.
    if awk '($2 ~ /null|file/ && $5 > 1) || ($2 ~ /find|rsync/ && $5 != 0) { bad = 1 }
            END { exit !bad }' <<<"$results"; then
        echo "a command failed at $n files:" >&2
        echo "$results" >&2
        status=1
        continue
    fi
    awk -v n="$n" -v rounds="$rounds" -v bk="$base_kib" -v nb="$name_bytes" \
        -v files="$((files_l + files_r))" -v mf="$max_vs_find" -v mfl="$max_vs_find_large" \
        -v mr="$max_vs_rsync" -v mb="$max_bytes_per_file" '
        function median(a, k,   i, j, t) {
            for (i = 2; i <= k; i++)
                for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        function ratios(name, peer, out,   r, k, lo, hi, m) {
            k = 0
            for (r = 0; r < rounds; r++) rt[++k] = t[name, r] / t[peer, r]
            m = median(rt, k); lo = rt[1]; hi = rt[k]
            out["m"] = m
            return sprintf("%.3f %.2f-%.2f", m, lo, hi)
        }
        { t[$2, $1] = $3 + 0; if (!($2 in kib) || $4 + 0 < kib[$2]) kib[$2] = $4 + 0 }
        END {
            split("null file find rsync", who, " ")
            for (w = 1; w <= 4; w++) {
                for (r = 0; r < rounds; r++) v[r + 1] = t[who[w], r]
                med[who[w]] = median(v, rounds)
            }
            nf = ratios("null", "find", a); fnf = a["m"]
            ff = ratios("file", "find", a); ffm = a["m"]
            nr = ratios("null", "rsync", a); fr = a["m"]
            qk = kib["file"] > kib["null"] ? kib["file"] : kib["null"]
            bpf = ((qk - bk) * 1024 - nb) / files
            limit = n >= 1000000 ? mfl : mf
            missed = ""
            # Start-up dominates small directories: the targets are set from 100,000 files.
            if (n < 100000) missed = "-"
            else {
                if (fnf > limit) missed = missed " null/find"
                if (ffm > limit) missed = missed " file/find"
                if (fr > mr) missed = missed " time/rsync"
                if (bpf > mb) missed = missed " bytes/file"
            }
            printf "%-10s %6d %8.4fs %8.4fs %8.4fs %8.4fs %16s %16s %8.3f %8.1f %8.1f %9.1f %9.1f  %s\n",
                n, rounds, med["null"], med["file"], med["find"], med["rsync"], nf, ff, fr,
                qk / 1024, kib["find"] / 1024, kib["rsync"] / 1024, bpf,
                (missed == "" ? "ok" : missed == "-" ? "" : "MISSED:" missed)
            exit missed != "" && missed != "-"
        }' <<<"$results" || status=1
done
rm -f "$report"
echo
# The time tolerance decides only dates that differ: it should cost nothing measurable.
echo "With --tolerance hours beside the exact dates (best of each size's rounds):"
for n in $BENCH_SIZES; do
    dir="$DATA_DIR/pairs/$n"
    rounds=$(rounds_for "$n")
    read -r e_s _ _ < <("$run" "$rounds" /dev/null -- "$quillfen" --csv /dev/null \
        "$dir/left" "$dir/right")
    read -r t_s _ _ < <("$run" "$rounds" /dev/null -- "$quillfen" --csv /dev/null \
        --tolerance hours "$dir/left" "$dir/right")
    awk -v n="$n" -v e="$e_s" -v t="$t_s" \
        'BEGIN { printf "%-10s exact %8.4fs  hours %8.4fs  ratio %6.3f\n", n, e, t, t / e }'
done
echo
echo "Times are medians of the rounds; each ratio is the median of the per-round ratios, with" \
    "their range. Peak memory is the smallest of the rounds; q MiB the larger of null and file."
echo "Targets: q/find <= $max_vs_find from 100,000 files per side and <= $max_vs_find_large at" \
    "1,000,000 (to /dev/null and to a file), q/rsync <= $max_vs_rsync (twice as fast)," \
    "B/file <= $max_bytes_per_file (peak memory above the empty run, less the name bytes," \
    "per file of both sides)."
exit "$status"
