#!/usr/bin/env bash
# One validator over the package: lintian on the .deb (errors and warnings fail), or
# desktop-file-validate on the desktop entry, or appstreamcli on the metainfo (no network).
#   lint.sh lintian|desktop|metainfo OUT-DIR
. "$(dirname "$0")/common.sh"
check=$1
need_deb "$2"
case $check in
lintian)
    need lintian
    # Info tags shown too, so that a new one is noticed; only errors and warnings fail.
    lintian --fail-on error,warning --info --display-info "$deb" 2>&1 | grep -v 'running with root privileges' \
        ; [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors or warnings"
    ;;
desktop)
    need desktop-file-validate
    unpack "$deb"
    out=$(desktop-file-validate "$scratch/root/usr/share/applications/org.orvanta.Orvanta.desktop" 2>&1) \
        && [ -z "$out" ] || fail "desktop-file-validate: $out"
    ;;
metainfo)
    need appstreamcli
    unpack "$deb"
    appstreamcli validate --no-net --explain "$scratch/root/usr/share/metainfo/org.orvanta.Orvanta.metainfo.xml" \
        || fail "appstreamcli rejects the metainfo"
    ;;
*) fail "unknown check $check" ;;
esac
echo "PASS: $check"
