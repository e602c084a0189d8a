#!/usr/bin/env bash
# The maker's repository's two packages: orvanta-archive-keyring holds exactly the public key
# the build was given, binary as apt's Signed-By reads it; orvanta-apt-source holds one deb822
# source, a conffile, for that repository signed by that key, and depends on the keyring. Both
# are for every architecture. Installed into a scratch root, purging orvanta-apt-source takes
# its source away.
#   aptsource.sh OUT-DIR KEY-FILE
. "$(dirname "$0")/common.sh"
out=$1 key=$2
need_deb "$out"
need gpg dpkg
need_made "$out" 'orvanta-archive-keyring_*_all.deb' && keyring=$made
need_made "$out" 'orvanta-apt-source_*_all.deb' && source=$made

for package in "$keyring" "$source"; do
    [ "$(dpkg-deb -f "$package" Architecture)" = all ] || fail "$(basename "$package") is not for every architecture"
    [ "$(dpkg-deb -f "$package" Version)" = "$(dpkg-deb -f "$deb" Version)" ] || fail "$(basename "$package") is not the program's version"
done
# Each package's own files, but for its copyright and changelog.
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | grep -v '/usr/share/\(doc\|lintian\)/'; }
diff -u <(echo "-rw-r--r-- root/root ./usr/share/keyrings/orvanta-archive-keyring.pgp") <(files "$keyring") \
    || fail "orvanta-archive-keyring holds other files (- expected, + found)"
diff -u <(echo "-rw-r--r-- root/root ./etc/apt/sources.list.d/orvanta.sources") <(files "$source") \
    || fail "orvanta-apt-source holds other files (- expected, + found)"
[ "$(dpkg-deb -f "$source" Depends)" = orvanta-archive-keyring ] || fail "orvanta-apt-source does not depend on the keyring"

dpkg-deb -x "$keyring" "$scratch/keyring"
pgp=$scratch/keyring/usr/share/keyrings/orvanta-archive-keyring.pgp
[ "$(head -c 5 "$pgp")" != "-----" ] || fail "the keyring is armored; apt's Signed-By wants a .pgp binary"
fingerprints() { gpg --batch --with-colons --show-keys -- "$1" 2>/dev/null | awk -F: '$1 == "fpr" { print $10 }'; }
[ -n "$(fingerprints "$key")" ] && [ "$(fingerprints "$pgp")" = "$(fingerprints "$key")" ] \
    || fail "the keyring does not hold exactly the key the build was given"
! gpg --batch --with-colons --show-keys -- "$pgp" 2>/dev/null | grep -q '^\(sec\|ssb\):' || fail "the keyring holds a secret key"

dpkg-deb -x "$source" "$scratch/source"
sources=$scratch/source/etc/apt/sources.list.d/orvanta.sources
while IFS='|' read -r field value; do
    grep -qxF "$field: $value" "$sources" || fail "orvanta.sources has no '$field: $value'"
done <<'EOF_FIELDS'
Types|deb
URIs|http://127.0.0.1:9/orvanta
Suites|stable
Components|main
Signed-By|/usr/share/keyrings/orvanta-archive-keyring.pgp
EOF_FIELDS
[ "$(dpkg-deb -I "$source" conffiles)" = /etc/apt/sources.list.d/orvanta.sources ] || fail "orvanta.sources is no conffile"

# Installed and purged with dpkg in a scratch root that knows this machine's packages.
root=$scratch/target admin=$scratch/target/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
dpkg --root="$root" --force-script-chrootless --install "$keyring" "$source" >"$scratch/install.txt" 2>&1 \
    || fail "dpkg --install failed: $(cat "$scratch/install.txt")"
[ -f "$root/etc/apt/sources.list.d/orvanta.sources" ] || fail "the source is not installed"
dpkg --root="$root" --force-script-chrootless --purge orvanta-apt-source >"$scratch/purge.txt" 2>&1 \
    || fail "dpkg --purge failed: $(cat "$scratch/purge.txt")"
[ ! -e "$root/etc/apt/sources.list.d/orvanta.sources" ] || fail "the purge left orvanta.sources"
[ -f "$root/usr/share/keyrings/orvanta-archive-keyring.pgp" ] || fail "the purge of the source took the keyring too"
echo "PASS: the repository's keyring and source packages"
