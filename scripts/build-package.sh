#!/usr/bin/env bash
# Makes the Debian source and binary packages of this tree with dpkg-buildpackage: the orig
# tarball of the project's files (without debian/), unpacked in WORK-DIR with debian/ beside it,
# built there, and the .dsc, tarballs, .deb files, .buildinfo and .changes moved into OUT-DIR.
# Prints the program's .deb last. ./package calls it; the package tests call it too.
# With ORVANTA_APT_URL (the maker's apt repository, an http or https address) and ORVANTA_APT_KEY
# (a file with the public OpenPGP key it is signed with, or the old and the new one while the
# maker replaces the key), the source package carries the two
# and the build makes orvanta-archive-keyring and orvanta-apt-source as well.
#   build-package.sh WORK-DIR OUT-DIR [dpkg-buildpackage options...]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m -- "${1:?work directory}")
out=$(realpath -m -- "${2:?output directory}")
shift 2
export LC_ALL=C.UTF-8

changelog=$source_dir/debian/changelog
name=$(dpkg-parsechangelog -l "$changelog" -S Source)
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
upstream=${version%-*}
# Every build from this changelog entry is stamped with its time, whoever builds it when.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)

# The project's files: what git tracks or would track, else the whole tree but what builds make.
files() {
    if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1 \
        && [ "$(git -C "$source_dir" rev-parse --show-toplevel)" = "$source_dir" ]; then
        git -C "$source_dir" ls-files -z --cached --others --exclude-standard
    else
        (cd "$source_dir" && find . -mindepth 1 \( -name .git -o -path ./out -o -path './build*' \) -prune \
            -o \( -type f -o -type l \) -printf '%P\0')
    fi
}
# Reproducible tar: sorted, owned by root, one time stamp, modes as a umask of 022 gives.
pack() {
    tar --create --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" --mode=u+w,go-w,a+rX "$@" --no-recursion --null --files-from=-
}

rm -rf -- "$work"
mkdir -p -- "$work" "$out"
tree=$work/$name-$upstream
orig=$work/${name}_$upstream.orig.tar.xz
files | grep -zv '^debian/' | (cd "$source_dir" && pack --transform="s,^,$name-$upstream/,") \
    | xz -T1 -6 >"$orig"
tar -xf "$orig" -C "$work"
files | grep -z '^debian/' | (cd "$source_dir" && pack) | tar -xf - -C "$tree"

profiles=()
if [ -n "${ORVANTA_APT_KEY:-}" ]; then
    [[ ${ORVANTA_APT_URL:-} =~ ^https?://[^[:space:]/]+(/[^[:space:]]*)?$ ]] \
        || { echo "ORVANTA_APT_URL must be the repository's http or https address, not '${ORVANTA_APT_URL:-}'" >&2; exit 1; }
    # Only the public key leaves the maker: a file holding a secret key is refused, and what is
    # laid in the source is gpg's export of the public key alone.
    gnupg=$(mktemp -d)
    trap 'rm -rf -- "$gnupg"' EXIT
    keys=$(gpg --homedir "$gnupg" --batch --with-colons --show-keys -- "$ORVANTA_APT_KEY" 2>/dev/null) \
        || { echo "ORVANTA_APT_KEY: $ORVANTA_APT_KEY is no OpenPGP key file" >&2; exit 1; }
    ! grep -q '^\(sec\|ssb\):' <<<"$keys" \
        || { echo "ORVANTA_APT_KEY: $ORVANTA_APT_KEY holds a secret key; give the public key alone" >&2; exit 1; }
    # More than one while the maker moves to a new key: the keyring trusts both meanwhile.
    grep -q '^pub:' <<<"$keys" || { echo "ORVANTA_APT_KEY: $ORVANTA_APT_KEY holds no public key" >&2; exit 1; }
    gpg --homedir "$gnupg" --batch --quiet --import -- "$ORVANTA_APT_KEY"
    gpg --homedir "$gnupg" --batch --armor --export-options export-minimal --export >"$tree/debian/orvanta-archive-keyring.asc"
    sed "s|@ORVANTA_APT_URL@|$ORVANTA_APT_URL|" "$tree/debian/orvanta.sources.in" >"$tree/debian/orvanta.sources"
    profiles=(-Ppkg.orvanta.apt)
else
    echo "No ORVANTA_APT_KEY: orvanta-archive-keyring and orvanta-apt-source are not made, as they need" \
         "the public key of the maker's apt repository (and ORVANTA_APT_URL, its address)" >&2
fi

# Built in parallel unless the caller's DEB_BUILD_OPTIONS say otherwise.
(cd "$tree" && dpkg-buildpackage -us -uc -Jauto "${profiles[@]}" "$@")

changes=$(find "$work" -maxdepth 1 -name "${name}_${version}_*.changes" | head -1)
[ -n "$changes" ] || { echo "dpkg-buildpackage wrote no .changes" >&2; exit 1; }
# The .changes names every file of the upload; they and it move together.
rm -f -- "$out/${name}"_* "$out/${name}"-*
awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $5 }' "$changes" | while read -r file; do
    mv -- "$work/$file" "$out/"
done
mv -- "$changes" "$out/"
arch=$(dpkg --print-architecture)
deb=$out/${name}_${version}_$arch.deb
[ -f "$deb" ] || { echo "no $deb was built" >&2; exit 1; }
echo "$deb"
