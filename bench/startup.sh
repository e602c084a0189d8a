#!/usr/bin/env bash
# Start-up to the first paint: the program against bare_window (the same controls in plain Qt),
# in turns, each timed from its spawn to its first picture put into the window (first_paint).
#   bench/startup.sh [PAIRS]          (default 30)
# Runs under its own Xvfb; the server and both programs share CORES (default 2,3). The program
# runs from a scratch copy of the build's bin folder, or from ORVANTA_PROGRAM_FOLDER (an
# installed portable folder, e.g. of an older build); ORVANTA_BUILD_DIR names the build whose
# bare_window and first_paint are used. Prints each pair, then the medians and the ratio's
# median with its spread (p10..p90).
set -euo pipefail
pairs=${1:-30}
. "$(dirname "$0")/own-display.sh"
start_own_display startup.sh first_paint firstpaint_shim.so bare_window Orvanta
time_one() { (cd "$1" && taskset -c "$cores" "$bin/first_paint" "$bin/firstpaint_shim.so" "$2" 2>/dev/null); }
# Warm the caches and let the program write its first settings file.
time_one "$bin" ./bare_window >/dev/null
time_one "$folder" ./Orvanta >/dev/null
(cd "$folder" && timeout 3 ./Orvanta >/dev/null 2>&1 || true)
results=$scratch/pairs
for i in $(seq "$pairs"); do
    # Who goes first alternates, so that neither always follows the other's leftovers.
    if [ $((i % 2)) -eq 1 ]; then
        bare=$(time_one "$bin" ./bare_window); ours=$(time_one "$folder" ./Orvanta)
    else
        ours=$(time_one "$folder" ./Orvanta); bare=$(time_one "$bin" ./bare_window)
    fi
    echo "$bare $ours" | tee -a "$results" | awk '{ printf "pair %3d  bare %7.2f ms  Orvanta %7.2f ms  ratio %.3f\n", '"$i"', $1, $2, $2 / $1 }'
done
python3 - "$results" <<'PY'
import statistics, sys
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
def quantile(values, q):
    values = sorted(values)
    position = q * (len(values) - 1)
    low = int(position)
    high = min(low + 1, len(values) - 1)
    return values[low] + (values[high] - values[low]) * (position - low)
bare = [b for b, _ in rows]; ours = [o for _, o in rows]; ratios = [o / b for b, o in rows]
print(f"pairs {len(rows)}: bare median {statistics.median(bare):.2f} ms, Orvanta median {statistics.median(ours):.2f} ms")
print(f"ratio median {statistics.median(ratios):.3f}, p10..p90 {quantile(ratios, 0.1):.3f}..{quantile(ratios, 0.9):.3f}")
PY
