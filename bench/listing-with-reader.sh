#!/usr/bin/env bash
# The listing's cost for a screen reader: listing_bench N under a virtual display, in turns
# without an accessibility bus and with one where a reader (a11y_listener) listens to every
# object, window and focus event. Prints each run, the medians and their ratio.
#   bench/listing-with-reader.sh [N] [RUNS]     (from the source folder, after building
#                                                listing_bench and a11y_listener in build/)
# The display and the bus are the ones tests/ui/with-reader.sh gives a test.
set -euo pipefail
n=${1:-999999999}
runs=${2:-3}
bin=$(realpath "${ORVANTA_BUILD_DIR:-build}/bin")
for tool in "$bin/listing_bench" "$bin/a11y_listener"; do
    [ -x "$tool" ] || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs under with-reader.sh: $1 bin folder, $2 scratch folder, $3 N, $4 runs.
measure='
    seconds() { "$@" "$bin/listing_bench" "$n" --no-pin | sed -n "s/^listing wall time: *\([0-9.]*\) s$/\1/p"; }
    bin=$1 work=$2 n=$3
    "$bin/a11y_listener" --ready "$work/ready" > "$work/heard" &
    listener=$!
    for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.1; done
    for run in $(seq "$4"); do
        a=$(seconds env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u DBUS_SESSION_BUS_ADDRESS)
        b=$(seconds env)
        echo "run $run: without a bus $a s, with a reader $b s"
        echo "$a" >> "$work/without"; echo "$b" >> "$work/with"
    done
    kill "$listener"; wait "$listener" || true'
"$(dirname "$0")/../tests/ui/with-reader.sh" bash -c "$measure" _ "$bin" "$work" "$n" "$runs" 2>/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "events the reader heard in all runs:"
sort -rn "$work/heard" | head -6
a=$(median < "$work/without"); b=$(median < "$work/with")
echo "median: without a bus $a s, with a reader $b s, ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
