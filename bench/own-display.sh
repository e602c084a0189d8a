# Sourced by the benchmarks that run the program on an X display of their own: checks the
# build has the tools they need, lays a scratch folder with the program folder in it (a copy of
# the build's bin folder, or ORVANTA_PROGRAM_FOLDER), starts Xvfb on CORES and points the
# programs at it. Everything started is listed in `pids`, ended and removed at exit.
#   start_own_display NAME TOOL...        sets bin, scratch, folder, cores, pids, DISPLAY
start_own_display() {
    local name=$1 tool d
    shift
    cores=${CORES:-2,3}
    bin=$(realpath "${ORVANTA_BUILD_DIR:-$(dirname "${BASH_SOURCE[0]}")/../build}")/bin
    for tool in "$@"; do
        [ -e "$bin/$tool" ] || { echo "$name: build $tool first (bench/README.md)" >&2; exit 1; }
    done
    scratch=$(mktemp -d)
    pids=()
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$scratch"' EXIT
    folder=${ORVANTA_PROGRAM_FOLDER:-}
    if [ -z "$folder" ]; then
        folder=$scratch/Orvanta
        mkdir "$folder"
        cp "$bin"/Orvanta "$bin"/*.dll "$bin"/*.lng "$folder"/
    fi
    for d in $(seq 150 199); do [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ] || break; done
    taskset -c "$cores" Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$d ] && break; sleep 0.1; done
    export DISPLAY=:$d QT_QPA_PLATFORM=xcb
    export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch
}
