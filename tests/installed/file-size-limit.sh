#!/usr/bin/env bash
# The installed program started under a file-size limit of 0 (ulimit -f 0, the soft limit
# alone so that it can be lifted again), so that no file it writes can take a byte: it factors
# 12 and takes the Close command. The save must fail as on a full disk, with the error box and
# the window left open, not end the program with SIGXFSZ, and leave no Historical.txt nor a
# temporary file of it. With the limit lifted from outside (prlimit), Close again writes the
# row the failed save kept.
#   file-size-limit.sh BUILD-DIR
set -euo pipefail
build=${1:?build directory}
for tool in Xvfb xdotool dbus-run-session prlimit; do
    command -v "$tool" >/dev/null || { echo "$tool not found: file-size limit check skipped"; exit 77; }
done

. "$(dirname "$0")/../testkit/work-folder.sh"
start_work_folder

folder="$work/Orvanta"
cmake --install "$build" --prefix "$folder" >/dev/null
mkdir -p "$work/home" "$work/runtime" "$work/bus" && chmod 700 "$work/runtime" "$work/bus"
# The settings of an earlier start: a first start would save them at once, and fail there.
cp "$(dirname "$0")/../ui/data/first-start.ini" "$folder/settings.ini"

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_virtual_display "$work"
. "$(dirname "$0")/../testkit/session-bus.sh"
write_session_bus_config "$work/bus.conf" "$work/bus"

cd "$folder"
# What the program prints goes through a pipe, as to a terminal: the limit holds for files only.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb ORVANTA_UPDATE_URL=http://127.0.0.1:9/wuOrvanta/Orvanta.INF \
    dbus-run-session --config-file="$work/bus.conf" -- sh -c 'ulimit -S -f 0 && exec ./Orvanta' \
    > >(cat >"$work/output.txt") 2>&1 &
runner=$!
stops+=("$runner")

wait_for_main_window "$runner" || fail "the main window did not show"
pid=$(pgrep -P "$runner" -x Orvanta || true)
[ -n "$pid" ] || fail "no Orvanta process under the session bus's runner"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

# Factorize 12 (Tasks menu: random, test, list, factorize), then File menu: calculator, Close.
xdotool type --delay 50 12
sleep 0.15
keys alt Right Down Down Down Return
keys alt Down Up Return

# The main window and the error box, both titled Orvanta.
windows() { xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | wc -l; }
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    [ "$(windows)" -ge 2 ] && break
    sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$runner" || status=$?
    fail "the program ended at the failed save (exit code $status) instead of showing its error box"
fi
[ "$(windows)" -ge 2 ] || fail "no error box after the failed save"
leftovers=$(cd "$folder" && ls -A | grep -E '^\.?Historical\.txt' || true)
[ -z "$leftovers" ] || fail "the failed save left: $leftovers"

# The box closes with its focused OK button; the window, still open, saves once the limit is
# gone. No window manager gives the box the keyboard.
box=$(xdotool search --onlyvisible --name '^Orvanta$' | grep -v -x "$window" | head -1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
keys Return
for _ in $(seq 50); do [ "$(windows)" -eq 1 ] && break; sleep 0.1; done
[ "$(windows)" -eq 1 ] || fail "the error box did not close"
prlimit --pid "$pid" --fsize=unlimited
xdotool windowfocus --sync "$window" 2>/dev/null || true
keys alt Down Up Return
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the second Close"
status=0
wait "$runner" || status=$?
stops=()
[ "$status" -eq 0 ] || fail "exit code $status"
grep -a -q -E '^12,.*"2 x 2 x 3"' "$folder/Historical.txt" ||
    fail "the factorization's row is not in Historical.txt"
leftovers=$(cd "$folder" && ls -A | grep -E '^\.(Historical\.txt|settings\.ini)\.' || true)
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"
echo "file-size limit: the failed save showed its box, and the history was saved once the limit was lifted"
