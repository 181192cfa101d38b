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
