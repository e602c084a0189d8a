#!/usr/bin/env bash
# What the repository's build settings refuse before anything is built: an address that is not
# http or https, and a key file that is no key or holds a secret key, which the maker surely did
# not mean to publish in the keyring package.
#   aptsettings.sh SOURCE-DIR
. "$(dirname "$0")/common.sh"
need gpg dpkg-parsechangelog xz
home=$scratch/gnupg
mkdir -m 700 "$home"
for name in one two; do
    gpg --homedir "$home" --batch --passphrase '' --quick-generate-key "$name <$name@orvanta.invalid>" ed25519 sign never 2>/dev/null \
        || fail "gpg made no key"
done
gpg --homedir "$home" --batch --armor --export one@orvanta.invalid >"$scratch/public.asc"
gpg --homedir "$home" --batch --armor --export-secret-keys one@orvanta.invalid >"$scratch/secret.asc"
echo "not a key" >"$scratch/text.asc"
gpgconf --homedir "$home" --kill gpg-agent 2>/dev/null || true

# key file | address | what the refusal says
while IFS='|' read -r key url says; do
    out=$scratch/out-$RANDOM
    code=0
    ORVANTA_APT_KEY=$scratch/$key ORVANTA_APT_URL=$url DEB_BUILD_OPTIONS=nocheck \
        bash "$1/scripts/build-package.sh" "$scratch/work" "$out" >"$scratch/log" 2>&1 || code=$?
    [ "$code" -ne 0 ] || fail "$key with '$url' was not refused"
    grep -qF -- "$says" "$scratch/log" || fail "$key with '$url': no '$says' in: $(cat "$scratch/log")"
    ! grep -q 'dpkg-buildpackage' "$scratch/log" || fail "$key with '$url' was refused only after building"
    ! ls "$out"/*.deb >/dev/null 2>&1 || fail "$key with '$url' made packages"
done <<'EOF_ROWS'
secret.asc|http://127.0.0.1/apt|holds a secret key; give the public key alone
text.asc|http://127.0.0.1/apt|is no OpenPGP key file
missing.asc|http://127.0.0.1/apt|is no OpenPGP key file
public.asc|ftp://127.0.0.1/apt|ORVANTA_APT_URL must be the repository's http or https address
public.asc||ORVANTA_APT_URL must be the repository's http or https address
public.asc|http://127.0.0.1/a b|ORVANTA_APT_URL must be the repository's http or https address
EOF_ROWS
echo "PASS: the repository's settings are refused before building when they cannot be right"
