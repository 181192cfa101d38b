#!/usr/bin/env bash
# Reads back the Debian package that scripts/package made: its control fields, the
# dependencies found from the program, every file under /usr, a release program, what
# lintian says and the changelog's version; then
# installs it into a private root with dpkg and removes it, which must leave nothing.
#   debian_package_test.sh PACKAGE_DIR VERSION INSTALLED_FILES
# Exits 77 (skipped) when there is no package to read.
set -euo pipefail
dir=$1 version=$2 expected=$3
deb=$dir/quillfen_${version}_$(dpkg --print-architecture).deb
if [[ ! -f $deb ]]; then
    echo "no package at $deb: bash scripts/package makes it"
    exit 77
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillfen-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quillfen ]] || fail "package name $(field Package)"
[[ $(field Version) == "$version" ]] || fail "version $(field Version)"
[[ -n $(field Maintainer) ]] || fail "no maintainer"
description=$(field Description)
[[ $description == "compare the files of two directories side by side"* ]] ||
    fail "description: $description"
[[ $(wc -l <<<"$description") -ge 2 ]] || fail "the description has no long part"

# The dependencies come from the program's libraries, and it is not the sanitizer build.
depends=$(field Depends)
depends_names=$(sed 's/, /\n/g' <<<"$depends" | awk '{print $1}')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libglib2.0-0 libisal2; do
    grep -qxF "$lib" <<<"$depends_names" || fail "Depends lacks $lib: $depends"
done
! grep -qE 'libasan|libubsan' <<<"$depends" || fail "a sanitizer build was packaged: $depends"

# Every installed file, under /usr, and nothing else.
diff -u <(sed 's|^|./usr/|' "$expected" | sort) \
    <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) ||
    fail "the package's files differ from $expected"
dpkg-deb --extract "$deb" "$work/extracted"
[[ $(file -b "$work/extracted/usr/bin/quillfen") == *", stripped"* ]] ||
    fail "the program is not stripped: $(file -b "$work/extracted/usr/bin/quillfen")"
# The benchmark switches are compiled only into a bench build.
! grep -qaE 'QUILLFEN_(QUIT_AFTER_COMPARE|REPAINT_BENCH|COMPARE_AGAIN|MARK_BENCH|DIRLIST_BENCH)' \
    "$work/extracted/usr/bin/quillfen" || fail "the program reads a benchmark switch"

# Hardened as Debian's packages are: every line of hardening-check says yes, but for two it
# cannot decide for this toolchain. Control flow integrity: Debian 12's C start-up files
# (Scrt1.o, crti.o, crtn.o) carry no IBT/SHSTK note, so the linker marks no program of it;
# that the program's own code was built with -fcf-protection shows by its endbr64
# instructions. Stack clash protection says "unknown" where no function has a frame large
# enough to need a probe.
command -v hardening-check >/dev/null ||
    fail "hardening-check is not installed (bash scripts/setup installs devscripts)"
program=$work/extracted/usr/bin/quillfen
hardening-check "$program" >"$work/hardening" || true
cat "$work/hardening"
while IFS= read -r line; do
    case $line in
    "$program:") ;;
    " Control flow integrity: "*)
        endbr=$(objdump -d "$program" | grep -c endbr64 || true)
        ((endbr > 1000)) || fail "not built with -fcf-protection: $endbr endbr64 instructions"
        ;;
    " Stack clash protection: unknown, no -fstack-clash-protection instructions found") ;;
    *": yes"*) ;;
    *) fail "hardening-check: $line" ;;
    esac
done <"$work/hardening"

# Debian's own checker finds nothing: no error, no warning. Informational tags are shown.
command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/setup installs it)"
# (As root it says on standard error that root is not recommended: CI runs as root.)
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.out" 2>"$work/lintian.err" ||
    fail "lintian: $(cat "$work/lintian.out" "$work/lintian.err")"
! grep -qE '^[EW]: ' "$work/lintian.out" || fail "lintian: $(cat "$work/lintian.out")"
echo "lintian: ${deb##*/}"
cat "$work/lintian.out"
# The changelog is the package's own: its latest entry is this version.
zcat "$work/extracted/usr/share/doc/quillfen/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[[ $changelog_version == "$version" ]] ||
    fail "the changelog's latest entry is $changelog_version, the package $version"

# dpkg -i, then dpkg -r, in a root and a package database of the test's own.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg=(dpkg --root="$root" --force-not-root --force-depends --log=/dev/null)
"${dpkg[@]}" --install "$deb" >"$work/dpkg.out" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.out")"
[[ -x $root/usr/bin/quillfen ]] || fail "dpkg -i installed no /usr/bin/quillfen"
[[ -f $root/usr/share/applications/org.velmora.Quillfen.desktop ]] ||
    fail "dpkg -i installed no desktop entry"
"${dpkg[@]}" --remove quillfen >"$work/dpkg.out" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.out")"
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
[[ -z $left ]] || fail "dpkg -r left behind: $left"
echo "debian_package: all checks passed"
