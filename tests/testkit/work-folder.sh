# A work folder of a test's own, and its end. Sourced.
# start_work_folder: sets work to a new folder. At exit every process whose number is in the
# array `stops` is ended with its children (a program under dbus-run-session), then the virtual
# display in `xvfb`, and the folder is removed.
# fail MESSAGE: says what failed and the end of what the program printed ($work/output.txt),
# and ends the test.
start_work_folder() {
    work=$(mktemp -d)
    xvfb=
    stops=()
    trap _end_work_folder EXIT
}

_end_work_folder() {
    local p
    for p in "${stops[@]}"; do
        pkill -P "$p" 2>/dev/null || true
        kill "$p" 2>/dev/null || true
    done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/output.txt" ]; then
        echo "--- what the program printed:" >&2
        tail -n 60 "$work/output.txt" >&2
    fi
    exit 1
}
