#!/usr/bin/env bash
# One run of the window as a user has it: on a real X display (run it under xvfb-run), the
# comparison of LEFT and RIGHT at start, then F5 pressed PRESSES times through XTest
# (xdotool), each press given to the window only once the comparison before it is shown
# (the window reports that on standard error with its status text, QUILLFEN_REPORT_COMPARISONS).
# Prints the window's peak resident size (VmHWM, KiB) after the first comparison, after one
# F5 and after the last:
#
#   f5_peaks.bash QUILLFEN LEFT RIGHT PRESSES   ->   "FIRST ONE LAST"
set -euo pipefail
quillfen=$1 left=$2 right=$3 presses=$4
[[ -n ${DISPLAY-} ]] || { echo "f5_peaks.bash: no X display (run it under xvfb-run)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfen-f5.XXXXXX")
pid=""
cleanup() {
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

: >"$work/err"
QT_QPA_PLATFORM=xcb QUILLFEN_REPORT_COMPARISONS=1 "$quillfen" "$left" "$right" \
    </dev/null >/dev/null 2>"$work/err" &
pid=$!

# Waits until the window says the comparison after N presses is shown (10 minutes at most).
shown() {
    local deadline=$((SECONDS + 600))
    until grep -q "^quillfen: shown after $1 F5" "$work/err"; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS > deadline)); then
            echo "f5_peaks.bash: the window did not show comparison $1:" >&2
            cat "$work/err" >&2
            exit 1
        fi
        sleep 0.02
    done
}
peak() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status"; }

shown 0
first=$(peak)
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
xdotool windowfocus --sync "$window"
one=$first
for ((i = 1; i <= presses; i++)); do
    xdotool key --clearmodifiers F5
    shown "$i"
    ((i == 1)) && one=$(peak)
done
last=$(peak)
echo "$first $one $last"
