#!/usr/bin/env bash
# What the package holds: exactly files.txt (modes and owners too); binaries stripped by dh_strip
# and hardened, without a run path, their debug symbols in orvanta-dbgsym; a program without the
# self-updater; the manual page and changelog compressed as Debian
# wants; the desktop entry runnable from the menu; the icons at their sizes; the copyright file
# with LICENSE's terms; and changelog and metainfo naming this version.
#   contents.sh OUT-DIR FILES-LIST SOURCE-DIR VERSION
. "$(dirname "$0")/common.sh"
need_deb "$1"
files=$2 source=$3 version=$4
need dpkg-architecture readelf
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

diff -u <(grep -v '^#' "$files" | sed "s/@TRIPLET@/$triplet/" | sort -k3) \
        <(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3) \
    || fail "the package's entries differ from files.txt (- expected, + found)"

unpack "$deb"
root=$scratch/root
libdir=usr/lib/$triplet/orvanta

# Binary, kind (program or library): stripped, hardened, loading nothing from a run path.
while read -r binary kind; do
    sections=$(readelf -SW "$root/$binary")
    for section in .symtab .comment .note .debug_info; do
        ! grep -qF " $section " <<<"$sections" || fail "$binary keeps its $section section"
    done
    dynamic=$(readelf -dW "$root/$binary")
    ! grep -qE 'RPATH|RUNPATH' <<<"$dynamic" || fail "$binary has a run path"
    grep -qE 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$binary is not linked with -z now"
    # Read whole first: grep -q would end the pipe early and fail it under pipefail.
    segments=$(readelf -lW "$root/$binary")
    grep -q GNU_RELRO <<<"$segments" || fail "$binary is not linked with -z relro"
    symbols=$(readelf --dyn-syms -W "$root/$binary")
    grep -q ' UND __stack_chk_fail' <<<"$symbols" || fail "$binary is not built with the stack protector"
    if [ "$kind" = program ]; then
        grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$binary is not a position-independent executable"
    fi
done <<EOT
usr/bin/orvanta program
$libdir/Kestrilon.dll library
$libdir/Murabeth.dll library
EOT

# Each binary's debug symbols, found by its build id as gdb and debuginfod look for them.
dpkg-deb -x "$dbgsym" "$scratch/dbgsym"
for binary in usr/bin/orvanta $libdir/Kestrilon.dll $libdir/Murabeth.dll; do
    id=$(readelf -nW "$root/$binary" | sed -n 's/.*Build ID: //p')
    [ -n "$id" ] || fail "$binary has no build id"
    debug=$scratch/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    [ -f "$debug" ] || fail "orvanta-dbgsym holds no debug symbols for $binary (build id $id)"
    readelf -SW "$debug" | grep -qF ' .debug_info ' || fail "the debug symbols of $binary have no .debug_info"
done
[ "$(dpkg-deb -f "$dbgsym" Depends)" = "orvanta (= $(dpkg-deb -f "$deb" Version))" ] \
    || fail "orvanta-dbgsym does not depend on this very orvanta: $(dpkg-deb -f "$dbgsym" Depends)"

# The package manager updates the package: the program has no updater's libraries, signing
# functions, wizard or update address.
program=$root/usr/bin/orvanta
needed=$(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libQt6Network libsodium; do
    ! grep -q "^$library\." <<<"$needed" || fail "usr/bin/orvanta needs $library"
done
! readelf --dyn-syms -W "$program" | grep -q ' crypto_sign' || fail "usr/bin/orvanta imports a signing function"
texts=$(strings -a "$program")
for text in wuOrvanta TWebUpdateWizard TWebUpdate; do
    ! grep -qF "$text" <<<"$texts" || fail "usr/bin/orvanta holds the updater's $text"
done

# gzip -9n: the header holds neither a name (flag bit 3) nor a time, and says "best compression".
for gz in usr/share/man/man1/orvanta.1.gz usr/share/doc/orvanta/changelog.Debian.gz; do
    read -r flags t1 t2 t3 t4 xfl < <(od -An -tu1 -j3 -N6 "$root/$gz")
    [ "$((flags & 8))" -eq 0 ] || fail "$gz carries a file name"
    [ "$t1$t2$t3$t4" = 0000 ] || fail "$gz carries a time stamp"
    [ "$xfl" -eq 2 ] || fail "$gz is not compressed with -9"
done

entry=$root/usr/share/applications/org.orvanta.Orvanta.desktop
# Key|its value's pattern: each language's keywords name a prime as its speakers write it.
while IFS='|' read -r key pattern; do
    grep -qxE -- "$(sed 's/[][]/\\&/g' <<<"$key")=($pattern)" "$entry" || fail "the desktop entry has no $key matching $pattern"
done <<'EOT'
Exec|orvanta
Icon|org\.orvanta\.Orvanta
Type|Application
Name|Orvanta
Keywords|(.+;)?prime;(.+;)?factorization;(.+;)?
Keywords[fr]|(.+;)?premier;(.+;)?factorisation;(.+;)?
Keywords[pt]|(.+;)?primo;(.+;)?factorização;(.+;)?
Keywords[es]|(.+;)?primo;(.+;)?factorización;(.+;)?
X-GNOME-SingleWindow|true
EOT
! grep -q '^Path=' "$entry" || fail "the desktop entry has a Path="

for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/org.orvanta.Orvanta.png
    cmp -s "$icon" "$source/resources/icons/orvanta-$size.png" || fail "the ${size}x$size icon is not resources/icons/orvanta-$size.png"
    [ "$(png_size "$icon")" = "${size}x$size" ] || fail "the ${size}x$size icon is $(png_size "$icon")"
done
# The scalable icon: the artwork tool's drawing, a square SVG that scales from its view box.
svg=$root/usr/share/icons/hicolor/scalable/apps/org.orvanta.Orvanta.svg
cmp -s "$svg" "$source/resources/icons/orvanta.svg" || fail "the scalable icon is not resources/icons/orvanta.svg"
need xmllint
# XPath 1.0 true of each file, or what its failure means.
holds() {
    local file=$1 xpath what
    while IFS='|' read -r xpath what; do
        [ "$(xmllint --xpath "boolean($xpath)" "$file" 2>&1)" = true ] || fail "$what ($xpath)"
    done
}
holds "$svg" <<'EOT'
/*[local-name()='svg' and namespace-uri()='http://www.w3.org/2000/svg']|the scalable icon is no SVG
/*[@viewBox='0 0 64 64' and not(@width) and not(@height)]|the scalable icon has no square view box alone
count(//*[local-name()='circle'])=25|the scalable icon does not draw the sieve of 1..25
EOT

copyright=$root/usr/share/doc/orvanta/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
    || fail "the copyright file is not in the machine-readable format 1.0"
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name LICENSE's holder: $holder"
[ "$(grep -c '^License: Expat$' "$copyright")" -eq 2 ] || fail "the copyright file does not license every file under Expat, Debian's name for MIT"
# The licence paragraph, its continuation lines unindented and "." made blank again, is LICENSE's text.
diff -u <(sed -n '/^Permission/,$p' "$source/LICENSE") \
        <(sed -n '/^License: Expat$/,$p' "$copyright" | sed '1,/^License: Expat$/d' | sed -n '/^ /p' \
          | sed 's/^ //; s/^\.$//') \
    || fail "the copyright file's licence text is not LICENSE's (- LICENSE, + copyright)"

metainfo=$root/usr/share/metainfo/org.orvanta.Orvanta.metainfo.xml
for element in '<project_license>MIT</project_license>' '<metadata_license>CC0-1.0</metadata_license>' \
    '<launchable type="desktop-id">org.orvanta.Orvanta.desktop</launchable>'; do
    grep -qF "$element" "$metainfo" || fail "the metainfo lacks $element"
done
holds "$metainfo" <<'EOT'
count(/component/name[@xml:lang='fr' or @xml:lang='pt' or @xml:lang='es'])=3|the metainfo's name is not in French, Portuguese and Spanish
count(/component/summary[@xml:lang='fr' or @xml:lang='pt' or @xml:lang='es'])=3|the metainfo's summary is not in French, Portuguese and Spanish
count(/component/description/p[@xml:lang='fr'])=count(/component/description/p[not(@xml:lang)])|the metainfo's description has paragraphs without French
count(/component/description/p[@xml:lang='pt'])=count(/component/description/p[not(@xml:lang)])|the metainfo's description has paragraphs without Portuguese
count(/component/description/p[@xml:lang='es'])=count(/component/description/p[not(@xml:lang)])|the metainfo's description has paragraphs without Spanish
/component/summary[@xml:lang='pt' and contains(., 'factorizar')]|the metainfo's Portuguese summary is not European Portuguese of before the reform
/component/developer[string-length(@id)>0 and count(*)=1]/name[string-length()>0]|the metainfo has no developer with an id and a name
not(//developer_name)|the metainfo keeps the older developer_name
/component/url[@type='bugtracker' and starts-with(., 'https://')]|the metainfo has no https bug-tracker address
/component/url[@type='help' and starts-with(., 'https://')]|the metainfo has no https help address
count(/component/languages/lang)=4|the metainfo's languages are not exactly four
/component/languages[lang='en' and lang='fr' and lang='pt' and lang='es']|the metainfo's languages are not en, fr, pt and es
EOT
first_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$first_release" = "$version" ] || fail "the metainfo's newest release is $first_release, not $version"
grep -o '<image>[^<]*</image>' "$metainfo" | grep '<image>https://' >/dev/null || fail "the metainfo's screenshot is not an https address"

need dpkg-parsechangelog
gunzip -c "$root/usr/share/doc/orvanta/changelog.Debian.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Source)" = orvanta ] || fail "the changelog is not orvanta's"
[[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Version) =~ ^${version//./\\.}-[0-9]+$ ]] \
    || fail "the changelog's newest entry is not $version with a Debian revision"
zcat "$root/usr/share/man/man1/orvanta.1.gz" | grep "^\.TH ORVANTA 1 .*\"Orvanta $version\"" >/dev/null \
    || fail "the manual page does not name version $version"
echo "PASS: the package holds files.txt, stripped and hardened, with its metadata for $version"
