#!/usr/bin/env bash
# The fixture of the package tests: makes the source and binary packages once per run, as
# ./package does, in WORK-DIR and moves them into OUT-DIR (skipped where Debian's build tools
# are missing). Its build runs no tests: the suite that built them runs them. The maker's apt
# repository packages are made too, with a key of the test's own and a loopback address.
#   build.sh SOURCE-DIR WORK-DIR OUT-DIR
. "$(dirname "$0")/common.sh"
need dpkg-buildpackage dpkg-checkbuilddeps dh xz gpg
(cd "$1" && dpkg-checkbuilddeps -P nocheck,pkg.orvanta.apt) 2>&1 || skip "the build dependencies are not all installed"
rm -rf -- "$3"
mkdir -p -- "$3"
mkdir -m 700 "$scratch/gnupg"
gpg --homedir "$scratch/gnupg" --batch --passphrase '' --quick-generate-key "Orvanta tests <tests@orvanta.invalid>" \
    ed25519 sign never 2>/dev/null || fail "gpg made no key"
gpg --homedir "$scratch/gnupg" --batch --armor --export >"$3/../package-apt-key.asc"
gpgconf --homedir "$scratch/gnupg" --kill gpg-agent 2>/dev/null || true
export ORVANTA_APT_KEY=$3/../package-apt-key.asc ORVANTA_APT_URL=http://127.0.0.1:9/orvanta
# The build's own output is kept, and its end shown when it fails.
log="$3/../package-build.log"
if ! DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" bash "$1/scripts/build-package.sh" "$2" "$3" >"$log" 2>&1; then
    tail -n 40 -- "$log"
    fail "scripts/build-package.sh failed"
fi
deb=$(tail -n 1 -- "$log")
[ -f "$deb" ] || fail "scripts/build-package.sh printed no package path: $deb"
echo "PASS: built $(cd "$3" && echo *)"
