#!/usr/bin/env bash
# The control fields: named orvanta_<version>_<arch>.deb, this version and architecture, the
# fixed fields (Qt's own texts in the other languages and its Wayland plugin recommended, not
# required), an Installed-Size that fits the files, and Depends from dpkg-shlibdeps that apt
# resolves against this machine's package lists (offline: a simulation).
#   control.sh OUT-DIR VERSION
. "$(dirname "$0")/common.sh"
need_deb "$1"
version=$2
need dpkg apt-get
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "orvanta_${version}_$arch.deb" ] || fail "the package is named $(basename "$deb")"

# A field's first line.
field() { dpkg-deb -f "$deb" "$1" | head -n 1; }
while IFS='|' read -r name pattern; do
    [[ $(field "$name") =~ ^($pattern)$ ]] || fail "$name is '$(field "$name")', expected $pattern"
done <<EOT
Package|orvanta
Version|${version//./\\.}
Architecture|$arch
Section|math|science
Priority|optional
Maintainer|[^<>]+ <[^<>@ ]+@[^<>@ ]+>
Description|[a-z].{1,78}
Recommends|qt6-translations-l10n, qt6-wayland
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
# Taking no lock, so that it may run beside an install.
plan=$(apt-get install --simulate -o Debug::NoLocking=true "$deb" 2>&1) \
    || fail "apt cannot install the package: $plan"
grep -q "^Inst orvanta " <<<"$plan" || fail "apt's plan does not install orvanta: $plan"
echo "PASS: control fields of orvanta $version for $arch, Depends resolve"
