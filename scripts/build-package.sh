#!/usr/bin/env bash
# Makes the Debian source and binary packages of this tree with dpkg-buildpackage: the orig
# tarball of the project's files (without debian/), unpacked in WORK-DIR with debian/ beside it,
# built there, and the .dsc, tarballs, .deb files, .buildinfo and .changes moved into OUT-DIR.
# Prints the program's .deb last. ./package calls it; the package tests call it too.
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

# Built in parallel unless the caller's DEB_BUILD_OPTIONS say otherwise.
(cd "$tree" && dpkg-buildpackage -us -uc -Jauto "$@")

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
