#!/usr/bin/env bash
# Whether a built program holds the self-updater, read off its file: the libraries it needs
# (readelf), the signing functions it imports (nm), its update address, key and the wizard's
# classes (strings). A program with the updater only verifies: it never imports a function that
# makes keys or signs.
# Usage: updater.sh PROGRAM with|without UPDATE-URL [UPDATE-KEY]
set -euo pipefail
export LC_ALL=C
program=$1 expected=$2 url=$3 key=${4:-}
for tool in readelf nm strings; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -f "$program" ] || { echo "FAIL: no program $program" >&2; exit 1; }

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
signing=$(nm -D --undefined-only "$program" | awk '{ print $NF }' | grep '^crypto_sign' || true)
text=$(strings -n 6 "$program")
holds() { grep -qF -- "$2" <<<"$1"; }

failures=()
# What: a text that names it; where: needed, text; whether the updater brings it.
while IFS='|' read -r what where pattern; do
    [ -n "$pattern" ] || continue
    if holds "${!where}" "$pattern"; then found=with; else found=without; fi
    [ "$found" = "$expected" ] || failures+=("$what: the program is $expected the updater, yet it is $found $pattern")
done <<EOF
Qt Network|needed|libQt6Network.so
libsodium|needed|libsodium.so
the check of a signature|signing|crypto_sign_verify_detached
the update address|text|$url
the update key|text|$key
the update component|text|TWebUpdate
the wizard|text|UpdateWizardDialog
EOF
# Neither kind makes keys or signs: that is the maker's tool's alone.
while IFS= read -r function; do
    [ -z "$function" ] || [ "$function" = crypto_sign_verify_detached ] \
        || failures+=("the program imports $function, which only the maker's tool may use")
done <<<"$signing"

if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    echo "needs: $(tr '\n' ' ' <<<"$needed")" >&2
    exit 1
fi
echo "PASS: $program is $expected the self-updater"
