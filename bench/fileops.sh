#!/usr/bin/env bash
# The engine's copy beside `cp -p` of the same files, in paired rounds (medians; the ratio
# the median of the per-round ratios, with their range): one 1 GiB file; 10,000 small
# files (1 to 16 KiB) into an empty directory; the same over existing copies, where the
# engine makes each replacement durable (its own flush, then its rename) and cp does not,
# beside cp -p and beside `rsync -a -I --fsync`, which is durable too, and beside the floor
# of any durable replacement (a flush and a rename a file, nothing checked). Targets: 1.05,
# 1.00, and 1.20 times cp -p with 1.00 times rsync. The last pair runs again on loop images of
# ext4, xfs and btrfs (bench/loop_volumes.bash; as root), source and copies on the image.
# Then one 4-byte replacement while another process holds 1 GiB of unwritten data on the
# same file system, beside `cp` of the file followed by `sync -f` of it: target 1.00.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); FILEOPS_RUNS (the rounds),
# FILEOPS_LARGE_MIB, FILEOPS_DIRTY_MIB and BENCH_VOLUMES (the loop images' types) change it.
# Exits 1 when a target is missed or a command fails.
set -euo pipefail

tool="$BUILD_DIR/bench/quillfen_copy_tool"
floor="$BUILD_DIR/bench/durable_floor"
runs="${FILEOPS_RUNS:-5}"
mib="${FILEOPS_LARGE_MIB:-1024}"
dirty_mib="${FILEOPS_DIRTY_MIB:-1024}"
files=10000

dir="$DATA_DIR/fileops"
rm -rf "$dir"
mkdir -p "$dir/small" "$dir/large" "$dir/four" "$dir/out-four"
trap 'rm -rf "$dir"' EXIT

source "$(dirname "$0")/loop_volumes.bash"
small_files "$dir/small" "$files" 7
head -c "$((mib * 1024 * 1024))" /dev/urandom >"$dir/large/large.bin"
sync

source "$(dirname "$0")/paired.bash"

# pair PREPARE SOURCE DEST: the engine and cp -p in paired rounds, each run after PREPARE
# (empty: no destination; fill: the destination holds copies already) and a sync, so that
# neither pays for the other's writes.
# With fill, rsync -a -I --fsync is the third command and the floor (bench/durable_floor.cpp:
# write, fdatasync and rename over each file on 16 threads, nothing checked) the fourth.
pair() {
    local prepare="$1" src="$2" dst="$3" before
    if [[ $prepare == empty ]]; then
        before="rm -rf '$dst' && mkdir -p '$dst' && sync"
        paired "$runs" /dev/null --before "$before" -- "$tool" "$src" "$dst" \
            --vs cp -p -r "$src/." "$dst"
    else
        before="if [ ! -d '$dst' ]; then mkdir -p '$dst' && cp -p -r '$src/.' '$dst'; fi && sync"
        paired "$runs" /dev/null --before "$before" -- "$tool" "$src" "$dst" \
            --vs cp -p -r "$src/." "$dst" --vs rsync -a -I --fsync "$src/" "$dst/" \
            --vs "$floor" "$src" "$dst" 16
    fi
}

# Same bytes, modes and times as the source after a copy by the engine.
check_copy() {
    local src="$1" dst="$2"
    mkdir -p "$dst"
    "$tool" "$src" "$dst"
    if ! diff -rq "$src" "$dst" >/dev/null; then
        echo "fileops: the copy of $src differs" >&2
        exit 1
    fi
    if [[ $(cd "$src" && stat -c '%n %a %Y' -- * | sort | md5sum) != \
        $(cd "$dst" && stat -c '%n %a %Y' -- * | sort | md5sum) ]]; then
        echo "fileops: the copy of $src lost modes or times" >&2
        exit 1
    fi
}

check_copy "$dir/small" "$dir/check"
rm -rf "$dir/check"

status=0
# report WHAT PEER MAX [J]: the engine beside command J (2 unless given) of the last pair.
report() {
    local what="$1" peer="$2" max="$3" j="${4:-2}"
    if (($(run_field 1 7) != 0 || $(run_field "$j" 7) != 0)); then
        echo "fileops: $what: a command failed (engine $(run_field 1 7), peer $(run_field "$j" 7))" >&2
        status=1
        return
    fi
    awk -v what="$what" -v peer="$peer" -v q="$(run_field 1 1)" -v c="$(run_field "$j" 1)" \
        -v r="$(ratio_field 1 "$j" 1)" -v text="$(ratio_text 1 "$j")" -v max="$max" 'BEGIN {
        ok = r <= max
        printf "%s: %.3f s, %s: %.3f s, ratio %s (target <= %.2f) %s\n",
            what, q, peer, c, text, max, ok ? "ok" : "MISSED"
        exit !ok
    }' || status=1
}

# floor WHAT: the engine beside the floor of the last pair, and the floor beside cp -p: no
# design that flushes each file before its rename goes below the floor, so a target under
# the floor's own ratio to cp -p cannot be met on that volume.
floor() {
    awk -v what="$1" -v q="$(run_field 1 1)" -v f="$(run_field 4 1)" -v e="$(ratio_text 1 4)" \
        -v c="$(ratio_field 2 4 1)" -v lo="$(ratio_field 2 4 3)" -v hi="$(ratio_field 2 4 2)" 'BEGIN {
        printf "%s: engine %.3f s, floor %.3f s, engine / floor %s, floor / cp -p %.3f (%.2f-%.2f)\n",
            what, q, f, e, 1 / c, 1 / lo, 1 / hi
    }'
}

pair empty "$dir/large" "$dir/out-large"
report "one $mib MiB file" "cp -p" 1.05
rm -rf "$dir/out-large"
pair empty "$dir/small" "$dir/out-small"
report "$files small files into an empty directory" "cp -p" 1.00
rm -rf "$dir/out-small"
pair fill "$dir/small" "$dir/out-small"
report "$files small files over existing copies" "cp -p" 1.20
report "$files small files over existing copies" "rsync -a -I --fsync" 1.00 3
floor "$files small files over existing copies, beside one flush and rename a file"
rm -rf "$dir/out-small"

# The same on the file systems users copy to, source and copies on one volume (a reflink
# where it has them).
trap 'drop_loop_volumes; rm -rf "$dir"' EXIT
for type in $LOOP_TYPES; do
    if ! loop_volume "$type"; then
        echo "fileops: no $type image: skipped"
        continue
    fi
    mnt="$LOOP_MNT"
    cp -r "$dir/small" "$mnt/small"
    pair fill "$mnt/small" "$mnt/out"
    report "$files small files over existing copies on $type" "cp -p" 1.20
    report "$files small files over existing copies on $type" "rsync -a -I --fsync" 1.00 3
    floor "$files small files over existing copies on $type, beside one flush and rename a file"
    drop_loop_volumes
done

# Another program's unwritten data: before each run a process writes it and then holds the
# file open, so that it stays dirty in the page cache (nothing here asks for it to be
# written). The one that held it before is ended first.
cat >"$dir/make_dirty.sh" <<DIRTY
if [ -s '$dir/dirtier.pid' ]; then kill "\$(cat '$dir/dirtier.pid')" 2>/dev/null; fi
rm -f '$dir/dirty.bin'
(
    exec 3>'$dir/dirty.bin'
    head -c $((dirty_mib * 1024 * 1024)) /dev/zero | tr '\\0' d >&3
    exec sleep 3600
) </dev/null >/dev/null 2>&1 &
echo \$! >'$dir/dirtier.pid'
while [ "\$(stat -c %s '$dir/dirty.bin' 2>/dev/null || echo 0)" -lt $((dirty_mib * 1024 * 1024)) ]; do
    sleep 0.05
done
DIRTY
end_dirtier() {
    if [[ -s "$dir/dirtier.pid" ]]; then
        kill "$(cat "$dir/dirtier.pid")" 2>/dev/null || true
        rm -f "$dir/dirtier.pid"
    fi
}
trap 'end_dirtier; drop_loop_volumes; rm -rf "$dir"' EXIT

printf 'four' >"$dir/four/four.txt"
printf 'old!' >"$dir/out-four/four.txt"
sync
paired "$runs" /dev/null --before "sh '$dir/make_dirty.sh'" -- "$tool" "$dir/four" "$dir/out-four" \
    --vs sh -c 'cp "$1" "$2" && sync -f "$2"' sh "$dir/four/four.txt" "$dir/out-four/four.txt"
end_dirtier
if [[ $(cat "$dir/out-four/four.txt") != four ]]; then
    echo "fileops: the 4-byte replacement did not land" >&2
    exit 1
fi
report "one 4-byte replacement beside $dirty_mib MiB of unwritten data" "cp + sync -f" 1.00
exit "$status"
