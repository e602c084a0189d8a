#!/usr/bin/env bash
# A software centre's view of the published repository: after apt-get update, appstreamcli
# finds the program by its name and summary, with its icon, as it reads the lists apt fetched.
# The catalog is built in a mount namespace of its own, with empty /var/lib and /var/cache
# but for apt's lists, so that the machine's own catalog stays untouched.
#   appstream.sh ORVANTA-PUBLISH SOURCE-DIR
. "$(dirname "$0")/common.sh"
repo=$scratch/repo
unshare -rm true 2>/dev/null || { echo "SKIP: no mount namespace can be made here"; exit 77; }

make_key maker
make_deb "$scratch/out" tiny 1.0-1 "$arch"
make_deb "$scratch/out" tinydata 1.0-1 all
publish --secret "$scratch/maker.asc" --from "$scratch/out" --to "$repo"
[ "$status" -eq 0 ] || fail "publishing failed: $(cat "$scratch/tool.err")"
start_server "$repo"
apt_setup "$repo/orvanta-archive-keyring.asc"
apt-get update >"$scratch/apt.log" 2>&1 || fail "apt-get update failed: $(cat "$scratch/apt.log")"

# appstreamcli reads apt's lists at their fixed place, and keeps its catalog and icons at its own.
found=$(unshare -rm bash -c '
    set -e
    mount -t tmpfs none /var/lib
    mount -t tmpfs none /var/cache
    mkdir -p /var/lib/apt/lists
    mount --bind "$1" /var/lib/apt/lists
    appstreamcli refresh-cache --force --source=os >/dev/null
    appstreamcli search tiny
    ls /var/lib/swcatalog/icons/*/64x64' bash "$apt_lists" 2>&1) || fail "appstreamcli failed: $found"
for line in "Identifier: org.example.tiny [desktop-application]" "Name: Tiny Primes" \
    "Summary: Counts tiny primes for the tests" "Package: tiny" "org.example.tiny.png"; do
    grep -qxF -- "$line" <<<"$found" || fail "appstreamcli search tiny lacks \"$line\": $found"
done
echo "PASS: a software centre finds the published program with its name, summary and icon"
