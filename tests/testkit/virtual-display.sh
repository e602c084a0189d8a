# A virtual X display of the test's own, the program's window waited for on it, and keys pressed
# on it as a person presses them.
# start_virtual_display: Xvfb picks a free display number itself and says which once it
# accepts clients, so tests started side by side never share one or wait on a guess. Sets
# DISPLAY, and xvfb to the server's process for the caller's clean-up.
#   start_virtual_display FOLDER [WIDTHxHEIGHT]
start_virtual_display() {
    local number="$1/display-number"
    : >"$number"
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
    [ -s "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(tr -d '[:space:]' <"$number")"
}

# Waits for the program's main window to show on the display, at most 30 s and no longer than
# the process PID lives, then gives it the focus. The window by its caption and its class both,
# not a box the program may show instead (xdotool matches them without regard to case). Sets
# window; returns 1 when it did not show.
#   wait_for_main_window PID
wait_for_main_window() {
    local _
    for _ in $(seq 300); do
        window=$(xdotool search --all --onlyvisible --classname --name '^orvanta$' 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || return 1
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Presses each key in turn (xdotool names). The program takes keys in the order they come, a
# popup menu's too; the short pause lets the idle updates run between them, as between a
# person's keys, so that menus open with the commands' availability of that moment.
#   keys KEY...
keys() {
    local k
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
        sleep 0.15
    done
}

# A scratch folder as $work and a virtual display in it, both gone when the script exits, for a
# runner that starts one test on a display of its own.
#   start_display_in_scratch [WIDTHxHEIGHT]
start_display_in_scratch() {
    work=$(mktemp -d)
    xvfb=
    trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    start_virtual_display "$work" "$@"
}
