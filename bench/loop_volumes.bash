# Sourced by the benchmarks that measure the engine on the file systems users copy to:
# loop images of ext4, xfs and btrfs made in $DATA_DIR, as the volume tests make theirs.
#
#   loop_volume TYPE   mounts a fresh 2 GiB sparse image of TYPE at $LOOP_MNT, or prints
#                      why not on standard error and fails (not root, no loop device, no
#                      mkfs for it)
#   drop_loop_volumes  unmounts every volume made (the callers' EXIT trap calls it)
#   LOOP_TYPES         the file systems measured: BENCH_VOLUMES, else "ext4 xfs btrfs"
LOOP_TYPES="${BENCH_VOLUMES:-ext4 xfs btrfs}"
loop_mounts=()

loop_volume() {
    local type="$1" image="$DATA_DIR/volume-$1.img" mnt="$DATA_DIR/volume-$1"
    if ((EUID != 0)); then
        echo "a $type image needs root to mount" >&2
        return 1
    fi
    if ! command -v "mkfs.$type" >/dev/null; then
        echo "no mkfs.$type here" >&2
        return 1
    fi
    local force=-F
    [[ $type == ext4 ]] || force=-f
    mkdir -p "$mnt"
    truncate -s 2G "$image"
    if ! "mkfs.$type" -q "$force" "$image" >/dev/null 2>&1 ||
        ! mount -o loop "$image" "$mnt" 2>/dev/null; then
        echo "a $type image cannot be made or mounted here" >&2
        rm -f "$image"
        return 1
    fi
    loop_mounts+=("$mnt")
    LOOP_MNT="$mnt"
}

drop_loop_volumes() {
    local mnt
    for mnt in "${loop_mounts[@]}"; do
        umount "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null || true
        rm -f "$mnt.img"
    done
    loop_mounts=()
}

# small_files DIR N SEED: N files of real data (holes would be copied as holes), sizes
# spread evenly over 1 to 16 KiB.
small_files() {
    mkdir -p "$1"
    perl -e '
        my ($dir, $n, $seed) = @ARGV;
        srand($seed);
        for my $i (1 .. $n) {
            my $size = 1024 + int(rand(15 * 1024 + 1));
            open(my $f, ">", sprintf("%s/file%05d.dat", $dir, $i)) or die "$!";
            print $f pack("C*", map { int(rand(256)) } 1 .. $size);
            close($f) or die "$!";
        }' "$1" "$2" "$3"
}
