#!/usr/bin/env bash
# The program folder `cmake --install` lays: exactly the entries of layout.txt with their
# executable bits, the desktop icons at their sizes, and a folder the maker's publishing tool
# takes whole, apart from the icons, which the running program does not need.
# Usage: releasefolder.sh CMAKE BUILD-DIR LAYOUT-FILE ORVANTA-PUBLISH
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2 layout=$3 publish=$4

folder=$scratch/Orvanta
"$cmake" --install "$build" --prefix "$folder" >/dev/null || fail "cmake --install failed"

diff -u <(expected_entries "$layout") <(entries "$folder") || fail "the program folder differs from layout.txt (- expected, + found)"

for size in 16 24 32 48 64 128 256; do
    [ "$(png_size "$folder/icons/orvanta-$size.png")" = "${size}x$size" ] || fail "icons/orvanta-$size.png is not $size x $size"
done

# Every file of the folder proper goes into an update; the icons folder stays out of it.
"$publish" keygen --secret "$scratch/key" --public "$scratch/key.pub" >/dev/null || fail "orvanta-publish keygen failed"
"$publish" make --secret "$scratch/key" --version 1.2.3.4 --from "$folder" --to "$scratch/site" >/dev/null \
    || fail "orvanta-publish make refused the installed folder"
diff -u <(expected_entries "$layout" | awk '$2 != "folder" && $1 !~ /\// { print $1 }') \
        <(ls "$scratch/site/wuOrvanta" | grep -vx 'Orvanta\.INF\|Orvanta\.INF\.sig' | sort) \
    || fail "the published update does not carry exactly the folder's files (- expected, + published)"
echo "PASS: the program folder holds exactly layout.txt, and publishes as an update"
