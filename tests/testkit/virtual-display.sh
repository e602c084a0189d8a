# A virtual X display of the test's own, and keys pressed on it as a person presses them.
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
