#!/usr/bin/env bash
# A directory list of 50,000 subdirectories: the window opens it in the left list (time
# until its lines are shown), then F5 compares it with an empty directory and the lists are
# read again (time until shown), while a 5 ms timer measures the longest the window's
# thread was held. Beside it the peer, `find DIR -maxdepth 1 -type d`, on the same
# directory. Median of the rounds, warm cache; targets: opened in at most 0.2 s, no stall
# above 0.1 s. Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN). Exits 1 when a target
# is missed or a run fails.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
count=50000
rounds=5
max_open=0.2
max_stall=0.1

dir="$DATA_DIR/subdirs/$count"
if [[ ! -d "$dir" ]]; then
    mkdir -p "$dir" "$DATA_DIR/subdirs/empty-left" "$DATA_DIR/subdirs/empty-right"
    # Visible and hidden names, a few that are not UTF-8.
    (cd "$dir" && seq -f 'dir%05.0f' 0 $((count - 101)) | xargs mkdir &&
        seq -f '.hidden%02.0f' 0 89 | xargs mkdir &&
        for i in $(seq 0 9); do mkdir "bad$(printf '\xff')$i"; done)
fi
lines=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | wc -l)
find "$dir" -maxdepth 1 -type d >/dev/null # warm

opens=() again=() stalls=() peers=()
for ((r = 0; r < rounds; r++)); do
    # The peer and the window take turns in each round.
    read -r p_s _ p_status < <("$BENCH_RUN" 1 /dev/null -- find "$dir" -maxdepth 1 -type d)
    ((p_status == 0)) || {
        echo "find failed" >&2
        exit 1
    }
    line=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_DIRLIST_BENCH="$dir" "$quillfen" \
        "$DATA_DIR/subdirs/empty-left" "$DATA_DIR/subdirs/empty-right" 2>&1 >/dev/null |
        grep 'directory list of') || {
        echo "quillfen failed" >&2
        exit 1
    }
    peers+=("$p_s")
    opens+=("$(awk '{ for (i = 1; i < NF; i++) if ($i == "opened") print $(i + 2) }' <<<"$line")")
    again+=("$(awk '{ for (i = 1; i < NF; i++) if ($i == "again") print $(i + 2) }' <<<"$line")")
    stalls+=("$(awk '{ for (i = 1; i < NF; i++) if ($i == "stall") print $(i + 1) }' <<<"$line")")
done

# median and range of the arguments: "median min max"
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s\n", m, v[1], v[NR] }'; }
read -r o o_lo o_hi < <(stats "${opens[@]}")
read -r a a_lo a_hi < <(stats "${again[@]}")
read -r s s_lo s_hi < <(stats "${stalls[@]}")
read -r f f_lo f_hi < <(stats "${peers[@]}")
awk -v n="$lines" -v o="$o" -v olo="$o_lo" -v ohi="$o_hi" -v a="$a" -v alo="$a_lo" \
    -v ahi="$a_hi" -v s="$s" -v slo="$s_lo" -v shi="$s_hi" -v f="$f" -v flo="$f_lo" \
    -v fhi="$f_hi" -v mo="$max_open" -v ms="$max_stall" -v rounds="$rounds" 'BEGIN {
    printf "directory list of %d subdirectories, median of %d rounds (range):\n", n, rounds
    printf "  opened %.3f s (%.3f-%.3f), find -maxdepth 1 -type d %.3f s (%.3f-%.3f), ratio %.1f  %s\n",
        o, olo, ohi, f, flo, fhi, o / f, (o <= mo ? "ok" : "MISSED: open > " mo " s")
    printf "  F5 beside it, listed again %.3f s (%.3f-%.3f)\n", a, alo, ahi
    printf "  longest stall of the window %.3f s (%.3f-%.3f)  %s\n", s, slo, shi,
        (shi <= ms ? "ok" : "MISSED: stall > " ms " s")
    exit !(o <= mo && shi <= ms)
}'
