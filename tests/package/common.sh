# What the package tests share besides the release tests' helpers: skipping where a tool or the
# package is missing (exit code 77), and the package's files unpacked into the scratch folder.
. "$(dirname "${BASH_SOURCE[0]}")/../release/common.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
    done
}

# The one .deb the package_build fixture made in $1, as $deb; it makes none where its own tools
# are missing.
need_deb() {
    local found=("$1"/orvanta_*.deb)
    [ -f "${found[0]}" ] || skip "no package in $1: package_build did not make one"
    [ ${#found[@]} -eq 1 ] || fail "more than one package in $1: ${found[*]}"
    deb=${found[0]}
}

# The package's files below $scratch/root.
unpack() {
    need dpkg-deb
    dpkg-deb -x "$1" "$scratch/root" || fail "dpkg-deb -x failed"
}
