#!/usr/bin/env bash
# The listing's cost for a screen reader: listing_bench N under a virtual display, in turns
# without an accessibility bus and with one where a reader (a11y_listener) listens to every
# object, window and focus event. Prints each run, the medians and their ratio.
#   bench/listing-with-reader.sh [N] [RUNS]     (from the source folder, after building
#                                                listing_bench and a11y_listener in build/)
set -euo pipefail
n=${1:-999999999}
runs=${2:-3}
bin=${ORVANTA_BUILD_DIR:-build}/bin
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session "$launcher" "$bin/listing_bench" "$bin/a11y_listener"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for d in $(seq 250 299); do [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break; done
Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$d" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done

seconds() { sed -n 's/^listing wall time: *\([0-9.]*\) s$/\1/p'; }

without_bus() {
    env -u DBUS_SESSION_BUS_ADDRESS "$bin/listing_bench" "$n" --no-pin | seconds
}

with_reader() {
    dbus-run-session -- bash -c '
        "$0" --launch-immediately >/dev/null 2>&1 &
        for _ in $(seq 100); do
            dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
                >/dev/null 2>&1 && break
            sleep 0.1
        done
        "$1/a11y_listener" --ready "$2/ready" > "$2/heard" &
        listener=$!
        for _ in $(seq 100); do [ -e "$2/ready" ] && break; sleep 0.1; done
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1/listing_bench" "$3" --no-pin | sed -n "s/^listing wall time: *\([0-9.]*\) s$/\1/p"
        kill "$listener"; wait "$listener" || true
        rm -f "$2/ready"' "$launcher" "$bin" "$work" "$n" 2>/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/without" ; : > "$work/with"
for run in $(seq "$runs"); do
    a=$(without_bus); b=$(with_reader)
    echo "run $run: without a bus $a s, with a reader $b s"
    echo "$a" >> "$work/without"; echo "$b" >> "$work/with"
done
echo "events the reader heard in the last run:"
sort -rn "$work/heard" | head -6
a=$(median < "$work/without"); b=$(median < "$work/with")
echo "median: without a bus $a s, with a reader $b s, ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
