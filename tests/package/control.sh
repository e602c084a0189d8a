#!/usr/bin/env bash
# The control fields: named orvanta_<version>-<revision>_<arch>.deb, this version with a Debian
# revision and this architecture, the
# fixed fields (Qt's own texts in the other languages and its Wayland plugin recommended, not
# required; the calculators the Calculator command starts suggested), an Installed-Size that
# fits the files, and Depends from dpkg-shlibdeps that apt resolves against this machine's
# package lists (offline: a simulation).
#   control.sh OUT-DIR VERSION
. "$(dirname "$0")/common.sh"
need_deb "$1"
version=$2
need dpkg apt-get
arch=$(dpkg --print-architecture)
full=$(dpkg-deb -f "$deb" Version)
[[ $full =~ ^${version//./\\.}-[0-9]+$ ]] || fail "the package's version $full is not $version with a Debian revision"
[ "$(basename "$deb")" = "orvanta_${full}_$arch.deb" ] || fail "the package is named $(basename "$deb")"

# The upload: the source package in format 3.0 (quilt) from an orig tarball without debian/,
# the program's package with its debug symbols, and the maker's repository's two packages.
upload_field() { sed -n "s/^$1: //p" "$changes"; }
[ "$(upload_field Architecture)" = "source all $arch" ] || fail "the upload's architectures are $(upload_field Architecture)"
[ "$(upload_field Binary)" = "orvanta orvanta-apt-source orvanta-archive-keyring orvanta-dbgsym" ] \
    || fail "the upload's packages are $(upload_field Binary)"
dsc=$(dirname "$changes")/orvanta_$full.dsc
[ "$(sed -n 's/^Format: //p' "$dsc")" = "3.0 (quilt)" ] || fail "the source package's format is not 3.0 (quilt)"
orig=$(dirname "$changes")/orvanta_$version.orig.tar.xz
tar -tJf "$orig" >"$scratch/orig.txt" || fail "no orig tarball $orig"
! grep -q '^[^/]*/debian/' "$scratch/orig.txt" || fail "the orig tarball holds debian/"
grep -qx "orvanta-$version/CMakeLists.txt" "$scratch/orig.txt" || fail "the orig tarball has no orvanta-$version/CMakeLists.txt"

# A field's first line.
field() { dpkg-deb -f "$deb" "$1" | head -n 1; }
while IFS='|' read -r name pattern; do
    [[ $(field "$name") =~ ^($pattern)$ ]] || fail "$name is '$(field "$name")', expected $pattern"
done <<EOT
Package|orvanta
Architecture|$arch
Section|math|science
Priority|optional
Maintainer|[^<>]+ <[^<>@ ]+@[^<>@ ]+>
Description|[a-z].{1,78}
Recommends|qt6-translations-l10n, qt6-wayland
Suggests|gnome-calculator \| kcalc \| galculator \| mate-calc
EOT
dpkg-deb -f "$deb" Description | sed 1d | grep '^ [A-Z]' >/dev/null || fail "the Description has no long text"

# Installed-Size in KiB: the files' size, give or take a KiB per entry.
unpack "$deb"
kib=$(find "$scratch/root" -type f -printf '%s\n' | awk '{ n += $1 } END { print int((n + 1023) / 1024) }')
entries=$(find "$scratch/root" | wc -l)
size=$(field Installed-Size)
[ "$size" -ge "$kib" ] && [ "$size" -le $((kib + entries)) ] || fail "Installed-Size $size for $kib KiB in $entries entries"

# What the binaries link, versioned as the libraries' shlibs say: not a hand-written list.
depends=$(field Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libprimesieve11; do
    [[ ", $depends" == *", $package (>= "* ]] || fail "Depends lacks a versioned $package: $depends"
done
# The updater's libraries are the portable folder's alone.
for package in libqt6network6 libsodium23; do
    [[ ", $depends" != *", $package "* ]] || fail "Depends names $package, which only the updater needs: $depends"
done
# Taking no lock, so that it may run beside an install.
plan=$(apt-get install --simulate -o Debug::NoLocking=true "$deb" 2>&1) \
    || fail "apt cannot install the package: $plan"
grep -q "^Inst orvanta " <<<"$plan" || fail "apt's plan does not install orvanta: $plan"
echo "PASS: control fields of orvanta $version for $arch, Depends resolve"
