# Sourced by the benchmarks whose figure must not grow with the listing: $small, the pair of
# 1,000 files per side (made when the run has none), $big, the largest pair of the run, and
# $largest, its files per side. Needs BUILD_DIR, DATA_DIR and BENCH_SIZES.
small="$DATA_DIR/pairs/1000"
if [[ ! -d "$small/left" ]]; then
    mkdir -p "$small"
    "$BUILD_DIR/bench/make_bench_data" "$small" 1000 >/dev/null
fi
largest=1000
for n in ${BENCH_SIZES:-}; do
    ((n > largest)) && largest=$n
done
big="$DATA_DIR/pairs/$largest"

# flat_figure ROUNDS SWITCH MAX WHAT: the window's own figure (microseconds) under the bench
# switch SWITCH (VAR=VALUE) over $big beside $small in paired rounds, as one ratio line
# "WHAT: ... us over 1,000 files, ... us over N files, ratio ..."; fails when a run fails
# or the ratio passes MAX. Needs bench/paired.bash.
flat_figure() {
    local rounds=$1 switch=$2 max=$3 what=$4
    local window=(env QT_QPA_PLATFORM=offscreen "$switch" "$BUILD_DIR/src/app/quillfen")
    paired "$rounds" /dev/null --figure us -- "${window[@]}" "$big/left" "$big/right" \
        --vs "${window[@]}" "$small/left" "$small/right"
    if (($(run_field 1 7) != 0 || $(run_field 2 7) != 0)); then
        echo "quillfen failed (status $(run_field 1 7) over $largest, $(run_field 2 7) over 1,000)" >&2
        return 1
    fi
    awk -v s="$(run_field 2 1)" -v b="$(run_field 1 1)" -v n="$largest" -v m="$max" \
        -v r="$(ratio_field 1 2 1)" -v text="$(ratio_text 1 2)" -v what="$what" 'BEGIN {
        printf "%s: %.1f us over 1,000 files, %.1f us over %d files, ratio %s  %s\n",
            what, s, b, n, text, (r <= m ? "ok" : "MISSED: ratio > " m)
        exit r > m
    }'
}
