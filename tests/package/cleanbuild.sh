#!/usr/bin/env bash
# The source package that package_build made, built as Debian's build daemons build it: in a
# clean chroot of the buildd variant holding only its Build-Depends, by an unprivileged user,
# without network (so that nothing it needs comes from elsewhere), with the tests the build runs.
# The packages must hold the same files as the fixture's; the debug symbols' names are build
# ids, which other library versions in the chroot may change.
#   cleanbuild.sh OUT-DIR
. "$(dirname "$0")/common.sh"
need_deb "$1"
need unshare chroot ip
version=$(dpkg-deb -f "$deb" Version)
dsc=orvanta_$version.dsc
mkdir -p "$scratch/source"
for file in "$dsc" $(sed -n '/^Files:/,/^[^ ]/{ /^ /{ s/.* //; p; }; }' "$1/$dsc"); do
    cp -- "$1/$file" "$scratch/source/"
done
# Run by mmdebstrap in the finished chroot ($1), whose /proc and /dev it has mounted: the build
# dependencies from the archive, then the build with the network cut off but for loopback.
cat >"$scratch/hook" <<HOOK
#!/bin/sh
set -e
cp -r "$scratch/source" "\$1/build"
chroot "\$1" apt-get build-dep -y -qq --no-install-recommends "/build/$dsc" >"$scratch/deps.log" 2>&1
chown -R 65534:65534 "\$1/build"
unshare --net sh -c 'ip link set lo up && exec chroot --userspec=65534:65534 "\$1" env -i PATH=/usr/bin:/bin \
    HOME=/build sh -c "cd /build && dpkg-source -x $dsc src && cd src && dpkg-buildpackage -us -uc -b -Jauto"' \
    sh "\$1" >"$scratch/build.log" 2>&1
cp "\$1"/build/*.deb "$scratch/"
HOOK
chmod +x "$scratch/hook"
make_system buildd /dev/null --customize-hook="$scratch/hook" || true
[ -s "$scratch/build.log" ] || { cat "$scratch/deps.log" >&2 2>/dev/null; fail "the build did not start"; }
# On a failure, the failed tests' own lines and the build's end.
ls "$scratch"/orvanta_*.deb >/dev/null 2>&1 \
    || { { grep -E -A12 '^FAIL!' "$scratch/build.log"; tail -n 30 "$scratch/build.log"; } >&2; fail "the clean build failed"; }
grep -E '^100% tests passed' "$scratch/build.log" || fail "the clean build did not pass its tests"
for package in orvanta orvanta-dbgsym; do
    built=$scratch/${package}_${version}_$(dpkg --print-architecture).deb
    [ -f "$built" ] || fail "the clean build made no $(basename "$built")"
    list() {
        dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }' \
            | sed -E 's,/\.build-id/[0-9a-f]{2}/[0-9a-f]+\.debug$,/.build-id/ID/ID.debug,; s,/\.build-id/[0-9a-f]{2}/$,/.build-id/ID/,' | sort
    }
    diff -u <(list "$1/$(basename "$built")") <(list "$built") \
        || fail "the clean build's $package holds other files (- fixture, + clean build)"
done
echo "PASS: built in a clean buildd chroot without network, its tests passed"
