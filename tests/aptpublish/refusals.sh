#!/usr/bin/env bash
# What orvanta-publish apt refuses: each case says why in one line, exits non-zero and leaves
# every folder it was pointed at as it was, a published repository above all.
#   refusals.sh ORVANTA-PUBLISH SOURCE-DIR
. "$(dirname "$0")/common.sh"
targets=$scratch/targets
repo=$targets/repo

make_key maker
make_key other
make_key locked "a passphrase"
gpg --batch --dearmor <"$scratch/maker.asc" >/dev/null  # the armored file is whole
cp -- "$scratch/maker.asc" "$scratch/open.asc"
chmod 640 "$scratch/open.asc"
cp -- "$scratch/maker.public.pgp" "$scratch/public.pgp"
chmod 600 "$scratch/public.pgp"

make_deb "$scratch/first" tiny 1.0-1 "$arch"
publish --secret "$scratch/maker.asc" --from "$scratch/first" --to "$repo"
[ "$status" -eq 0 ] || fail "the repository to refuse into could not be made: $(cat "$scratch/tool.err")"
mkdir -p "$targets/foreign" "$targets/empty"
echo "the web server's own page" >"$targets/foreign/index.html"
echo "a file" >"$targets/file"

# key | the --from folder's packages (name=version[=architecture], or what else it holds) |
# --to | further options | exit status | the message, FOREIGN and MAKER standing for the other
# architecture and the maker's fingerprint
while IFS="|" read -r title key from to options expected_status message; do
    what=$title
    rm -rf -- "$scratch/from"
    mkdir -p "$scratch/from"
    from_option=(--from "$scratch/from")
    for entry in $from; do
        case $entry in
            -) from_option=() ;;
            missing) from_option=(--from "$scratch/nowhere") ;;
            junk) echo "not a package" >"$scratch/from/junk.deb" ;;
            notes) echo "not a package" >"$scratch/from/tiny_1.1-1_$arch.changes" ;;
            dbgsym) make_deb "$scratch/from" tiny-dbgsym 1.1-1 "$arch" "Auto-Built-Package: debug-symbols" ;;
            keyring=*)
                # The repository's keyring package, holding the named maker's public key.
                tree=$scratch/keyring-tree
                rm -rf -- "$tree"
                mkdir -p "$tree/DEBIAN" "$tree/usr/share/keyrings"
                printf 'Package: orvanta-archive-keyring\nVersion: 1.0-1\nArchitecture: all\nMaintainer: t <t@example.org>\nDescription: key\n' \
                    >"$tree/DEBIAN/control"
                cp -- "$scratch/${entry#keyring=}.public.pgp" "$tree/usr/share/keyrings/orvanta-archive-keyring.pgp"
                dpkg-deb --root-owner-group -b "$tree" "$scratch/from/orvanta-archive-keyring_1.0-1_all.deb" >/dev/null
                ;;
            *)
                IFS== read -r name version deb_arch <<<"$entry"
                deb_arch=${deb_arch:-$arch}
                make_deb "$scratch/from" "$name" "$version" "${deb_arch/FOREIGN/$foreign_arch}"
                ;;
        esac
    done
    runner=()
    case $key in
        inside)
            cp -p -- "$scratch/maker.asc" "$repo/maker.asc"
            key_file=$repo/maker.asc
            ;;
        absent) key_file=$scratch/absent.asc ;;
        locked)
            # No terminal to ask the passphrase on, whoever runs the tests.
            runner=(setsid -w)
            key_file=$scratch/locked.asc
            ;;
        public) key_file=$scratch/public.pgp ;;
        *) key_file=$scratch/$key.asc ;;
    esac
    to_path=$targets/$to
    before=$(snapshot "$targets")
    # shellcheck disable=SC2086
    publish --secret "$key_file" "${from_option[@]}" --to "$to_path" $options
    message=${message//FOREIGN/$foreign_arch}
    message=${message//MAKER/$(cat "$scratch/maker.fpr")}
    [ "$status" -eq "$expected_status" ] || fail "$what: exit status $status, not $expected_status: $(cat "$scratch/tool.err")"
    head -1 "$scratch/tool.err" | grep -qE -- "^orvanta-publish: .*$message" \
        || fail "$what: the message does not say /$message/: $(cat "$scratch/tool.err")"
    if [ "$expected_status" -eq 1 ] && [ "$(wc -l <"$scratch/tool.err")" -ne 1 ]; then
        fail "$what: the refusal is not one line: $(cat "$scratch/tool.err")"
    fi
    [ "$(snapshot "$targets")" = "$before" ] || fail "$what: the folders changed: $(diff <(echo "$before") <(snapshot "$targets"))"
    [ "$key" != inside ] || rm -f -- "$key_file"
done <<'EOF'
a file named .deb that is no package|maker|tiny=1.1-1 junk|repo||1|junk\.deb is not a Debian package
no .deb file in the folder|maker|notes|repo||1|no \.deb file in .*/from
no --from folder|maker|missing|repo||1|--from .*/nowhere is no folder
nothing but debug symbols|maker|dbgsym|repo||1|nothing to publish
the same version again, built anew|maker|tiny=1.0-1|repo||1|tiny 1\.0-1 from .* is already in the repository
an older version|maker|tiny=0.9-1|repo||1|tiny 0\.9-1 from .* is not newer than tiny 1\.0-1 in the repository
two versions of one package|maker|tiny=1.1-1 tiny=1.2-1|repo||1|two versions of tiny
a version that names a path|maker|tiny=1.1/../../x|repo||1|"1\.1/\.\./\.\./x" is not a valid Debian version
a package name Debian refuses|maker|Tiny_X=1.1-1|repo||1|"Tiny_X" is not a valid Debian package name
another architecture|maker|tiny=1.1-1=FOREIGN|repo||1|built for FOREIGN
metainfo that AppStream refuses, found after the pool has changed|maker|tiny=1.1-1 tinybad=1.0-1|repo||1|appstreamcli compose refuses .*org\.example\.tinybad: metainfo-license-invalid
a bad package into a new folder|maker|junk|new||1|junk\.deb is not a Debian package
a folder this tool did not make|maker|tiny=1.1-1|foreign||1|is not empty and not an apt repository made by orvanta-publish
a file as --to|maker|tiny=1.1-1|file||1|--to .*/file is no folder
signing again what is no repository|maker|-|empty||1|no repository yet.*--from
a key that group may read|open|tiny=1.1-1|repo||1|open to group or others \(mode 0640\).*chmod 600
a public key only|public|tiny=1.1-1|repo||1|holds no secret key
another maker's key|other|tiny=1.1-1|repo||1|signed with the key MAKER
a keyring package without the signing key|maker|tiny=1.1-1 keyring=other|repo||1|orvanta-archive-keyring 1\.0-1 does not carry the key MAKER
a keyring package without the signing key, into a new folder|maker|keyring=other|new||1|orvanta-archive-keyring 1\.0-1 does not carry the key MAKER
a key with a passphrase and no terminal|locked|tiny=1.1-1|repo||1|passphrase
no key file|absent|tiny=1.1-1|repo||1|cannot read the secret key
the key inside the repository|inside|tiny=1.1-1|repo||1|inside the repository folder
no days|maker|tiny=1.1-1|repo|--valid-days 0|2|--valid-days takes
days that are no number|maker|tiny=1.1-1|repo|--valid-days x|2|--valid-days takes
EOF
echo "PASS: every refusal says why in one line and changes nothing"
