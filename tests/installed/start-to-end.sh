#!/usr/bin/env bash
# The installed program folder from start to end, as a user runs it: installed into a
# temporary folder, started there under a virtual display and driven with real keys. It lists
# the primes up to 100, factors 12, switches to English and ends with the Close command.
# Then the history file and the settings file must say so, the exit code must be 0, and
# nothing may have been written outside the folder.
#   start-to-end.sh BUILD-DIR
set -euo pipefail
build=${1:?build directory}
for tool in Xvfb xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "$tool not found: start-to-end check skipped"; exit 77; }
done

. "$(dirname "$0")/../testkit/work-folder.sh"
start_work_folder

folder="$work/Program folder"
cmake --install "$build" --prefix "$folder" >/dev/null
# Everything else the program might touch lies here and must stay empty.
home="$work/home"
mkdir -p "$home"

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_virtual_display "$work"

mkdir -p "$work/runtime" "$work/bus" && chmod 700 "$work/runtime" "$work/bus"
. "$(dirname "$0")/../testkit/session-bus.sh"
write_session_bus_config "$work/bus.conf" "$work/bus"

cd "$folder"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb ORVANTA_UPDATE_URL=http://127.0.0.1:9/wuOrvanta/Orvanta.INF \
    dbus-run-session --config-file="$work/bus.conf" -- ./Orvanta > "$work/output.txt" 2>&1 &
program=$!
stops+=("$program")

wait_for_main_window "$program" || fail "the main window did not show"
sleep 0.5

# The entry has the focus at start. Tasks menu: random (off while the entry holds a number),
# test, list, factorize.
xdotool type --delay 50 100
sleep 0.15
keys alt Right Down Down Return
# The listing leaves the focus in the entry it started from. Out with Tab, and a click back into
# the entry empties it for the next number; then factorize that one.
keys Tab
xdotool mousemove --window "$window" 160 92 click 1
sleep 0.15
xdotool type --delay 50 12
sleep 0.15
keys alt Right Down Down Down Return
# Language menu: English first.
keys alt Right Right Down Return
# File menu: the calculator (on after a factorization), then Close.
keys alt Down Up Return

status=0
for _ in $(seq 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then
    fail "the program did not end after the Close command"
fi
wait "$program" || status=$?
stops=()
[ "$status" -eq 0 ] || fail "exit code $status"

history="$folder/Historical.txt"
[ -f "$history" ] || fail "no Historical.txt in the program folder"
# The listing's row and the factorization's row, in that order.
rows=$(grep -a -c -E '^(100|12),' "$history" || true)
[ "$rows" -eq 2 ] || { cat "$history" >&2; fail "expected the rows of 100 and 12 in Historical.txt"; }
grep -a -q -E '2 x 2 x 3' "$history" || { cat "$history" >&2; fail "no decomposition of 12 in Historical.txt"; }

settings="$folder/settings.ini"
[ -f "$settings" ] || fail "no settings.ini in the program folder"
tr -d '\r' < "$settings" | grep -a -q -x 'ActiveLanguage=1' || { grep -a ActiveLanguage "$settings" >&2; fail "English not saved"; }

# Nothing outside the folder: the home folder and its caches stay empty.
leftovers=$(find "$home" -mindepth 1 | head -20)
[ -z "$leftovers" ] || fail "written outside the program folder: $leftovers"
extra=$(cd "$folder" && ls -A | grep -v -x -E 'Orvanta|Kestrilon\.dll|Murabeth\.dll|.*\.lng|icons|README\.txt|orvanta-desktop-entry|orvanta\.desktop\.in|Historical\.txt|settings\.ini' || true)
[ -z "$extra" ] || fail "unexpected files in the program folder: $extra"
echo "start-to-end: listed, factorized, switched to English and closed; exit code 0"
