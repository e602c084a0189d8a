#!/usr/bin/env bash
# The listing of the real window on a real X display: Xvfb and listing_bench on the same two
# cores, so that the server's drawing counts against the listing as a desktop's would.
#   bench/listing-on-display.sh [N] [RUNS]
# CORES (default 0,1) names the cores; ORVANTA_BUILD_DIR another build; PRIMESIEVE the
# primesieve command, which is timed in turns with the listings.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/testkit/virtual-display.sh
build=${ORVANTA_BUILD_DIR:-build}
cores=${CORES:-0,1}
start_display_in_scratch_pinned() {
    work=$(mktemp -d)
    xvfb=
    trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    local number="$work/display-number"
    : >"$number"
    taskset -c "$cores" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
    [ -s "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(tr -d '[:space:]' <"$number")"
}
start_display_in_scratch_pinned
echo "Xvfb and the listing on cores $cores"
QT_QPA_PLATFORM=xcb taskset -c "$cores" "$build/bin/listing_bench" "${1:-999999999}" --compare --no-pin --runs "${2:-7}"
