#!/usr/bin/env bash
# The apt repository orvanta-publish makes, as users' machines meet it: its layout, its
# signatures by gpgv, and apt itself over loopback taking the packages, the DEP-11 data and the
# Valid-Until date; then a newer version published over it, and the same one signed again.
#   repository.sh ORVANTA-PUBLISH SOURCE-DIR
. "$(dirname "$0")/common.sh"
repo=$scratch/repo

make_key maker
# A build folder as ./package leaves it: the program, a package of its source built for all
# architectures, a library of another source, its debug symbols and what else the build wrote.
# The files' names say nothing the repository takes: the pool is named from the control fields.
out=$scratch/out-1.0
make_deb "$out" tiny 1.0-1 "$arch"
make_deb "$out" tinydata 1.0-1 all "Source: tiny"
make_deb "$out" libtiny0 1.0-1 "$arch"
make_deb "$out" tiny-dbgsym 1.0-1 "$arch" "Source: tiny" "Auto-Built-Package: debug-symbols"
mv "$out/tinydata_1.0-1_all.deb" "$out/renamed_9.9_$foreign_arch.deb"
echo "not a package" >"$out/tiny_1.0-1_$arch.changes"

publish --secret "$scratch/maker.asc" --from "$out" --to "$repo" --valid-days 10
[ "$status" -eq 0 ] || fail "the first publish failed: $(cat "$scratch/tool.err")"
grep -q 'tiny-dbgsym 1.0-1.*debug symbols' "$scratch/tool.out" \
    || fail "the output does not say that the debug symbols were left out: $(cat "$scratch/tool.out")"

# The layout the sources file and the software centres rely on.
diff -u - <(cd "$repo" && find . -mindepth 1 -printf '%P\n' | sort) <<EOF || fail "the repository's layout differs (- expected, + found)"
.orvanta-apt-repository
dists
dists/stable
dists/stable/InRelease
dists/stable/Release
dists/stable/Release.gpg
dists/stable/main
dists/stable/main/binary-$arch
dists/stable/main/binary-$arch/Packages
dists/stable/main/binary-$arch/Packages.gz
dists/stable/main/binary-$arch/Packages.xz
dists/stable/main/dep11
dists/stable/main/dep11/Components-$arch.yml
dists/stable/main/dep11/Components-$arch.yml.gz
dists/stable/main/dep11/icons-128x128.tar
dists/stable/main/dep11/icons-128x128.tar.gz
dists/stable/main/dep11/icons-48x48.tar
dists/stable/main/dep11/icons-48x48.tar.gz
dists/stable/main/dep11/icons-64x64.tar
dists/stable/main/dep11/icons-64x64.tar.gz
orvanta-archive-keyring.asc
orvanta-archive-keyring.pgp
pool
pool/main
pool/main/libt
pool/main/libt/libtiny0
pool/main/libt/libtiny0/libtiny0_1.0-1_$arch.deb
pool/main/t
pool/main/t/tiny
pool/main/t/tiny/tiny_1.0-1_$arch.deb
pool/main/t/tiny/tinydata_1.0-1_all.deb
EOF
# Any web server may send every file.
odd=$(find "$repo" \( -type d ! -perm 755 \) -o \( -type f ! -perm 644 \) -o ! \( -type d -o -type f \))
[ -z "$odd" ] || fail "entries that are not folders of mode 755 or files of mode 644: $odd"
cmp -s "$out/renamed_9.9_$foreign_arch.deb" "$repo/pool/main/t/tiny/tinydata_1.0-1_all.deb" || fail "the pool's tinydata is not the file given"

# The public key alone, in both forms, and both signatures made by the maker's key.
cmp -s "$repo/orvanta-archive-keyring.pgp" <(gpg --dearmor <"$repo/orvanta-archive-keyring.asc") \
    || fail "orvanta-archive-keyring.asc is not the armored orvanta-archive-keyring.pgp"
keys=$(gpg --batch --with-colons --show-keys "$repo/orvanta-archive-keyring.pgp")
[ "$(awk -F: '$1 == "pub" || $1 == "sec"' <<<"$keys" | cut -d: -f1)" = pub ] || fail "the keyring is not one public key: $keys"
grep -q "^fpr:.*:$(cat "$scratch/maker.fpr"):" <<<"$keys" || fail "the keyring holds another key than the maker's: $keys"
dists=$repo/dists/stable
for signed in "$dists/InRelease" "$dists/Release.gpg $dists/Release"; do
    # shellcheck disable=SC2086
    gpgv --keyring "$repo/orvanta-archive-keyring.pgp" $signed 2>"$scratch/gpgv" || fail "gpgv refuses $signed: $(cat "$scratch/gpgv")"
done
[ "$(gpg --batch --decrypt "$dists/InRelease" 2>/dev/null)" = "$(cat "$dists/Release")" ] \
    || fail "InRelease does not sign the same text as Release"

# The release's fields, and a lifetime of exactly the days asked.
release=$dists/Release
for field in "Suite: stable" "Codename: stable" "Components: main" "Architectures: $arch"; do
    grep -qx "$field" "$release" || fail "Release has no \"$field\": $(cat "$release")"
done
date1=$(date -d "$(release_field "$release" Date)" +%s)
until1=$(date -d "$(release_field "$release" Valid-Until)" +%s)
[ $((until1 - date1)) -eq $((10 * 86400)) ] || fail "Valid-Until is not 10 days after Date: $(grep -E '^(Date|Valid-Until):' "$release")"
[ $(($(date +%s) - date1)) -lt 300 ] || fail "Release is not dated now: $(release_field "$release" Date)"
for file in "dep11/Components-$arch.yml" "dep11/Components-$arch.yml.gz" dep11/icons-{48x48,64x64,128x128}.tar{,.gz} \
    "binary-$arch/Packages" "binary-$arch/Packages.gz"; do
    sed -n '/^SHA256:/,/^[^ ]/p' "$release" | grep -q " main/$file\$" || fail "Release's SHA256 list lacks main/$file"
done

# apt's own view: it checks InRelease against the key at the repository's root, each index
# against Release, each package against its index, and the dates.
start_server "$repo"
apt_setup "$repo/orvanta-archive-keyring.pgp"
apt-get update >"$scratch/apt.log" 2>&1 || fail "apt-get update failed: $(cat "$scratch/apt.log")"
! grep -E '^(W|E):' "$scratch/apt.log" || fail "apt-get update warned: $(cat "$scratch/apt.log")"
while read -r package expected; do
    [ "$(candidate "$package")" = "$expected" ] || fail "apt's candidate for $package is $(candidate "$package"), not $expected"
done <<EOF
tiny 1.0-1
tinydata 1.0-1
libtiny0 1.0-1
tiny-dbgsym (none)
EOF
(cd "$scratch" && apt-get download tiny >/dev/null 2>&1) || fail "apt-get download tiny failed"
cmp -s "$out/tiny_1.0-1_$arch.deb" "$scratch/tiny_1.0-1_$arch.deb" || fail "apt downloaded another tiny than the one published"
for list in "dep11_Components-$arch.yml.gz" dep11_icons-{48x48,64x64,128x128}.tar.gz; do
    ls "$apt_lists"/*"_dists_stable_main_$list" >/dev/null 2>&1 || fail "apt did not take main/$list: $(ls "$apt_lists")"
done
yaml=$(gzip -dc "$apt_lists"/*"_dists_stable_main_dep11_Components-$arch.yml.gz")
for line in "Origin: orvanta-stable-main" "ID: org.example.tiny" "Package: tiny" "  C: Tiny Primes" "  - name: org.example.tiny.png"; do
    grep -qxF -- "$line" <<<"$yaml" || fail "the DEP-11 data lacks \"$line\": $yaml"
done
[ "$(tar -tzf "$dists/main/dep11/icons-64x64.tar.gz")" = org.example.tiny.png ] || fail "icons-64x64.tar.gz does not hold the icon alone"

# Stale: one day before Valid-Until apt still takes the release, one day after it refuses it.
faketime '+9 days' apt-get update >"$scratch/apt.log" 2>&1 || fail "apt refused the release before Valid-Until: $(cat "$scratch/apt.log")"
if faketime '+11 days' apt-get update >"$scratch/apt.log" 2>&1 || ! grep -q 'is expired' "$scratch/apt.log"; then
    fail "apt took the release after Valid-Until: $(cat "$scratch/apt.log")"
fi
# What apt kept at a faked time would make it ask the server for files newer than that.
apt_setup "$repo/orvanta-archive-keyring.pgp"

# A newer version, with the key in binary form: it replaces the older one, the rest stays.
out=$scratch/out-1.1
make_deb "$out" tiny 1.1-1 "$arch"
publish --secret "$scratch/maker.pgp" --from "$out" --to "$repo"
[ "$status" -eq 0 ] || fail "publishing tiny 1.1-1 failed: $(cat "$scratch/tool.err")"
[ ! -e "$repo/pool/main/t/tiny/tiny_1.0-1_$arch.deb" ] || fail "tiny 1.0-1 stayed in the pool"
date2=$(date -d "$(release_field "$release" Date)" +%s)
until2=$(date -d "$(release_field "$release" Valid-Until)" +%s)
[ $((until2 - date2)) -eq $((30 * 86400)) ] || fail "Valid-Until is not 30 days after Date by default"
apt-get update >"$scratch/apt.log" 2>&1 || fail "apt-get update after 1.1-1 failed: $(cat "$scratch/apt.log")"
for package in tiny tinydata libtiny0; do
    expected=1.0-1
    [ $package != tiny ] || expected=1.1-1
    [ "$(candidate $package)" = $expected ] || fail "after 1.1-1, apt's candidate for $package is $(candidate $package)"
done
gzip -dc "$apt_lists"/*"_dists_stable_main_dep11_Components-$arch.yml.gz" | grep -qx 'ID: org.example.tiny' \
    || fail "the DEP-11 data lost tiny when it was replaced"

# Signed again with nothing new: a later Date and Valid-Until, the same packages.
packages=$(cat "$dists/main/binary-$arch/Packages")
sleep 1
publish --secret "$scratch/maker.pgp" --to "$repo"
[ "$status" -eq 0 ] || fail "signing the repository again failed: $(cat "$scratch/tool.err")"
date3=$(date -d "$(release_field "$release" Date)" +%s)
until3=$(date -d "$(release_field "$release" Valid-Until)" +%s)
[ "$date3" -gt "$date2" ] && [ "$until3" -gt "$until2" ] || fail "signing again did not move Date and Valid-Until on"
[ "$(cat "$dists/main/binary-$arch/Packages")" = "$packages" ] || fail "signing again changed the packages"
gpgv --keyring "$repo/orvanta-archive-keyring.pgp" "$dists/InRelease" 2>/dev/null || fail "gpgv refuses the new InRelease"
apt-get update >"$scratch/apt.log" 2>&1 || fail "apt-get update after signing again failed: $(cat "$scratch/apt.log")"
[ "$(candidate tiny)" = 1.1-1 ] || fail "after signing again, apt's candidate for tiny is $(candidate tiny)"
echo "PASS: apt takes the signed repository, its newer version and its renewal, and refuses it stale"
