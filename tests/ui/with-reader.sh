#!/usr/bin/env bash
# Runs a test as on a desktop where a screen reader listens: under a virtual display, with a
# session bus of its own, the accessibility bus on it and Qt's bridge to it switched on.
#   with-reader.sh TEST [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../testkit/session-bus.sh"
for tool in Xvfb dbus-run-session "$reader_bus_launcher"; do
    command -v "$tool" >/dev/null || { echo "$tool not found: test skipped"; exit 77; }
done

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_display_in_scratch

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Not exec'd: the trap must still end the display.
status=0
run_with_reader_bus -- "$@" || status=$?
exit "$status"
