#!/usr/bin/env bash
# Installs the build into a staging DESTDIR and checks what a desktop finds there: every
# file in its place, the desktop entry and the metadata valid, the manual page rendering
# and documenting every option of --help, and the staged program comparing with --csv,
# taking Qt's options, showing the icon and the window class the entry names, and opening
# its own help file on F1.
#   installed_program_test.sh BUILD_DIR INSTALLED_FILES
set -euo pipefail
readonly id=org.velmora.Quillfen

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs inside the test's own X display: $prog, $work and $stage come from the caller.
in_display() {
    "$prog" -platform xcb -style fusion -reverse "$work/left" "$work/right" 2>"$work/window.err" &
    window_pid=$!
    trap 'kill "$window_pid" 2>/dev/null || true; wait "$window_pid" 2>/dev/null || true' EXIT
    local wid="" i
    for ((i = 0; i < 150; i++)); do
        wid=$(xdotool search --onlyvisible --name '^Quillfen$' 2>/dev/null | head -n1) || true
        [[ -z $wid ]] || break
        sleep 0.2
    done
    [[ -n $wid ]] || fail "the window did not appear: $(cat "$work/window.err")"

    local class
    class=$(xprop -id "$wid" WM_CLASS)
    local wanted
    wanted=$(sed -n 's/^StartupWMClass=//p' "$stage/usr/share/applications/$id.desktop")
    [[ $class == *"\"$wanted\""* ]] || fail "window class $class, the entry names $wanted"
    xprop -id "$wid" _NET_WM_ICON >"$work/icon.txt"
    grep -q 'Icon (48 x 48)' "$work/icon.txt" || fail "the window has no icon"

    xdotool windowfocus --sync "$wid"
    sleep 0.5
    xdotool key F1
    for ((i = 0; i < 100; i++)); do
        [[ ! -s $work/opened ]] || break
        sleep 0.2
    done
    [[ -s $work/opened ]] || fail "F1 opened no browser: $(cat "$work/window.err")"
    local opened
    opened=$(cat "$work/opened")
    # GIO hands a local file's path or its URI to the browser.
    [[ ${opened#file://} == "$stage/usr/share/quillfen/help/quillfen.html" ]] ||
        fail "F1 opened $opened"
}

if [[ ${1-} == --in-display ]]; then
    prog=$2 work=$3 stage=$4
    in_display
    exit 0
fi

build=$1 expected=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quillfen-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
prog=$stage/usr/bin/quillfen

# The layout: exactly the listed files under the prefix.
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
diff -u <(sed 's|^|usr/|' "$expected" | sort) \
    <(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the staged files differ from $expected"
[[ -x $prog ]] || fail "$prog is not executable"
for size in 16 22 24 32 48 64 128 256; do
    png=$stage/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] || fail "$png: $(file -b "$png")"
done

# The desktop entry and the metadata, as the desktop's own tools read them.
entry=$stage/usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
grep -qx 'Exec=quillfen %F' "$entry" || fail "the entry does not start quillfen %F"
grep -qx "Icon=$id" "$entry" || fail "the entry names another icon"
! grep -q '^MimeType=' "$entry" || fail "the entry claims MIME types"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml" >"$work/as.out" ||
    fail "appstreamcli: $(cat "$work/as.out")"

# The manual page renders without a warning and documents exactly --help's options.
man_page=$stage/usr/share/man/man1/quillfen.1.gz
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$man_page" >"$work/man.txt" 2>"$work/man.err"
[[ ! -s $work/man.err ]] || fail "man: $(cat "$work/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES; do
    grep -qx "$section" "$work/man.txt" || fail "the manual page has no $section"
done
grep -q '~/.config/Velmora.ini' "$work/man.txt" || fail "the manual page omits the settings file"
# Every value the program stores or reads has its entry in FILES and in the README.
source_dir=$(cd "$(dirname "$expected")/../.." && pwd)
keys=$( (grep -oE '\{SettingId::[A-Za-z]+, "[A-Za-z]+"' "$source_dir/src/prefs/settings.h" |
    sed -E 's/.*"(.*)"/\1/'
    grep -oE 'k[A-Za-z]+Key = "[A-Za-z]+"' "$source_dir/src/prefs/options.h" |
        sed -E 's/.*"(.*)"/\1/') | sort -u)
(($(wc -l <<<"$keys") >= 12)) || fail "found only these settings in the source: $keys"
sed -n '/^FILES$/,/^EXAMPLES$/p' "$work/man.txt" >"$work/man.files"
for key in $keys; do
    grep -qw "$key" "$work/man.files" || fail "the manual page's FILES does not document $key"
    grep -qw "\`$key\`" "$source_dir/README.md" || fail "the README does not document $key"
done
"$prog" --help >"$work/help.txt"
# An option term is the text before the first two blanks: "--csv FILE", "-h, --help".
option_names() {
    sed -E 's/^ +//; s/  .*//' | tr ',' '\n' | awk '{print $1}' | sort -u
}
sed -n '/^Options:$/,/^$/p' "$work/help.txt" | grep -E '^  -' | option_names >"$work/help.opts"
# In the page's source, an entry's term is the line after its .TP.
zcat "$man_page" | sed -n '/^\.SH OPTIONS$/,/^\.SH /p' | sed -n '/^\.TP$/{n;p}' |
    sed -E 's/\\f[BIRP]//g; s/\\-/-/g' | option_names >"$work/man.opts"
[[ -s $work/help.opts ]] || fail "--help lists no options"
diff -u "$work/help.opts" "$work/man.opts" || fail "the manual page's options differ from --help's"
# An option --help names anywhere (its usage lines too) has its own entry.
grep -oE -- '--[a-z][-a-z]*' "$work/help.txt" | sort -u | while read -r opt; do
    grep -qx -- "$opt" "$work/man.opts" || fail "--help names $opt, the manual page has no entry"
done

# The staged program compares as the built one does.
mkdir -p "$work/left" "$work/right"
printf 'same' >"$work/left/same.txt"
printf 'same' >"$work/right/same.txt"
printf 'old' >"$work/left/changed.txt"
printf 'longer' >"$work/right/changed.txt"
printf 'x' >"$work/left/only.txt"
touch -d '2001-02-03 04:05:06 UTC' "$work"/left/* "$work"/right/*
export TZ=UTC LC_ALL=C.UTF-8
status=0
(cd / && "$prog" --csv "$work/staged.csv" "$work/left" "$work/right") || status=$?
[[ $status == 1 ]] || fail "quillfen --csv on differing directories exited $status"
"$build/src/app/quillfen" --csv "$work/built.csv" "$work/left" "$work/right" || true
grep -qi 'only.txt' "$work/staged.csv" || fail "the report lacks only.txt"
cmp "$work/built.csv" "$work/staged.csv" || fail "the staged program's report differs"

# The window, on a display of its own, with a browser of the test's own for F1.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
printf '#!/bin/sh\nprintf %%s "$1" > %q\n' "$work/opened" >"$work/browser.sh"
chmod +x "$work/browser.sh"
cat >"$XDG_DATA_HOME/applications/quillfen-test-browser.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Test browser
Exec=$work/browser.sh %u
MimeType=text/html;
DESKTOP
printf '[Default Applications]\ntext/html=quillfen-test-browser.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
bash "$(dirname "$0")/../support/own_display" 1024x768 bash "$0" --in-display "$prog" "$work" "$stage"
echo "installed_program: all checks passed"
