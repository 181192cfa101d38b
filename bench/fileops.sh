#!/usr/bin/env bash
# The engine's copy beside `cp -p` of the same files, in paired rounds (medians; the ratio
# the median of the per-round ratios, with their range): one 1 GiB file; 10,000 small
# files (1 to 16 KiB) into an empty directory; the same over existing copies, where the
# engine makes each replacement durable (its own flush, then its rename) and cp does not. Targets: 1.05, 1.00 and 1.50 times cp -p.
# Then one 4-byte replacement while another process holds 1 GiB of unwritten data on the
# same file system, beside `cp` of the file followed by `sync -f` of it: target 1.00.
# Run by scripts/bench (BUILD_DIR, DATA_DIR, BENCH_RUN); FILEOPS_RUNS (the rounds),
# FILEOPS_LARGE_MIB and FILEOPS_DIRTY_MIB change it.
# Exits 1 when a target is missed or a command fails.
set -euo pipefail

tool="$BUILD_DIR/bench/quillfen_copy_tool"
runs="${FILEOPS_RUNS:-5}"
mib="${FILEOPS_LARGE_MIB:-1024}"
dirty_mib="${FILEOPS_DIRTY_MIB:-1024}"
files=10000

dir="$DATA_DIR/fileops"
rm -rf "$dir"
mkdir -p "$dir/small" "$dir/large" "$dir/four" "$dir/out-four"
trap 'rm -rf "$dir"' EXIT

# Real data (holes would be copied as holes), sizes spread evenly over 1 to 16 KiB.
perl -e '
    my ($dir, $n) = @ARGV;
    srand(7);
    for my $i (1 .. $n) {
        my $size = 1024 + int(rand(15 * 1024 + 1));
        open(my $f, ">", sprintf("%s/file%05d.dat", $dir, $i)) or die "$!";
        print $f pack("C*", map { int(rand(256)) } 1 .. $size);
        close($f) or die "$!";
    }' "$dir/small" "$files"
head -c "$((mib * 1024 * 1024))" /dev/urandom >"$dir/large/large.bin"
sync

source "$(dirname "$0")/paired.bash"

# pair PREPARE SOURCE DEST: the engine and cp -p in paired rounds, each run after PREPARE
# (empty: no destination; fill: the destination holds copies already) and a sync, so that
# neither pays for the other's writes.
pair() {
    local prepare="$1" src="$2" dst="$3" before
    if [[ $prepare == empty ]]; then
        before="rm -rf '$dst' && mkdir -p '$dst' && sync"
    else
        before="if [ ! -d '$dst' ]; then mkdir -p '$dst' && cp -p -r '$src/.' '$dst'; fi && sync"
    fi
    paired "$runs" /dev/null --before "$before" -- "$tool" "$src" "$dst" \
        --vs cp -p -r "$src/." "$dst"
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
# report WHAT PEER MAX: the line of the last pair.
report() {
    local what="$1" peer="$2" max="$3"
    if (($(run_field 1 7) != 0 || $(run_field 2 7) != 0)); then
        echo "fileops: $what: a command failed (engine $(run_field 1 7), peer $(run_field 2 7))" >&2
        status=1
        return
    fi
    awk -v what="$what" -v peer="$peer" -v q="$(run_field 1 1)" -v c="$(run_field 2 1)" \
        -v r="$(ratio_field 1 2 1)" -v text="$(ratio_text 1 2)" -v max="$max" 'BEGIN {
        ok = r <= max
        printf "%s: %.3f s, %s: %.3f s, ratio %s (target <= %.2f) %s\n",
            what, q, peer, c, text, max, ok ? "ok" : "MISSED"
        exit !ok
    }' || status=1
}

pair empty "$dir/large" "$dir/out-large"
report "one $mib MiB file" "cp -p" 1.05
rm -rf "$dir/out-large"
pair empty "$dir/small" "$dir/out-small"
report "$files small files into an empty directory" "cp -p" 1.00
rm -rf "$dir/out-small"
pair fill "$dir/small" "$dir/out-small"
report "$files small files over existing copies" "cp -p" 1.50
rm -rf "$dir/out-small"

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
trap 'end_dirtier; rm -rf "$dir"' EXIT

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
