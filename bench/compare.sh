#!/usr/bin/env bash
# The comparison beside its peers, warm cache, best of several runs each: the wall time and
# peak memory of `quillfen --csv /dev/null L R`, of a find listing of both directories and
# of rsync's dry run, as ratios; and quillfen's peak memory per file beyond the name bytes
# (above its own peak on two empty directories). Run by scripts/bench (BUILD_DIR, DATA_DIR,
# BENCH_SIZES, BENCH_RUN). Exits 1 when a target is missed or a command fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
run="$BENCH_RUN"
# Local time as users have it, with daylight saving time, the same on every machine.
export TZ="${BENCH_TZ:-Europe/Berlin}"

# Targets: time at most this fraction of the find listing, at most this fraction of
# rsync's dry run, at most this many bytes per file beyond the name bytes.
max_vs_find=0.60
max_vs_rsync=0.50
max_bytes_per_file=120

runs_for() {
    if (($1 >= 1000000)); then echo 3; elif (($1 >= 100000)); then echo 5; else echo 9; fi
}

# measure RUNS -- CMD...: "seconds kib status"; one untimed run first warms the cache.
measure() {
    local runs=$1
    shift 2
    "$run" 1 /dev/null -- "$@" >/dev/null
    "$run" "$runs" /dev/null -- "$@"
}

read -r _ base_kib base_status < <(measure 3 -- "$quillfen" --csv /dev/null \
    "$DATA_DIR/pairs/empty/left" "$DATA_DIR/pairs/empty/right")
if ((base_status != 0)); then
    echo "quillfen failed on two empty directories (status $base_status)" >&2
    exit 1
fi
echo "quillfen on two empty directories: peak memory $base_kib KiB (the baseline)"
echo

status=0
printf '%-10s %9s %9s %9s %8s %8s %8s %8s %9s %10s\n' "files/side" "quillfen" "find" "rsync" \
    "q/find" "q/rsync" "q MiB" "find MiB" "rsync MiB" "B/file"
for n in $BENCH_SIZES; do
    dir="$DATA_DIR/pairs/$n"
    read -r files_l files_r name_bytes <"$dir/stats"
    runs=$(runs_for "$n")
    read -r q_s q_kib q_status < <(measure "$runs" -- "$quillfen" --csv /dev/null \
        "$dir/left" "$dir/right")
    read -r f_s f_kib f_status < <(measure "$runs" -- find "$dir/left" "$dir/right" \
        -maxdepth 1 -printf '%f %s %T@ %m\n')
    read -r r_s r_kib r_status < <(measure "$runs" -- rsync -ani --dry-run "$dir/left/" \
        "$dir/right/")
    # quillfen --csv exits 1 when rows differ, which they do here by design.
    if ((q_status > 1 || f_status != 0 || r_status != 0)); then
        echo "a command failed at $n files (quillfen $q_status, find $f_status, rsync $r_status)" >&2
        status=1
        continue
    fi
    awk -v n="$n" -v q="$q_s" -v f="$f_s" -v r="$r_s" -v qk="$q_kib" -v fk="$f_kib" \
        -v rk="$r_kib" -v bk="$base_kib" -v nb="$name_bytes" -v files="$((files_l + files_r))" \
        -v mf="$max_vs_find" -v mr="$max_vs_rsync" -v mb="$max_bytes_per_file" '
        BEGIN {
            bpf = ((qk - bk) * 1024 - nb) / files
            missed = ""
            # Start-up dominates small directories: the targets are set from 100,000 files.
            if (n < 100000) missed = "-"
            else if (q / f > mf) missed = missed " time/find"
            if (n >= 100000 && q / r > mr) missed = missed " time/rsync"
            if (n >= 100000 && bpf > mb) missed = missed " bytes/file"
            printf "%-10s %8.4fs %8.4fs %8.4fs %8.3f %8.3f %8.1f %8.1f %9.1f %10.1f  %s\n", n, q,
                f, r, q / f, q / r, qk / 1024, fk / 1024, rk / 1024, bpf,
                (missed == "" ? "ok" : missed == "-" ? "" : "MISSED:" missed)
            exit missed != "" && missed != "-"
        }' || status=1
done
echo
# The time tolerance decides only dates that differ: it should cost nothing measurable.
echo "With --tolerance hours beside the exact dates (best of the same runs):"
for n in $BENCH_SIZES; do
    dir="$DATA_DIR/pairs/$n"
    runs=$(runs_for "$n")
    read -r e_s _ _ < <(measure "$runs" -- "$quillfen" --csv /dev/null "$dir/left" "$dir/right")
    read -r t_s _ _ < <(measure "$runs" -- "$quillfen" --csv /dev/null --tolerance hours \
        "$dir/left" "$dir/right")
    awk -v n="$n" -v e="$e_s" -v t="$t_s" \
        'BEGIN { printf "%-10s exact %8.4fs  hours %8.4fs  ratio %6.3f\n", n, e, t, t / e }'
done
echo
echo "Targets: q/find <= $max_vs_find, q/rsync <= $max_vs_rsync (twice as fast)," \
    "B/file <= $max_bytes_per_file (peak memory above the empty run, less the name bytes," \
    "per file of both sides)."
exit "$status"
