#!/usr/bin/env bash
# The engine's copy beside `cp -p` of the same files, best of several runs each, as
# ratios: one 1 GiB file; 10,000 small files (1 to 16 KiB) into an empty directory; the
# same over existing copies, where the engine makes each replacement durable (its own
# flush, then its rename) and cp does not. Targets: 1.05, 1.00 and 1.50 times cp -p.
# Then one 4-byte replacement while another process holds 1 GiB of unwritten data on the
# same file system, beside `cp` of the file followed by `sync -f` of it: target 1.00.
# Run by scripts/bench (BUILD_DIR, DATA_DIR); FILEOPS_RUNS, FILEOPS_LARGE_MIB and
# FILEOPS_DIRTY_MIB change it.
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
dirtier=""
trap 'if [[ -n $dirtier ]]; then kill "$dirtier" 2>/dev/null; fi; rm -rf "$dir"' EXIT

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

now_ns() { date +%s%N; }

# best_of PREPARE SOURCE DEST: the best wall time of the engine and of cp -p, alternating,
# each run after PREPARE (empty or fill) and a sync so that neither pays for the other's
# writes. Prints "engine-seconds cp-seconds".
best_of() {
    local prepare="$1" src="$2" dst="$3" best_q="" best_c="" start t i which
    for ((i = 0; i < runs; i++)); do
        for which in q c; do
            if [[ $prepare == empty ]]; then
                rm -rf "$dst"
                mkdir -p "$dst"
            elif [[ ! -d $dst ]]; then
                mkdir -p "$dst"
                cp -p -r "$src/." "$dst"
            fi
            sync
            start=$(now_ns)
            if [[ $which == q ]]; then
                "$tool" "$src" "$dst"
            else
                cp -p -r "$src/." "$dst"
            fi
            t=$(($(now_ns) - start))
            if [[ $which == q ]]; then
                [[ -z $best_q || $t -lt $best_q ]] && best_q=$t
            else
                [[ -z $best_c || $t -lt $best_c ]] && best_c=$t
            fi
        done
    done
    echo "$best_q $best_c"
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
report() {
    local what="$1" q="$2" c="$3" max="$4"
    awk -v what="$what" -v q="$q" -v c="$c" -v max="$max" 'BEGIN {
        q /= 1e9; c /= 1e9
        ok = q / c <= max
        printf "%s: %.3f s, cp -p: %.3f s, ratio %.3f (target <= %.2f) %s\n",
            what, q, c, q / c, max, ok ? "ok" : "MISSED"
        exit !ok
    }' || status=1
}

read -r q c < <(best_of empty "$dir/large" "$dir/out-large")
report "one $mib MiB file" "$q" "$c" 1.05
read -r q c < <(best_of empty "$dir/small" "$dir/out-small")
report "$files small files into an empty directory" "$q" "$c" 1.00
rm -rf "$dir/out-small"
read -r q c < <(best_of fill "$dir/small" "$dir/out-small")
report "$files small files over existing copies" "$q" "$c" 1.50
rm -rf "$dir/out-small"

# Another program's unwritten data: a process writes it and then holds the file open, so
# that it stays dirty in the page cache (nothing here asks for it to be written).
make_dirty() {
    if [[ -n $dirtier ]]; then
        kill "$dirtier" 2>/dev/null || true
        wait "$dirtier" 2>/dev/null || true
    fi
    rm -f "$dir/dirty.bin"
    (
        exec 3>"$dir/dirty.bin"
        head -c "$((dirty_mib * 1024 * 1024))" /dev/zero | tr '\0' 'd' >&3
        exec sleep 3600
    ) &
    dirtier=$!
    # Until all of it is written (into the cache).
    while [[ $(stat -c %s "$dir/dirty.bin" 2>/dev/null || echo 0) -lt $((dirty_mib * 1024 * 1024)) ]]; do
        sleep 0.05
    done
}

printf 'four' >"$dir/four/four.txt"
printf 'old!' >"$dir/out-four/four.txt"
sync
best_q="" best_c=""
for ((i = 0; i < runs; i++)); do
    make_dirty
    start=$(now_ns)
    "$tool" "$dir/four" "$dir/out-four"
    t=$(($(now_ns) - start))
    [[ -z $best_q || $t -lt $best_q ]] && best_q=$t
    make_dirty
    start=$(now_ns)
    cp "$dir/four/four.txt" "$dir/out-four/four.txt"
    sync -f "$dir/out-four/four.txt"
    t=$(($(now_ns) - start))
    [[ -z $best_c || $t -lt $best_c ]] && best_c=$t
done
kill "$dirtier" 2>/dev/null || true
dirtier=""
if [[ $(cat "$dir/out-four/four.txt") != four ]]; then
    echo "fileops: the 4-byte replacement did not land" >&2
    exit 1
fi
awk -v q="$best_q" -v c="$best_c" -v mib="$dirty_mib" 'BEGIN {
    q /= 1e9; c /= 1e9
    printf "one 4-byte replacement beside %d MiB of unwritten data: %.3f s, cp + sync -f: %.3f s, ratio %.3f (target <= 1.00) %s\n",
        mib, q, c, q / c, q / c <= 1.0 ? "ok" : "MISSED"
    exit !(q / c <= 1.0)
}' || status=1
exit "$status"
