#!/usr/bin/env bash
# The idle window: CPU time and wake-ups (context switches, voluntary and not, of all threads)
# of the program, of bare_window, of bare_window --tick (its clock and note repainted each
# second, the least an idle window of the program draws) and of bare_window --clock --socket (its
# clock alone, drawn through the socket as the program draws), side by side on one Xvfb, over
# the same SECONDS.
#   bench/idle.sh [SECONDS]           (default 10)
# Both settle for SETTLE seconds (default 12, past the text cursor's rest) first; the pointer rests on neither window's
# controls' hints but over the program's window, where the server puts it. CORES (default 2,3)
# holds the server and both programs; ORVANTA_BUILD_DIR and ORVANTA_PROGRAM_FOLDER as in
# startup.sh.
set -euo pipefail
seconds=${1:-10}
settle=${SETTLE:-12}
. "$(dirname "$0")/own-display.sh"
start_own_display idle.sh bare_window Orvanta
(cd "$bin" && exec taskset -c "$cores" ./bare_window) >/dev/null 2>&1 & bare=$!; pids+=($bare)
(cd "$bin" && exec taskset -c "$cores" ./bare_window --tick) >/dev/null 2>&1 & ticking=$!; pids+=($ticking)
(cd "$bin" && exec taskset -c "$cores" ./bare_window --clock --socket) >/dev/null 2>&1 & clocked=$!; pids+=($clocked)
(cd "$folder" && exec taskset -c "$cores" ./Orvanta) >/dev/null 2>&1 & ours=$!; pids+=($ours)
sleep "$settle"
# CPU nanoseconds (schedstat) and context switches, summed over the threads.
sample() {
    local cpu=0 switches=0 task ns v n
    for task in /proc/$1/task/*; do
        read -r ns _ < "$task/schedstat" || continue
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")
        n=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$task/status")
        cpu=$((cpu + ns)); switches=$((switches + v + n))
    done
    echo "$cpu $switches $(ls /proc/$1/task | wc -l)"
}
read -r bare_cpu0 bare_sw0 _ < <(sample $bare)
read -r tick_cpu0 tick_sw0 _ < <(sample $ticking)
read -r clock_cpu0 clock_sw0 _ < <(sample $clocked)
read -r ours_cpu0 ours_sw0 _ < <(sample $ours)
sleep "$seconds"
read -r bare_cpu1 bare_sw1 bare_threads < <(sample $bare)
read -r tick_cpu1 tick_sw1 tick_threads < <(sample $ticking)
read -r clock_cpu1 clock_sw1 clock_threads < <(sample $clocked)
read -r ours_cpu1 ours_sw1 ours_threads < <(sample $ours)
report() {
    awk -v name="$1" -v cpu=$(($3 - $2)) -v sw=$(($5 - $4)) -v threads="$6" -v s="$seconds" 'BEGIN {
        printf "%-12s %8.2f ms CPU  %5d wake-ups (%.1f a second)  %d threads, over %d s\n", name, cpu / 1e6, sw, sw / s, threads, s }'
}
report bare_window "$bare_cpu0" "$bare_cpu1" "$bare_sw0" "$bare_sw1" "$bare_threads"
report "bare --tick" "$tick_cpu0" "$tick_cpu1" "$tick_sw0" "$tick_sw1" "$tick_threads"
report "bare --clock" "$clock_cpu0" "$clock_cpu1" "$clock_sw0" "$clock_sw1" "$clock_threads"
report Orvanta "$ours_cpu0" "$ours_cpu1" "$ours_sw0" "$ours_sw1" "$ours_threads"
