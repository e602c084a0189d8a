#!/usr/bin/env bash
# The package cpack makes: Orvanta-<version>-Linux.tar.gz unpacking to the one folder
# Orvanta-<version>-Linux/ that holds exactly layout.txt, executable bits kept.
# Usage: releasepackage.sh CPACK BUILD-DIR LAYOUT-FILE VERSION
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 layout=$3 version=$4

top=Orvanta-$version-Linux
(cd "$scratch" && "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null) || fail "cpack failed"
tarball=$scratch/package/$top.tar.gz
[ -f "$tarball" ] || fail "no $top.tar.gz; cpack made: $(ls "$scratch/package")"

tops=$(tar tzf "$tarball" | cut -d/ -f1 | sort -u)
[ "$tops" = "$top" ] || fail "the package must unpack to the one folder $top, not: $tops"
mkdir "$scratch/unpacked"
tar xzf "$tarball" -C "$scratch/unpacked"
diff -u <(expected_entries "$layout") <(entries "$scratch/unpacked/$top") \
    || fail "the package's folder differs from layout.txt (- expected, + found)"
echo "PASS: $top.tar.gz unpacks to one folder holding exactly layout.txt"
