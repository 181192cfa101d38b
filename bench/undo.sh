#!/usr/bin/env bash
# What Undo costs and what the refresh and the tolerance cost, each beside its peer:
#  - 10,000 small files (1 to 16 KiB) copied over existing copies by the engine with each
#    replaced file kept in the trash (a hard link and an info file), beside `cp -p` of the
#    same files: target 2.00; and without the trash, as before: target 1.50;
#  - the window's automatic refresh of 2 x 100,000 files after one file changed, beside a
#    full comparison (F5) in the same window: at most that, give or take the refresh
#    timer's slack (up to 25 ms of its half second): target 1.15;
#  - the comparison with `--tolerance 2s` beside the exact one (`--csv /dev/null`):
#    target 1.05 (none measurable).
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN). UNDO_ROUNDS changes the rounds.
# The trash and the settings are the run's own. Exits 1 when a target is missed or a
# command fails.
set -euo pipefail

tool="$BUILD_DIR/bench/quillfen_copy_tool"
quillfen="$BUILD_DIR/src/app/quillfen"
run="$BENCH_RUN"
rounds="${UNDO_ROUNDS:-5}"
export TZ="${BENCH_TZ:-Europe/Berlin}"

dir="$DATA_DIR/undo"
rm -rf "$dir"
mkdir -p "$dir/small" "$dir/data-home" "$dir/config-home"
trap 'rm -rf "$dir"' EXIT
# On the data's own volume, so that the home trash is the trash of the replaced files.
export XDG_DATA_HOME="$dir/data-home" XDG_CONFIG_HOME="$dir/config-home"

perl -e '
    my ($dir, $n) = @ARGV;
    srand(11);
    for my $i (1 .. $n) {
        my $size = 1024 + int(rand(15 * 1024 + 1));
        open(my $f, ">", sprintf("%s/file%05d.dat", $dir, $i)) or die "$!";
        print $f pack("C*", map { int(rand(256)) } 1 .. $size);
        close($f) or die "$!";
    }' "$dir/small" 10000
cp -p -r "$dir/small/." "$dir/out"
sync

status=0
ratio() { # what q c max: prints the line and fails the run when the target is missed
    awk -v what="$1" -v q="$2" -v c="$3" -v max="$4" -v peer="$5" 'BEGIN {
        ok = q / c <= max
        printf "%s: %.3f s, %s: %.3f s, ratio %.3f (target <= %.2f) %s\n",
            what, q, peer, c, q / c, max, ok ? "ok" : "MISSED"
        exit !ok
    }' || status=1
}
min() { sort -g | head -1; }

# One timed run over the existing copies, the trash emptied and everything written first.
replace_once() { # kind: keep | plain | cp
    rm -rf "$XDG_DATA_HOME/Trash"
    sync
    local s kib st
    case $1 in
    keep) read -r s kib st < <("$run" 1 /dev/null -- "$tool" --keep-replaced "$dir/small" "$dir/out") ;;
    plain) read -r s kib st < <("$run" 1 /dev/null -- "$tool" "$dir/small" "$dir/out") ;;
    cp) read -r s kib st < <("$run" 1 /dev/null -- cp -p -r "$dir/small/." "$dir/out") ;;
    esac
    if ((st != 0)); then
        echo "undo: the $1 copy failed (status $st)" >&2
        exit 1
    fi
    echo "$1 $s"
}
kinds=(keep plain cp)
times=$(for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < 3; i++)); do replace_once "${kinds[(i + r) % 3]}"; done
done)
kept=$(replace_once keep >/dev/null; find "$XDG_DATA_HOME/Trash/files" -type f | wc -l)
if ((kept != 10000)); then
    echo "undo: $kept replaced files in the trash, not 10000" >&2
    exit 1
fi
best() { awk -v k="$1" '$1 == k { print $2 }' <<<"$times" | min; }
ratio "10000 small files over existing copies, replaced ones kept in the trash" \
    "$(best keep)" "$(best cp)" 2.00 "cp -p"
ratio "10000 small files over existing copies, without the trash" \
    "$(best plain)" "$(best cp)" 1.50 "cp -p"

# The refresh after one change beside F5, in one window on 2 x 100,000 files.
left="$DATA_DIR/pairs/100000/left" right="$DATA_DIR/pairs/100000/right"
if [[ -d $left ]]; then
    changed=$(find "$left" -maxdepth 1 -type f -print -quit)
    cp -p "$changed" "$dir/changed.keep"
    line=$(env QT_QPA_PLATFORM=offscreen QUILLFEN_REFRESH_BENCH="$changed" \
        "$quillfen" "$left" "$right" 2>&1 >/dev/null | grep '^quillfen: .*the refresh' || true)
    cp -p "$dir/changed.keep" "$changed"
    if [[ -z $line ]]; then
        echo "undo: the window printed no refresh figure" >&2
        status=1
    else
        echo "${line#quillfen: }"
        itself=$(sed -n 's/.*one changed file \([0-9.]*\) s.*/\1/p' <<<"$line")
        f5=$(sed -n 's/.*(F5) \([0-9.]*\) s.*/\1/p' <<<"$line")
        ratio "the refresh after one change (its own time, after the quiet half second)" \
            "$itself" "$f5" 1.15 \
            "a full comparison (F5)"
    fi

    # The tolerance's cost in the comparison, rounds alternating.
    exact=() tolerant=()
    "$run" 1 /dev/null -- "$quillfen" --csv /dev/null "$left" "$right" >/dev/null
    for ((r = 0; r < rounds; r++)); do
        read -r s _ _ < <("$run" 1 /dev/null -- "$quillfen" --csv /dev/null "$left" "$right")
        exact+=("$s")
        read -r s _ _ < <("$run" 1 /dev/null -- "$quillfen" --csv /dev/null --tolerance 2s \
            "$left" "$right")
        tolerant+=("$s")
    done
    ratio "the comparison of 2 x 100000 files with --tolerance 2s" \
        "$(printf '%s\n' "${tolerant[@]}" | min)" "$(printf '%s\n' "${exact[@]}" | min)" 1.05 \
        "exact"
fi
exit "$status"
