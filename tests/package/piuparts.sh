#!/usr/bin/env bash
# piuparts on the program's package in a minimal system of this machine's release: install and
# purge, and an upgrade from the previous release's package (built from its commit, the last one
# that made the package by hand) to this one. Root only.
#   piuparts.sh SOURCE-DIR OUT-DIR
. "$(dirname "$0")/common.sh"
source_dir=$1
need_deb "$2"
need piuparts apt-ftparchive git
[ "$(id -u)" -eq 0 ] || skip "piuparts needs root"
previous=593c280e76cc21eac12c138f71e7bd872cb9b096
git -C "$source_dir" cat-file -e "$previous^{commit}" 2>/dev/null || skip "no history of the previous release here"

# The previous release's package, made by that commit's own script, in a flat repository that
# apt in the scratch system installs from before the upgrade.
old=$scratch/previous
mkdir -p "$old/source" "$old/repository"
git -C "$source_dir" archive "$previous" | tar -x -C "$old/source"
bash "$old/source/scripts/build-deb.sh" "$old/build" "$old/repository" >"$old/build.log" 2>&1 \
    || { tail -n 30 "$old/build.log" >&2; fail "the previous release's package did not build"; }
(cd "$old/repository" && apt-ftparchive packages . >Packages)
old_version=$(sed -n 's/^Version: //p' "$old/repository/Packages")
new_version=$(dpkg-deb -f "$deb" Version)
dpkg --compare-versions "$old_version" lt "$new_version" \
    || fail "this package's version $new_version does not follow the previous release's $old_version"

base=$scratch/base.tar.gz
make_system minbase "$base" || fail "no minimal system for piuparts"
. /etc/os-release
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
    | sed -n 's/^URIs: *//p; s/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' | tr ' ' '\n' | grep -v security | head -n 1 || true)
[ -n "$mirror" ] || skip "no Debian mirror among this machine's apt sources"
# The upgrade: apt installs the previous release from the extra repository, then the package
# itself is installed over it, and purged.
piuparts --basetgz="$base" --distribution="$VERSION_CODENAME" --mirror="$mirror main" \
    --bindmount="$old/repository" --extra-repo="deb [trusted=yes] file://$old/repository ./" \
    "$deb" >"$scratch/piuparts.log" 2>&1 \
    || { grep -E '^[0-9:m.]+s (ERROR|FAIL)' -A20 "$scratch/piuparts.log" | head -n 80 >&2; tail -n 20 "$scratch/piuparts.log" >&2; fail "piuparts failed"; }
grep -E 'INFO: (PASS|Installation)' "$scratch/piuparts.log"
grep -q 'PASS: All tests' "$scratch/piuparts.log" || fail "piuparts did not pass all its tests"
grep -qF "Unpacking orvanta ($new_version) over ($old_version)" "$scratch/piuparts.log" \
    || fail "piuparts did not upgrade from $old_version to $new_version"
echo "PASS: piuparts installs, upgrades from the previous release and purges"
