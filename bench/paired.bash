# Sourced by the benchmarks: paired rounds through $BENCH_RUN and their ratio lines.
#
#   paired ROUNDS OUT [OPTIONS] -- CMD... --vs CMD...   runs them (see bench/run_stat.cpp);
#                                                       fails when bench_run does
#   run_field I N      field N of command I's line (1 median, 2 low, 3 high, 4 KiB median,
#                      5 KiB low, 6 KiB high, 7 worst status)
#   ratio_field I J N  field N of the ratio of command I over J (1 median, 2 low, 3 high,
#                      4 KiB median, 5 KiB low, 6 KiB high, 7 rounds)
#   ratio_text I J     "0.345 (0.31-0.38, 5 rounds)", the time ratio
#   kib_ratio_text I J the same for the peak memory
paired_lines=""
paired() {
    paired_lines=$("$BENCH_RUN" "$@") || return 1
}
run_field() {
    awk -v i="$1" -v n="$2" '$1 == "run" && $2 == i { print $(n + 2) }' <<<"$paired_lines"
}
ratio_field() {
    awk -v i="$1" -v j="$2" -v n="$3" '$1 == "ratio" && $2 == i && $3 == j { print $(n + 3) }' \
        <<<"$paired_lines"
}
ratio_text() {
    awk -v i="$1" -v j="$2" '$1 == "ratio" && $2 == i && $3 == j {
        printf "%.3f (%.2f-%.2f, %d rounds)\n", $4, $5, $6, $10 }' <<<"$paired_lines"
}
kib_ratio_text() {
    awk -v i="$1" -v j="$2" '$1 == "ratio" && $2 == i && $3 == j {
        printf "%.3f (%.2f-%.2f, %d rounds)\n", $7, $8, $9, $10 }' <<<"$paired_lines"
}
