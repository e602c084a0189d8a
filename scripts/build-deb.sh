#!/usr/bin/env bash
# Configures and builds the package build in BUILD-DIR (Release, Debian's hardening flags),
# stages its install rules with DESTDIR, strips as dh_strip does, writes the control file with
# Depends from dpkg-shlibdeps and builds OUT-DIR/orvanta_<version>_<arch>.deb, whose path it
# prints last. ./package calls it; the package tests call it for a build of their own.
#   build-deb.sh BUILD-DIR OUT-DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${1:?build directory}")
out=$(realpath -m -- "${2:?output directory}")
umask 022
export LC_ALL=C

# From the source folder, whose path the flags' -ffile-prefix-map takes out of the binaries.
cd "$source_dir"
# Debian's flags, all hardening on (bindnow too, as for a program that faces user input).
# CMake reads no CPPFLAGS, so they join the compilers' flags as debhelper does; given on every
# configure, they also reach a build tree configured before.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$source_dir" -B "$build" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DORVANTA_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF -DORVANTA_BUILD_TOOLS=OFF \
    -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target Orvanta Kestrilon Murabeth orvanta_package_files

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(sed -n 's/^Version: //p' "$build/release/package/control")
arch=$(dpkg --print-architecture)
libdir=$(cache CMAKE_INSTALL_LIBDIR)

# Staged where dpkg-shlibdeps expects a package's files, beside a debian/control of its own.
work=$build/deb
stage=$work/debian/orvanta
rm -rf -- "$work"
DESTDIR=$stage cmake --install "$build" >/dev/null
# dh_strip's options: shared objects lose their unneeded symbols, both lose comments and notes.
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/orvanta"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$stage/usr/$libdir/orvanta/"*.dll

# DEBIAN marks the package's root for dpkg-shlibdeps too.
mkdir -p "$stage/DEBIAN"
printf 'Source: orvanta\n\nPackage: orvanta\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -l"$stage/usr/$libdir/orvanta" \
    debian/orvanta/usr/bin/orvanta debian/orvanta/usr/"$libdir"/orvanta/*.dll | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# Installed-Size as dpkg-gencontrol counts it: KiB per file rounded up, one per other entry.
size=$(find "$stage" -mindepth 1 -path "$stage/DEBIAN" -prune -o -type f -printf '%s\n' -o -printf '0\n' \
    | awk '{ n += ($1 == 0) ? 1 : int(($1 + 1023) / 1024) } END { print n }')

# As dh_md5sums writes them, so that debsums can check an installed copy.
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
{
    grep -v '^Description:\|^ ' "$build/release/package/control"
    echo "Architecture: $arch"
    echo "Installed-Size: $size"
    echo "Depends: $depends"
    sed -n '/^Description:/,$p' "$build/release/package/control"
} >"$stage/DEBIAN/control"

mkdir -p "$out"
deb=$out/orvanta_${version}_$arch.deb
dpkg-deb --build --root-owner-group "$stage" "$deb" >/dev/null
echo "$deb"
