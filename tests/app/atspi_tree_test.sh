#!/usr/bin/env bash
# The window as a screen reader meets it over AT-SPI: the program on an X server of the
# test's own, in a D-Bus session of its own with the accessibility bus started and switched
# on as a screen reader switches it on; atspi_tree.py walks what the bus reports, before and
# after Space marks a row.
#   atspi_tree_test.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [[ ${1-} == --in-session ]]; then
    prog=$2 work=$3
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    launcher=$!
    window=
    trap 'kill $window $launcher 2>/dev/null || true; wait 2>/dev/null || true' EXIT
    # What a screen reader does when it starts: accessibility on, for programs started later.
    /usr/bin/python3 - <<'PY' || fail "the accessibility bus did not start: $(cat "$work/bus.log")"
import time
from gi.repository import Gio, GLib
for _ in range(100):
    try:
        Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
            GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
            None, Gio.DBusCallFlags.NONE, 2000, None)
        break
    except GLib.Error:
        time.sleep(0.1)
else:
    raise SystemExit(1)
PY
    start_window() {
        "$prog" -platform xcb "$work/left" "$work/right" >"$work/window.log" 2>&1 &
        window=$!
    }
    # A window that could not reach the X server is the server's fault, not the window's:
    # say whether the server still lives, and when it does and answers, start it once more.
    window_reached_the_server() {
        for _ in $(seq 20); do
            kill -0 "$window" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$window" 2>/dev/null && return 0
        grep -q 'could not connect to display' "$work/window.log" || return 0
        kill -0 "$OWN_DISPLAY_SERVER" 2>/dev/null ||
            fail "the X server on $DISPLAY died under the test: $(cat "$OWN_DISPLAY_LOG")"
        xdotool getdisplaygeometry >/dev/null 2>&1 ||
            fail "the X server on $DISPLAY lives but no longer answers: $(cat "$OWN_DISPLAY_LOG")"
        return 1
    }
    start_window
    if ! window_reached_the_server; then
        echo "the window could not reach $DISPLAY, which answers: starting it once more" >&2
        cp "$work/window.log" "$work/window-first.log"
        start_window
        window_reached_the_server ||
            fail "the window twice could not reach $DISPLAY, which answers: $(cat "$work/window.log")"
    fi
    /usr/bin/python3 "$here/atspi_tree.py" check-initial ||
        fail "before marking (the window said: $(cat "$work/window.log"))"
    wid=$(xdotool search --onlyvisible --name '^Quillfen$' | head -n1)
    [[ -n $wid ]] || fail "no window"
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    xdotool key space
    for _ in $(seq 50); do
        /usr/bin/python3 "$here/atspi_tree.py" check-marked 2>/dev/null && exit 0
        sleep 0.2
    done
    /usr/bin/python3 "$here/atspi_tree.py" check-marked || fail "after Space marked a row"
    exit 0
fi

prog=$1
for need in /usr/libexec/at-spi-bus-launcher /usr/bin/python3 Xvfb xdotool dbus-run-session; do
    command -v "$need" >/dev/null || fail "$need is missing (bash scripts/setup installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is missing (bash scripts/setup installs it)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfen-atspi.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/left" "$work/right" "$work/home/config" "$work/home/data"
mkdir -m 0700 "$work/runtime"
printf 'same' >"$work/left/both.txt"
printf 'same' >"$work/right/both.txt"
printf 'l' >"$work/left/leftonly.txt"
printf 'r' >"$work/right/rightonly.txt"
printf 'n' >"$work/left/newer.doc"
printf 'n' >"$work/right/newer.doc"
touch -d '2020-05-01 10:00:00 UTC' "$work"/left/* "$work"/right/*
touch -d '2021-06-02 11:00:00 UTC' "$work/left/newer.doc"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_RUNTIME_DIR=$work/runtime TZ=UTC LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The program's exit is the test's kill: its leaks are not looked for here.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
bash "$here/../support/own_display" 1280x900 \
    dbus-run-session -- bash "$0" --in-session "$prog" "$work" 2> >(grep -v '^dbus-daemon' >&2)
echo "atspi_tree: all checks passed"
