#!/usr/bin/env bash
# Refresh Automatically after one changed file beside F5, in one window over the largest
# pair of the run (2 x 1,000,000 files with scripts/bench --large): the refresh reads only
# the names the watch saw change, F5 reads both directories whole. The window prints each
# round's two times (the refresh from the write that changed the file until its rows are
# shown, less the quiet moment it waits for; then F5 in the same window); the figure is the
# median of the per-round ratios, target <= 0.05 from 1,000,000 files per side (below it the
# change's way to the window and the quiet moment's timer are a large part of the refresh).
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES). Exits 1 when the ratio misses its
# target or the window prints no figure.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
export TZ="${BENCH_TZ:-Europe/Berlin}"
max_ratio=0.05
largest=0
for n in ${BENCH_SIZES:-}; do
    [[ -d "$DATA_DIR/pairs/$n/left" ]] && ((n > largest)) && largest=$n
done
if ((largest == 0)); then
    echo "refresh: no pair of directories to refresh" >&2
    exit 1
fi
rounds=5
((largest >= 1000000)) && rounds=3
left="$DATA_DIR/pairs/$largest/left" right="$DATA_DIR/pairs/$largest/right"

keep="$(mktemp "${TMPDIR:-/tmp}/quillfen-refresh.XXXXXX")"
trap 'rm -f "$keep"' EXIT
changed=$(find "$left" -maxdepth 1 -type f -print -quit)
cp -p "$changed" "$keep"
lines=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_REFRESH_BENCH="$changed" \
    QUILLFEN_REFRESH_ROUNDS="$rounds" "$quillfen" "$left" "$right" 2>&1 >/dev/null |
    grep '^quillfen: .*round [0-9]*: the refresh' || true)
cp -p "$keep" "$changed"
if [[ -z $lines ]]; then
    echo "refresh: the window printed no refresh figure" >&2
    exit 1
fi
sed -n 's/.*one changed file \([0-9.]*\) s.*(F5) \([0-9.]*\) s.*/\1 \2/p' <<<"$lines" |
    awk -v rounds="$rounds" -v n="$largest" -v max="$max_ratio" '
    function median(v, k,    i, j, t) {
        for (i = 2; i <= k; ++i)
            for (j = i; j > 1 && v[j - 1] > v[j]; --j) {
                t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
            }
        return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    { ++k; q[k] = $1; c[k] = $2; r[k] = $1 / $2 }
    END {
        if (k != rounds) {
            printf "refresh: the window printed %d rounds, not %d\n", k, rounds > "/dev/stderr"
            exit 1
        }
        lo = hi = r[1]
        for (i = 2; i <= k; ++i) {
            lo = r[i] < lo ? r[i] : lo
            hi = r[i] > hi ? r[i] : hi
        }
        mr = median(r, k)
        ok = mr <= max || n < 1000000
        verdict = n < 1000000 ? "(target from 1000000)" : (mr <= max ? "ok" : "MISSED")
        printf "the refresh of 2 x %d files after one changed file: %.4f s, a full comparison (F5): %.3f s, ratio %.4f (%.4f-%.4f, %d rounds) (target <= %.2f) %s\n",
            n, median(q, k), median(c, k), mr, lo, hi, k, max, verdict
        exit !ok
    }'
