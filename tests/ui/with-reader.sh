#!/usr/bin/env bash
# Runs a test as on a desktop where a screen reader listens: under a virtual display, with a
# session bus of its own, the accessibility bus on it and Qt's bridge to it switched on.
#   with-reader.sh TEST [ARGS...]
set -euo pipefail
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session "$launcher"; do
    command -v "$tool" >/dev/null || { echo "$tool not found: test skipped"; exit 77; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_virtual_display "$work"

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The bus launcher ends with the session bus. Not exec'd: the trap must still end the display.
status=0
dbus-run-session -- bash -c '"$0" --launch-immediately >/dev/null 2>&1 &
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    exec "$@"' "$launcher" "$@" || status=$?
exit "$status"
