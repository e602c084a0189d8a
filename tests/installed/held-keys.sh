#!/usr/bin/env bash
# Held keys on the installed program under a virtual display, as the X server repeats them:
# Return held on the primality test opens one box, which its repeats do not close; Space,
# keypad Enter and Return held on the factorization button, and Return held on the Tasks menu's
# factorization, each factorize once. Historical.txt must then hold exactly those five rows.
#   held-keys.sh BUILD-DIR
set -euo pipefail
build=${1:?build directory}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool not found: held-key check skipped"; exit 77; }
done

work=$(mktemp -d)
xvfb=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$folder/Historical.txt" ] && cat "$folder/Historical.txt" >&2
    exit 1
}

folder="$work/Orvanta"
cmake --install "$build" --prefix "$folder" >/dev/null
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_virtual_display "$work"

cd "$folder"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    ORVANTA_UPDATE_URL=http://127.0.0.1:9/wuOrvanta/Orvanta.INF ./Orvanta >"$work/output.txt" 2>&1 &
program=$!
wait_for_main_window "$program" || fail "the main window did not show"
sleep 1

# Held well past the server's first repeat (660 ms), so some ten repeats follow.
hold() {
    xdotool keydown "$1"
    sleep 1
    xdotool keyup "$1"
    sleep 0.3
}
boxes() { xdotool search --onlyvisible --name '^Informação$' 2>/dev/null | wc -l; }
# Waits up to 5 s for that many answer boxes, then a moment more for any key still queued.
await_boxes() {
    for _ in $(seq 50); do [ "$(boxes)" -eq "$1" ] && break; sleep 0.1; done
    sleep 0.3
    [ "$(boxes)" -eq "$1" ]
}

# The entry has the focus at start; Tab reaches the test, then the factorization.
xdotool type --delay 100 12
sleep 0.3
keys Tab Tab
hold Return
await_boxes 1 || fail "Return held on the test left $(boxes) answer boxes open instead of one"
keys Return
await_boxes 0 || fail "the answer box did not close with a new press of Return"
# No window manager here gives the window the keyboard back after the box.
xdotool windowfocus --sync "$window" 2>/dev/null || true
keys Tab Tab
hold space
hold KP_Enter
hold Return
# Tasks menu: random (off while the entry holds a number), test, list, factorize.
keys alt Right Down Down Down
hold Return
# File menu: the calculator, then Close.
keys alt Down Up Return

for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end after the Close command"
program=
history="$folder/Historical.txt"
[ -f "$history" ] || fail "no Historical.txt"
tests=$(grep -a -c -E '^12,Primo' "$history" || true)
factorizations=$(grep -a -c -E '^12,.*"2 x 2 x 3"' "$history" || true)
[ "$tests" -eq 1 ] && [ "$factorizations" -eq 4 ] ||
    fail "expected one test and four factorizations of 12, found $tests and $factorizations"
echo "held keys: one box and one row for each held key"
