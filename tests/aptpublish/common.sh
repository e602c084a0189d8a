# What the apt repository tests share: tiny .deb files, OpenPGP keys made for the run, the tool
# run as the maker runs it, a loopback web server and apt with a configuration of its own.
#   . common.sh ORVANTA-PUBLISH SOURCE-DIR
set -euo pipefail
export LC_ALL=C.UTF-8
tool=$1 source_dir=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for command in gpg gpgv gpgconf dpkg-deb apt-get apt-ftparchive appstreamcli python3 faketime; do
    command -v "$command" >/dev/null || { echo "SKIP: $command is not installed (scripts/deps.sh installs it)"; exit 77; }
done
appstreamcli compose --help >/dev/null 2>&1 || { echo "SKIP: appstreamcli compose needs appstream-compose"; exit 77; }
[ -f /etc/apt/apt.conf.d/50appstream ] || { echo "SKIP: appstream gives apt no DEP-11 targets"; exit 77; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-aptpublish.XXXXXX")
server_pid=
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    for home in "$scratch"/gnupg-*; do
        [ ! -d "$home" ] || gpgconf --homedir "$home" --kill gpg-agent 2>/dev/null || true
    done
    rm -rf -- "$scratch"
}
trap cleanup EXIT
arch=$(dpkg --print-architecture)
# An architecture this machine's repository does not carry.
foreign_arch=s390x
[ "$arch" != s390x ] || foreign_arch=arm64

# make_key NAME [PASSPHRASE]: an Ed25519 signing key in $scratch/NAME.asc (armored) and
# $scratch/NAME.pgp (binary), both secret and mode 600; its fingerprint in $scratch/NAME.fpr.
make_key() {
    local home=$scratch/gnupg-$1
    mkdir -m 700 -- "$home"
    gpg --homedir "$home" --batch --pinentry-mode loopback --passphrase "${2-}" \
        --quick-generate-key "Orvanta test $1 <$1@example.org>" ed25519 sign never 2>/dev/null
    gpg --homedir "$home" --batch --pinentry-mode loopback --passphrase "${2-}" --armor \
        --export-secret-keys >"$scratch/$1.asc"
    gpg --homedir "$home" --batch --pinentry-mode loopback --passphrase "${2-}" \
        --export-secret-keys >"$scratch/$1.pgp"
    gpg --homedir "$home" --batch --with-colons --list-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }' >"$scratch/$1.fpr"
    gpg --homedir "$home" --batch --export >"$scratch/$1.public.pgp"
    chmod 600 "$scratch/$1.asc" "$scratch/$1.pgp"
}

# make_deb DIR NAME VERSION ARCH [CONTROL-LINE...]: DIR/NAME_VERSION_ARCH.deb (a slash made -)
# with one file of its own (whose text tells builds of one version apart), and for "tiny" the
# metainfo, desktop entry and icons a software centre shows ("tinybad": a metainfo that
# AppStream refuses). Fields are not checked, so that bad ones can be made.
make_deb() {
    local dir=$1 name=$2 version=$3 deb_arch=$4
    shift 4
    local tree
    tree=$(mktemp -d "$scratch/tree.XXXXXX")
    mkdir -p "$tree/DEBIAN" "$tree/usr/share/doc/tiny"
    {
        printf 'Package: %s\nVersion: %s\nArchitecture: %s\n' "$name" "$version" "$deb_arch"
        printf 'Maintainer: Orvanta test <test@example.org>\nDescription: tiny test package\n'
        [ $# -eq 0 ] || printf '%s\n' "$@"
    } >"$tree/DEBIAN/control"
    echo "$name $version built at $RANDOM$RANDOM" >"$tree/usr/share/doc/tiny/$name"
    if [ "$name" = tiny ] || [ "$name" = tinybad ]; then
        local share=$tree/usr/share license='<metadata_license>CC0-1.0</metadata_license>'
        # AppStream requires the metadata's licence.
        [ "$name" = tiny ] || license=
        mkdir -p "$share/metainfo" "$share/applications"
        cat >"$share/metainfo/org.example.$name.metainfo.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>org.example.$name</id>
  $license
  <name>Tiny Primes</name>
  <summary>Counts tiny primes for the tests</summary>
  <description><p>A package made by the apt repository tests.</p></description>
  <launchable type="desktop-id">org.example.$name.desktop</launchable>
</component>
EOF
        printf '[Desktop Entry]\nType=Application\nName=Tiny Primes\nExec=tiny\nIcon=org.example.%s\nCategories=Education;Math;\n' \
            "$name" >"$share/applications/org.example.$name.desktop"
        for size in 48 64 128; do
            mkdir -p "$share/icons/hicolor/${size}x$size/apps"
            cp -- "$source_dir/resources/icons/orvanta-$size.png" "$share/icons/hicolor/${size}x$size/apps/org.example.$name.png"
        done
    fi
    local file=${name}_${version}_$deb_arch.deb
    mkdir -p -- "$dir"
    dpkg-deb --nocheck --root-owner-group -Zgzip -b "$tree" "$dir/${file//\//-}" >/dev/null 2>&1
    rm -rf -- "$tree"
}

runner=()
# publish ARGS...: runs `orvanta-publish apt ARGS` (through $runner, when set); its exit
# status in $status, what it printed in $scratch/tool.out and $scratch/tool.err.
publish() {
    status=0
    "${runner[@]}" "$tool" apt "$@" >"$scratch/tool.out" 2>"$scratch/tool.err" || status=$?
}

# A field of a Release file.
release_field() {
    sed -n "s/^$2: //p" "$1"
}

# start_server DIR: serves DIR on a free loopback port, whose address goes into $url.
start_server() {
    python3 -u -m http.server --bind 127.0.0.1 --directory "$1" 0 >"$scratch/server.log" 2>&1 &
    server_pid=$!
    local port=
    for _ in $(seq 100); do
        port=$(sed -n 's/^Serving HTTP on [^ ]* port \([0-9]*\).*/\1/p' "$scratch/server.log")
        [ -z "$port" ] || break
        sleep 0.1
    done
    [ -n "$port" ] || fail "the loopback web server did not start: $(cat "$scratch/server.log")"
    url=http://127.0.0.1:$port
}

# apt_setup SIGNED-BY: apt with state, cache and configuration below $scratch/apt, none of the
# machine's (APT_CONFIG is read before any other file), the repository at $url its one source,
# Valid-Until and Date checked whatever this machine's apt says, and the DEP-11 targets that
# appstream's own configuration gives apt, its icons included.
apt_setup() {
    local a=$scratch/apt
    rm -rf -- "$a"
    mkdir -p "$a/state/lists/partial" "$a/cache/archives/partial" "$a/etc/apt.conf.d" \
        "$a/etc/sources.list.d" "$a/etc/preferences.d" "$a/etc/trusted.gpg.d"
    cat >"$a/apt.conf" <<EOF
Dir::State "$a/state";
Dir::Cache "$a/cache";
Dir::Etc "$a/etc";
Dir::Etc::Parts "$a/etc/apt.conf.d";
Dir::Etc::sourcelist "$a/etc/sources.list";
Dir::Etc::sourceparts "$a/etc/sources.list.d";
Dir::Etc::preferencesparts "$a/etc/preferences.d";
Dir::Etc::trustedparts "$a/etc/trusted.gpg.d";
Dir::Etc::trusted "$a/etc/trusted.gpg";
Debug::NoLocking "true";
APT::Sandbox::User "$(id -un)";
Acquire::Check-Valid-Until "true";
Acquire::Check-Date "true";
Acquire::Languages "none";
EOF
    # Its hook would refresh the machine's own software catalog.
    sed '/^APT::Update::Post-Invoke-Success/,$d' /etc/apt/apt.conf.d/50appstream >"$a/etc/apt.conf.d/50appstream"
    for target in DEP-11-icons-small DEP-11-icons DEP-11-icons-large; do
        echo "Acquire::IndexTargets::deb::$target::DefaultEnabled \"true\";" >>"$a/etc/apt.conf.d/50appstream"
    done
    echo "deb [signed-by=$1] $url stable main" >"$a/etc/sources.list"
    export APT_CONFIG=$a/apt.conf
    apt_lists=$a/state/lists
}

# The candidate version apt gives a package, "(none)" for one it does not know.
candidate() {
    apt-cache policy "$1" | sed -n 's/^  Candidate: //p' | grep . || echo "(none)"
}

# Every entry below $1 with its kind and mode, and every file's hash: what must not change.
snapshot() {
    (cd "$1" && find . -printf '%P %y %m\n' | sort && find . -type f -print0 | sort -z | xargs -0r sha256sum)
}
