#!/usr/bin/env bash
# The packages are reproducible: the project's files copied as another clone would hold them, in
# a folder of another name and depth, under another umask and time zone and at a later time,
# build into .deb files byte for byte the fixture's. Given no repository key, that build makes
# neither of the repository's packages and says why.
#   reproducible.sh SOURCE-DIR OUT-DIR
. "$(dirname "$0")/common.sh"
source_dir=$1
need_deb "$2"
need sha256sum
clone=$scratch/another/clone-at-a-deeper-path
copy_tree "$source_dir" "$clone"
[ "$(stat -c %a "$clone/CMakeLists.txt")" = 600 ] || fail "the copy does not carry the other umask"
(umask 077 && unset ORVANTA_APT_KEY ORVANTA_APT_URL && TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS=nocheck \
    bash "$clone/scripts/build-package.sh" "$scratch/work" "$scratch/out") >"$scratch/build.log" 2>&1 \
    || { tail -n 40 "$scratch/build.log" >&2; fail "the second build failed"; }
for package in "$deb" "$dbgsym"; do
    name=$(basename "$package")
    first=$(sha256sum <"$package") second=$(sha256sum <"$scratch/out/$name")
    echo "$name: ${first%% *} ${second%% *}"
    [ "$first" = "$second" ] || fail "$name differs between the two builds"
done
grep -q "^No ORVANTA_APT_KEY: orvanta-archive-keyring and orvanta-apt-source are not made" "$scratch/build.log" \
    || fail "the build without a key did not say why it makes no repository packages"
! ls "$scratch/out"/orvanta-ap*.deb "$scratch/out"/orvanta-ar*.deb >/dev/null 2>&1 \
    || fail "the build without a key made repository packages"
echo "PASS: two builds from two folders give the same packages"
