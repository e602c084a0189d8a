#!/usr/bin/env bash
# One validator over the package: lintian on the upload's .changes, that is the source package,
# the program's package and its debug symbols (errors and warnings fail), or
# desktop-file-validate on the desktop entry, or appstreamcli and appstream-util on the metainfo,
# pedantic and strict (no network).
#   lint.sh lintian|desktop|metainfo OUT-DIR
. "$(dirname "$0")/common.sh"
check=$1
need_deb "$2"
case $check in
lintian)
    need lintian
    # Info tags shown too, so that a new one is noticed; only errors and warnings fail.
    lintian --fail-on error,warning --info --display-info "$changes" 2>&1 | grep -v 'running with root privileges' \
        ; [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors or warnings"
    ;;
desktop)
    need desktop-file-validate
    unpack "$deb"
    out=$(desktop-file-validate "$scratch/root/usr/share/applications/org.orvanta.Orvanta.desktop" 2>&1) \
        && [ -z "$out" ] || fail "desktop-file-validate: $out"
    ;;
metainfo)
    need appstreamcli appstream-util
    unpack "$deb"
    metainfo=$scratch/root/usr/share/metainfo/org.orvanta.Orvanta.metainfo.xml
    # The one complaint allowed: the id's capitals, which desktops have known the program by
    # since its first release.
    allowed='^P: org\.orvanta\.Orvanta:[0-9]+: cid-contains-uppercase-letter org\.orvanta\.Orvanta$'
    # The complaints of "$run" on a file but the allowed one, shown whole on standard error; a
    # rejection that names no complaint counts as one.
    complaints() {
        local out status=0 lines
        out=$($run "$1" 2>&1) || status=$?
        echo "$out" >&2
        lines=$(grep -E "$complaint" <<<"$out" || true)
        grep -vE "$allowed" <<<"$lines" || true
        [ "$status" -eq 0 ] || [ -n "$lines" ] || echo "rejected without a complaint"
    }
    # Validators from before AppStream 1.0 (Debian 12's) know no <developer>, which replaced
    # <developer_name>: that complaint alone passes, where a copy without the element is clean.
    sed '/<developer id=/,/<\/developer>/d' "$metainfo" >"$scratch/bare.metainfo.xml"
    # Validator|its strictest run offline|a complaint's line|its complaint of an unknown tag
    while IFS='|' read -r validator run complaint unknown; do
        echo "== $validator"
        others=$(complaints "$metainfo")
        [ -n "$others" ] || continue
        ! grep -vqE "$unknown" <<<"$others" && [ -z "$(complaints "$scratch/bare.metainfo.xml" 2>/dev/null)" ] \
            || fail "$validator: $others"
        echo "NOTE: $validator does not know <developer> yet: $others"
    done <<'EOT'
appstreamcli|appstreamcli validate --pedantic --no-net --explain|^[EWIP]: |^I: org\.orvanta\.Orvanta:[0-9]+: unknown-tag developer$
appstream-util|appstream-util validate-strict --nonet|^[^ ]+ +[a-z-]+ +:|^[^ ]+ +tag-invalid +: XML data contains unknown tag$
EOT
    ;;
*) fail "unknown check $check" ;;
esac
echo "PASS: $check"
