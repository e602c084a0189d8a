#!/usr/bin/env bash
# Install and purge with dpkg in a scratch root that knows this machine's installed packages:
# dpkg itself finds Depends satisfied, lays exactly the package's files, and its purge leaves
# the root as it was, with no trace in dpkg's database.
#   installpurge.sh OUT-DIR
. "$(dirname "$0")/common.sh"
need_deb "$1"
need dpkg dpkg-query
root=$scratch/target
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
# Every entry of the root with its type and mode; dpkg's own database changes by design.
tree() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o -printf '%y %m %p\n' | sort); }
before=$(tree)

dpkg --root="$root" --install "$deb" >"$scratch/install.txt" 2>&1 || fail "dpkg --install failed: $(cat "$scratch/install.txt")"
[ "$(dpkg-query --admindir="$admin" -W -f='${Status} ${Version}' orvanta)" = "install ok installed $(dpkg-deb -f "$deb" Version)" ] \
    || fail "dpkg does not record orvanta as installed"
diff -u <(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||; s|^$|/.|' | grep -v '^/\.$' | sort) \
        <(dpkg-query --admindir="$admin" -L orvanta | grep -v '^/\.$' | sort) \
    || fail "dpkg's record of the package's files differs from the package (- package, + recorded)"
while read -r path; do
    [ -e "$root$path" ] || fail "$path is not installed"
done < <(dpkg-query --admindir="$admin" -L orvanta)

dpkg --root="$root" --purge orvanta >"$scratch/purge.txt" 2>&1 || fail "dpkg --purge failed: $(cat "$scratch/purge.txt")"
diff -u <(echo "$before") <(tree) || fail "the purge left the root changed (- before, + after)"
left=$(find "$admin/info" -name 'orvanta.*')
[ -z "$left" ] || fail "dpkg's database keeps $left"
! dpkg-query --admindir="$admin" -W orvanta >/dev/null 2>&1 \
    || [ "$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' orvanta)" = "un " ] \
    || fail "dpkg still knows orvanta: $(dpkg-query --admindir="$admin" -W -f='${Status}' orvanta)"
echo "PASS: installed and purged in a scratch root, nothing left behind"
