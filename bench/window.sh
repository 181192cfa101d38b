#!/usr/bin/env bash
# The window beside the command line, warm cache, in paired rounds (bench/paired.bash):
#
# - time: from starting `quillfen L R` under the offscreen platform until both grids are
#   filled and drawn (the program quits there when QUILLFEN_QUIT_AFTER_COMPARE is set),
#   beside `quillfen --csv /dev/null L R`, on 100,000 files per side;
# - memory: the window's peak beside the command line's on the same directories, at
#   100,000 files per side and at the largest pair of the run;
# - memory after F5: on a real X display (Xvfb), the window's peak resident size after ten
#   F5 presses beside its peak after the first comparison, and beside its peak after one F5,
#   which shows whether each F5 adds to the peak (F5 lets the old comparison go before it
#   reads the new one); the keys go through XTest, each once the one before it is shown
#   (bench/f5_peaks.bash), at the largest pair.
# The memory targets hold from 1,000,000 files per side (scripts/bench --large): below it
# the window's own start-up is a large part of its peak.
#
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES, BENCH_RUN). Exits 1 when a ratio
# misses its target or a command fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
export TZ="${BENCH_TZ:-Europe/Berlin}"
source "$(dirname "$0")/paired.bash"

max_ratio=1.20
max_memory_ratio=1.30
max_again_ratio=1.10
max_creep_ratio=1.05
again=10
largest=100000
for n in ${BENCH_SIZES:-}; do
    ((n > largest)) && largest=$n
done
rounds_for() { if (($1 >= 1000000)); then echo 3; else echo 5; fi; }

window=(env QT_QPA_PLATFORM=offscreen QUILLFEN_QUIT_AFTER_COMPARE=1 "$quillfen")
missed=0
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# verdict RATIO MAX: "ok" or the miss, with an exit status to match.
verdict() { awk -v r="$1" -v m="$2" 'BEGIN { print (r <= m ? "ok" : "MISSED: ratio > " m); exit r > m }'; }

for n in $(printf '%s\n' 100000 "$largest" | sort -un); do
    dir="$DATA_DIR/pairs/$n"
    [[ -d "$dir/left" ]] || continue
    paired "$(rounds_for "$n")" /dev/null --warm --quiet -- "${window[@]}" "$dir/left" "$dir/right" \
        --vs "$quillfen" --csv /dev/null "$dir/left" "$dir/right"
    # --csv exits 1 when rows differ, which they do here by design.
    if (($(run_field 1 7) != 0 || $(run_field 2 7) > 1)); then
        echo "a command failed at $n files (window $(run_field 1 7), command line $(run_field 2 7))" >&2
        missed=1
        continue
    fi
    if ((n == 100000)); then
        v=$(verdict "$(ratio_field 1 2 1)" "$max_ratio") || missed=1
        printf 'window compare %d per side: %.2f s, command line: %.2f s, ratio %s  %s\n' "$n" \
            "$(run_field 1 1)" "$(run_field 2 1)" "$(ratio_text 1 2)" "$v"
    fi
    v="(target from 1000000)"
    if ((n >= 1000000)); then v=$(verdict "$(ratio_field 1 2 4)" "$max_memory_ratio") || missed=1; fi
    printf 'window peak memory %d per side: %s MiB, command line: %s MiB, ratio %s  %s\n' \
        "$n" "$(mib "$(run_field 1 4)")" "$(mib "$(run_field 2 4)")" "$(kib_ratio_text 1 2)" "$v"
done

dir="$DATA_DIR/pairs/$largest"
f5_rounds=5
f5_peaks=""
for ((r = 0; r < f5_rounds; r++)); do
    line=$(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        bash "$(dirname "$0")/f5_peaks.bash" "$quillfen" "$dir/left" "$dir/right" "$again") || {
        echo "the window failed on $dir under F5" >&2
        exit 1
    }
    f5_peaks+="$line"$'\n'
done
# f5_figure WHAT: the median peak after the first (1), one F5 (2) or the last (3), in MiB;
# f5_ratio I J: the median of the rounds' ratios of peak I over peak J, with their range.
f5_figure() {
    sort -n <<<"$(awk -v i="$1" 'NF { print $i }' <<<"$f5_peaks")" |
        awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1024 }'
}
f5_ratios() { awk -v i="$1" -v j="$2" 'NF { printf "%.6f\n", $i / $j }' <<<"$f5_peaks" | sort -n; }
f5_ratio_median() { f5_ratios "$1" "$2" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
f5_ratio_text() {
    f5_ratios "$1" "$2" | awk '{ v[NR] = $1 } END {
        printf "%.3f (%.2f-%.2f, %d rounds)\n", v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}
v="(target from 1000000)" w="(target from 1000000)"
if ((largest >= 1000000)); then
    v=$(verdict "$(f5_ratio_median 3 1)" "$max_again_ratio") || missed=1
    w=$(verdict "$(f5_ratio_median 3 2)" "$max_creep_ratio") || missed=1
fi
printf 'window peak memory %d per side after %d F5: %s MiB, after the first: %s MiB, ratio %s  %s\n' \
    "$largest" "$again" "$(f5_figure 3)" "$(f5_figure 1)" "$(f5_ratio_text 3 1)" "$v"
printf 'window peak memory %d per side after %d F5: %s MiB, after one F5: %s MiB, ratio %s  %s\n' \
    "$largest" "$again" "$(f5_figure 3)" "$(f5_figure 2)" "$(f5_ratio_text 3 2)" "$w"
echo "Times and peaks are medians of the rounds; each ratio the median of the per-round" \
    "ratios, with their range."
exit "$missed"
