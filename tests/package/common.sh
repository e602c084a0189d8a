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

# The one file matching $2 that the package_build fixture made in $1; it makes none where its
# own tools are missing.
need_made() {
    local found=("$1"/$2)
    [ -f "${found[0]}" ] || skip "no $2 in $1: package_build did not make one"
    [ ${#found[@]} -eq 1 ] || fail "more than one $2 in $1: ${found[*]}"
    made=${found[0]}
}

# The program's .deb as $deb, its debug symbols' as $dbgsym, the upload's .changes as $changes.
need_deb() {
    need_made "$1" 'orvanta_*.deb' && deb=$made
    need_made "$1" 'orvanta-dbgsym_*.deb' && dbgsym=$made
    need_made "$1" 'orvanta_*.changes' && changes=$made
}

# The package's files below $scratch/root.
unpack() {
    need dpkg-deb
    dpkg-deb -x "$1" "$scratch/root" || fail "dpkg-deb -x failed"
}

# A scratch Debian system of this machine's release from this machine's own apt sources, the
# one place beyond loopback that a test may reach: make_system VARIANT TARGET [mmdebstrap options].
# Root only, since its builds and installs run in it by chroot.
make_system() {
    local variant=$1 target=$2 sources=() file
    shift 2
    [ "$(id -u)" -eq 0 ] || skip "a scratch system of its own needs root"
    need mmdebstrap
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && grep -qE '^[[:space:]]*(deb|Types:)' "$file" && sources+=("$file")
    done
    [ ${#sources[@]} -gt 0 ] || skip "this machine has no apt sources"
    . /etc/os-release
    mmdebstrap --quiet --mode=root --variant="$variant" "$@" -- "$VERSION_CODENAME" "$target" "${sources[@]}" \
        >>"$scratch/mmdebstrap.log" 2>&1 || { tail -n 30 "$scratch/mmdebstrap.log" >&2; return 1; }
}

# The project's files copied from $1 into $2 as another clone would hold them, under umask 077.
copy_tree() {
    need git
    git -C "$1" rev-parse --git-dir >/dev/null 2>&1 || skip "$1 is no git checkout to copy from"
    mkdir -p "$2"
    (
        umask 077
        cd "$1"
        git ls-files -z --cached --others --exclude-standard \
            | tar --create --null --files-from=- | tar --extract --no-same-permissions --directory="$2"
    )
}
