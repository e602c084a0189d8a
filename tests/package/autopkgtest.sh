#!/usr/bin/env bash
# The source package's autopkgtest (debian/tests) on the packages of the upload, in a chroot
# testbed of this machine's release: the installed program answers with its version. Root only.
#   autopkgtest.sh OUT-DIR
# The testbed's /proc and /dev are mounted in a mount namespace of the test's own.
if [ -z "${ORVANTA_TESTBED_MOUNTS:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
    ORVANTA_TESTBED_MOUNTS=namespace exec unshare --mount --propagation private -- bash "$0" "$@"
fi
. "$(dirname "$0")/common.sh"
need_deb "$1"
need autopkgtest autopkgtest-virt-chroot
[ "${ORVANTA_TESTBED_MOUNTS:-}" = namespace ] || skip "the chroot testbed needs root and a mount namespace"
testbed=$scratch/testbed
make_system apt "$testbed" --include=ca-certificates || fail "no testbed system"
mount -t proc proc "$testbed/proc"
mount --rbind /dev "$testbed/dev"
trap 'umount -l "$testbed/proc" "$testbed/dev" 2>/dev/null; rm -rf -- "$scratch"' EXIT
code=0
autopkgtest --apt-upgrade --output-dir="$scratch/results" "$changes" -- chroot "$testbed" >"$scratch/log" 2>&1 || code=$?
grep -E '^[a-z-]+ +(PASS|FAIL|SKIP|flaky)' "$scratch/log" || true
# 8: every test that ran is superficial, as a test of --version alone is.
[ "$code" -eq 0 ] || [ "$code" -eq 8 ] || { tail -n 40 "$scratch/log" >&2; fail "autopkgtest exited with $code"; }
grep -qE '^version +PASS' "$scratch/log" || fail "the version test did not pass"
echo "PASS: the autopkgtest passes in a chroot testbed"
