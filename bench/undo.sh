#!/usr/bin/env bash
# What keeping replaced files costs, and what the refresh and the tolerance cost, each
# beside its peer in paired rounds (medians; the ratio the median of the per-round ratios,
# with their range):
#  - 10,000 small files (1 to 16 KiB) copied over existing copies by the engine with each
#    replaced file kept in the trash (its info flushed, then the file renamed in), beside
#    the same without the trash: target 1.30; and without, beside `cp -p`: target 1.20;
#    on the data's volume (the home trash), then on loop images of ext4, xfs and btrfs
#    (bench/loop_volumes.bash; as root), whose trash is the volume's own .Trash-$UID;
#  - the window's automatic refresh of 2 x 100,000 files after one file changed (from the
#    write until its rows are shown, less its quiet half second), beside a full comparison
#    (F5) in the same window and round: at most that, target 1.00;
#  - the comparison with `--tolerance 2s` beside the exact one (`--csv /dev/null`):
#    none measurable (a median ratio within 1.05, or rounds that go either way).
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); UNDO_ROUNDS changes the rounds.
# The trash and the settings are the run's own. Exits 1 when a target is missed or a
# command fails.
set -euo pipefail

tool="$BUILD_DIR/bench/quillfen_copy_tool"
quillfen="$BUILD_DIR/src/app/quillfen"
rounds="${UNDO_ROUNDS:-5}"
export TZ="${BENCH_TZ:-Europe/Berlin}"

dir="$DATA_DIR/undo"
rm -rf "$dir"
mkdir -p "$dir/small" "$dir/data-home" "$dir/config-home"
trap 'rm -rf "$dir"' EXIT
# On the data's own volume, so that the home trash is the trash of the replaced files.
export XDG_DATA_HOME="$dir/data-home" XDG_CONFIG_HOME="$dir/config-home"

source "$(dirname "$0")/loop_volumes.bash"
small_files "$dir/small" 10000 11
cp -p -r "$dir/small/." "$dir/out"
sync

source "$(dirname "$0")/paired.bash"

status=0
# report I J WHAT PEER MAX: command I beside command J of the last paired run.
report() {
    local i="$1" j="$2" what="$3" peer="$4" max="$5"
    if (($(run_field "$i" 7) != 0 || $(run_field "$j" 7) != 0)); then
        echo "undo: $what: a command failed" >&2
        status=1
        return
    fi
    awk -v what="$what" -v peer="$peer" -v q="$(run_field "$i" 1)" -v c="$(run_field "$j" 1)" \
        -v r="$(ratio_field "$i" "$j" 1)" -v text="$(ratio_text "$i" "$j")" -v max="$max" 'BEGIN {
        ok = r <= max
        printf "%s: %.3f s, %s: %.3f s, ratio %s (target <= %.2f) %s\n",
            what, q, peer, c, text, max, ok ? "ok" : "MISSED"
        exit !ok
    }' || status=1
}

# Over the existing copies each time, the trash emptied and everything written first, so
# that no run pays for another's writes or for emptying the trash.
paired "$rounds" /dev/null --before "rm -rf '$XDG_DATA_HOME/Trash' && sync" -- \
    "$tool" --keep-replaced "$dir/small" "$dir/out" \
    --vs "$tool" "$dir/small" "$dir/out" \
    --vs cp -p -r "$dir/small/." "$dir/out"
report 1 2 "10000 small files over existing copies, the replaced ones kept in the trash" \
    "the same without" 1.30
report 2 3 "10000 small files over existing copies, without the trash" "cp -p" 1.20
# kept_all TRASH SOURCE DEST: one more run, and every replaced file is in the trash.
kept_all() {
    rm -rf "$1"
    "$tool" --keep-replaced "$2" "$3"
    local kept
    kept=$(find "$1/files" -type f | wc -l)
    if ((kept != 10000)); then
        echo "undo: $kept replaced files in the trash $1, not 10000" >&2
        status=1
    fi
    rm -rf "$1"
}
kept_all "$XDG_DATA_HOME/Trash" "$dir/small" "$dir/out"

trap 'drop_loop_volumes; rm -rf "$dir"' EXIT
for type in $LOOP_TYPES; do
    if ! loop_volume "$type"; then
        echo "undo: no $type image: skipped"
        continue
    fi
    mnt="$LOOP_MNT" trash="$LOOP_MNT/.Trash-$EUID"
    cp -r "$dir/small" "$mnt/small"
    cp -p -r "$mnt/small/." "$mnt/out"
    sync
    paired "$rounds" /dev/null --before "rm -rf '$trash' && sync" -- \
        "$tool" --keep-replaced "$mnt/small" "$mnt/out" \
        --vs "$tool" "$mnt/small" "$mnt/out" \
        --vs cp -p -r "$mnt/small/." "$mnt/out"
    report 1 2 "10000 small files over existing copies on $type, kept in the trash" \
        "the same without" 1.30
    report 2 3 "10000 small files over existing copies on $type, without the trash" "cp -p" 1.20
    kept_all "$trash" "$mnt/small" "$mnt/out"
    drop_loop_volumes
done

left="$DATA_DIR/pairs/100000/left" right="$DATA_DIR/pairs/100000/right"
if [[ ! -d $left ]]; then
    exit "$status"
fi

# The refresh after one change beside F5, in paired rounds in one window (the window
# prints each round's two times).
changed=$(find "$left" -maxdepth 1 -type f -print -quit)
cp -p "$changed" "$dir/changed.keep"
lines=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_REFRESH_BENCH="$changed" \
    QUILLFEN_REFRESH_ROUNDS="$rounds" "$quillfen" "$left" "$right" 2>&1 >/dev/null |
    grep '^quillfen: .*round [0-9]*: the refresh' || true)
cp -p "$dir/changed.keep" "$changed"
if [[ -z $lines ]]; then
    echo "undo: the window printed no refresh figure" >&2
    status=1
else
    sed -n 's/.*one changed file \([0-9.]*\) s.*(F5) \([0-9.]*\) s.*/\1 \2/p' <<<"$lines" |
        awk -v rounds="$rounds" '
        function median(v, n,    i, j, t) {
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && v[j - 1] > v[j]; --j) {
                    t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
                }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        { ++n; q[n] = $1; c[n] = $2; r[n] = $1 / $2 }
        END {
            if (n != rounds) {
                printf "undo: the window printed %d refresh rounds, not %d\n", n, rounds > "/dev/stderr"
                exit 1
            }
            lo = hi = r[1]
            for (i = 2; i <= n; ++i) {
                lo = r[i] < lo ? r[i] : lo
                hi = r[i] > hi ? r[i] : hi
            }
            mq = median(q, n); mc = median(c, n); mr = median(r, n)
            ok = mr <= 1.00
            printf "the refresh of 2 x 100000 files after one change: %.3f s, a full comparison (F5): %.3f s, ratio %.3f (%.2f-%.2f, %d rounds) (target <= 1.00) %s\n",
                mq, mc, mr, lo, hi, n, ok ? "ok" : "MISSED"
            exit !ok
        }' || status=1
fi

# The tolerance's cost in the comparison.
paired "$rounds" /dev/null --warm -- \
    "$quillfen" --csv /dev/null --tolerance 2s "$left" "$right" \
    --vs "$quillfen" --csv /dev/null "$left" "$right"
# --csv exits 1 when some row differs: that is the comparison's answer, not a failure.
if (($(run_field 1 7) > 1 || $(run_field 2 7) > 1)); then
    echo "undo: the comparison failed" >&2
    status=1
else
    # No measurable cost: a median within 5 %, or rounds that go either way.
    awk -v q="$(run_field 1 1)" -v c="$(run_field 2 1)" -v r="$(ratio_field 1 2 1)" \
        -v lo="$(ratio_field 1 2 2)" -v text="$(ratio_text 1 2)" 'BEGIN {
        ok = r <= 1.05 || lo <= 1.0
        printf "the comparison of 2 x 100000 files with --tolerance 2s: %.3f s, exact: %.3f s, ratio %s (target: none measurable, <= 1.05 or a range holding 1) %s\n",
            q, c, text, ok ? "ok" : "MISSED"
        exit !ok
    }' || status=1
fi
exit "$status"
