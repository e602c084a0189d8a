# What the release tests share: failing with a message, a temporary folder that goes away, and
# the entries of a program folder as layout.txt lists them.
set -euo pipefail
export LC_ALL=C

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-release.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

# "path kind" per entry below $1, sorted, as in layout.txt.
entries() {
    (cd "$1" && find . -mindepth 1 -printf '%P\n' | sort | while IFS= read -r entry; do
        if [ -d "$entry" ]; then
            echo "$entry folder"
        elif [ -x "$entry" ]; then
            echo "$entry program"
        else
            echo "$entry file"
        fi
    done)
}

# layout.txt without its comments.
expected_entries() {
    grep -v '^#' "$1" | sort
}

# Width and height of a PNG from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
