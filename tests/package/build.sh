#!/usr/bin/env bash
# The fixture of the package tests: builds the package build once per run, as ./package does,
# in BUILD-DIR and writes the .deb into OUT-DIR (skipped where Debian's build tools are missing).
#   build.sh SOURCE-DIR BUILD-DIR OUT-DIR
. "$(dirname "$0")/common.sh"
need dpkg-deb dpkg-buildflags dpkg-shlibdeps strip gzip
rm -f -- "$3"/orvanta_*.deb
mkdir -p -- "$3"
# The build's own output is kept, and its end shown when it fails.
log="$3/build-deb.log"
if ! bash "$1/scripts/build-deb.sh" "$2" "$3" > "$log"; then
    tail -n 40 -- "$log"
    fail "scripts/build-deb.sh failed"
fi
deb=$(tail -n 1 -- "$log")
[ -f "$deb" ] || fail "scripts/build-deb.sh printed no package path: $deb"
echo "PASS: built $deb"
