#!/usr/bin/env bash
# Every command of the installed program's main window in every way a person reaches it,
# under a virtual display with the accessibility bus on, as on a desktop where a screen reader
# listens: journey.py drives real mouse and keys and reads the window over AT-SPI. A second
# folder holds a slow Kestrilon.dll, so that a listing runs long enough to be stopped.
#   journey.sh BUILD-DIR SLOW-KESTRILON [ROWS]
# ROWS picks rows and cases by a regular expression, as journey.py takes it.
set -euo pipefail
build=${1:?build directory}
slow=${2:?slow Kestrilon.dll}
. "$(dirname "$0")/../testkit/session-bus.sh"
# Debian's Python, which has gi; the first python3 on PATH may be another build.
python=/usr/bin/python3
for tool in Xvfb xdotool dbus-run-session "$reader_bus_launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "$tool not found: journey skipped"; exit 77; }
done
"$python" -c "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi" 2>/dev/null ||
    { echo "no AT-SPI for $python (python3-gi, gir1.2-atspi-2.0): journey skipped"; exit 77; }

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/Orvanta" >/dev/null
cmake --install "$build" --prefix "$work/Slow Orvanta" >/dev/null
cp "$slow" "$work/Slow Orvanta/Kestrilon.dll"
mkdir -p "$work/home" "$work/runtime" "$work/bus" && chmod 700 "$work/runtime" "$work/bus"

here=$(dirname "$0")
. "$here/../testkit/virtual-display.sh"
start_virtual_display "$work"
write_session_bus_config "$work/bus.conf" "$work/bus"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
# The scripts lie in the source tree, which keeps no compiled copies.
export PYTHONDONTWRITEBYTECODE=1
status=0
run_with_reader_bus --config-file="$work/bus.conf" -- \
    "$python" "$here/journey.py" "$work/Orvanta" "$work/Slow Orvanta" "$work" "${@:3}" || status=$?
if [ "$status" -ne 0 ]; then
    for log in "$work"/output-*.txt; do
        [ -s "$log" ] && { echo "--- the program printed ($log):"; tail -n 30 "$log"; }
    done
fi
exit "$status"
