#!/usr/bin/env bash
# The maker's apt repository end to end, on loopback: this version and one with the version
# raised are built with a key of the test's own and the address of a web server the test runs on
# 127.0.0.1; orvanta-publish apt publishes them. In a scratch system from this machine's apt
# sources, the two small packages add the repository, apt installs the first version, finds the
# program in the software-centre data before that, and upgrades to the second; apt refuses every
# repository that was tampered with, signed by another key, unsigned, expired or replayed, and
# the installed version stays. Purging the source package takes its file away. Root only.
#   aptrepo.sh SOURCE-DIR ORVANTA-PUBLISH
# The system's /proc and /dev are mounted in a mount namespace of the test's own.
if [ -z "${ORVANTA_SYSTEM_MOUNTS:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
    ORVANTA_SYSTEM_MOUNTS=namespace exec unshare --mount --propagation private -- bash "$0" "$@"
fi
. "$(dirname "$0")/common.sh"
source_dir=$1 publish=$2
need gpg python3 faketime dpkg-parsechangelog
[ "${ORVANTA_SYSTEM_MOUNTS:-}" = namespace ] || skip "the scratch system needs root and a mount namespace"

# The maker's key and a stranger's, made here; made 50 days ago, so that the maker may sign a
# repository that expired long since.
keys=$scratch/keys
mkdir -m 700 "$keys" "$keys/home"
for who in maker stranger; do
    faketime -f '-50d' gpg --homedir "$keys/home" --batch --passphrase '' --quick-generate-key "$who <$who@orvanta.invalid>" ed25519 sign never \
        2>/dev/null || fail "gpg made no key"
    gpg --homedir "$keys/home" --batch --armor --export-secret-keys "$who@orvanta.invalid" >"$keys/$who.secret.asc"
    gpg --homedir "$keys/home" --batch --armor --export "$who@orvanta.invalid" >"$keys/$who.public.asc"
done
gpgconf --homedir "$keys/home" --kill gpg-agent 2>/dev/null || true
chmod 600 "$keys"/*.asc

# The web server serves $www; $www/orvanta links to the repository variant being served. It
# always sends the whole file: the variants are made within a second, too fast for the
# modification times that If-Modified-Since compares.
www=$scratch/www
mkdir -p "$www"
python3 -c '
import http.server, os, sys, functools
class Whole(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        del self.headers["If-Modified-Since"]
        return super().send_head()
handler = functools.partial(Whole, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2] + ".new", "w").write(str(server.server_address[1]))
os.rename(sys.argv[2] + ".new", sys.argv[2])
server.serve_forever()
' "$www" "$scratch/port" >"$scratch/server.log" 2>&1 &
server=$!
system=$scratch/system
trap 'kill $server 2>/dev/null; umount -l "$system/proc" "$system/dev" 2>/dev/null; rm -rf -- "$scratch"' EXIT
for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
[ -s "$scratch/port" ] || fail "the web server did not start"
url=http://127.0.0.1:$(cat "$scratch/port")/orvanta
serve() { ln -sfn "$1" "$www/orvanta"; }

# This version, and the next with its own changelog entry and release.
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}
next=${upstream%.*}.$((${upstream##*.} + 1))
build() {
    ORVANTA_APT_URL=$url ORVANTA_APT_KEY=$keys/maker.public.asc DEB_BUILD_OPTIONS=nocheck \
        bash "$1/scripts/build-package.sh" "$scratch/work" "$2" >"$scratch/build.log" 2>&1 \
        || { tail -n 30 "$scratch/build.log" >&2; fail "the package build in $1 failed"; }
}
copy_tree "$source_dir" "$scratch/first"
build "$scratch/first" "$scratch/out1"
copy_tree "$source_dir" "$scratch/second"
(
    cd "$scratch/second"
    sed -i "s/^project(Orvanta VERSION $upstream /project(Orvanta VERSION $next /" CMakeLists.txt
    { printf 'orvanta (%s-1) unstable; urgency=medium\n\n  * The next version, for the upgrade test.\n\n -- %s  %s\n\n' \
        "$next" "$(dpkg-parsechangelog -S Maintainer)" "$(date -R)"; cat debian/changelog; } >changelog.new
    mv changelog.new debian/changelog
    sed -i "0,/<release version=/s//<release version=\"$next\" date=\"$(date +%F)\"\/>\n    &/" release/package/metainfo.xml.in
)
build "$scratch/second" "$scratch/out2"

# Repositories: the first version; both; and the variants apt must refuse.
apt_publish() { ${faked:+faketime -f "$faked"} "$publish" apt --secret "$keys/$1.secret.asc" --from "$2" --to "$3" "${@:4}" >>"$scratch/publish.log" 2>&1 \
    || { cat "$scratch/publish.log" >&2; fail "orvanta-publish apt $* failed"; }; }
repos=$scratch/repos
# The first a day ago, so that it is older than the second when it is served again.
faked=-1d apt_publish maker "$scratch/out1" "$repos/first"
cp -a "$repos/first" "$repos/both"
apt_publish maker "$scratch/out2" "$repos/both"
cp -a "$repos/both" "$repos/tampered"
# One digit of the first hash in the signed text.
perl -i -pe 'if (!$done && /^ [0-9a-f]{32,} /) { s/^ (.)/" " . ($1 eq "0" ? "1" : "0")/e; $done = 1 }' \
    "$repos/tampered/dists/stable/InRelease"
cmp -s "$repos/both/dists/stable/InRelease" "$repos/tampered/dists/stable/InRelease" && fail "the InRelease was not changed"
# A stranger's repository of the program alone: publishing refuses the keyring of another key.
mkdir -p "$scratch/program2"
cp "$scratch"/out2/orvanta_*.deb "$scratch/program2/"
apt_publish stranger "$scratch/program2" "$repos/stranger"
cp -a "$repos/both" "$repos/unsigned"
rm -f "$repos/unsigned/dists/stable/InRelease" "$repos/unsigned/dists/stable/Release.gpg"
cp -a "$repos/first" "$repos/expired"
faked=-40d apt_publish maker "$scratch/out2" "$repos/expired" --valid-days 30
cp -a "$repos/both" "$repos/baddeb"
pooled=$(find "$repos/baddeb/pool" -name "orvanta_${next}-1_*.deb")
[ -f "$pooled" ] || fail "no orvanta_${next}-1 in the pool: $(find "$repos/both" | sed "s|$repos/both||")"
printf 'X' | dd of="$pooled" bs=1 seek=2000 conv=notrunc status=none

# The scratch system, with the software centre's apt hook, and the two small packages.
make_system apt "$system" --include=appstream,ca-certificates || fail "no scratch system"
mount -t proc proc "$system/proc"
mount --rbind /dev "$system/dev"
run() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
installed() { run dpkg-query -W -f='${Version}' orvanta 2>/dev/null || true; }
cp "$scratch"/out1/orvanta-archive-keyring_*_all.deb "$scratch"/out1/orvanta-apt-source_*_all.deb "$system/tmp/"
run sh -c 'dpkg -i /tmp/orvanta-archive-keyring_*_all.deb /tmp/orvanta-apt-source_*_all.deb' >"$scratch/log" 2>&1 \
    || fail "the two small packages did not install: $(cat "$scratch/log")"

serve "$repos/first"
run apt-get update --error-on=any >"$scratch/log" 2>&1 || fail "apt-get update failed: $(cat "$scratch/log")"
echo "update: $(grep -c orvanta "$scratch/log") lines from the repository"
found=$(run appstreamcli search orvanta 2>&1) || true
echo "$found" | sed 's/^/appstreamcli: /'
grep -q "Orvanta" <<<"$found" && grep -qi "prime" <<<"$found" || fail "appstreamcli search finds no Orvanta with its summary"
# In the user's language, from the metainfo's translations.
while IFS='|' read -r language summary; do
    found=$(run env LANGUAGE="$language" appstreamcli search orvanta 2>&1) || true
    # appstreamcli names its fields in that language too.
    grep -qE "^[^:]+: $summary\$" <<<"$found" || fail "appstreamcli in $language: no '$summary' in: $found"
    echo "appstreamcli ($language): $(grep -F "$summary" <<<"$found")"
done <<'EOF_LANGUAGES'
fr|Tester, lister et factoriser les nombres premiers
pt|Testar, listar e factorizar números primos
es|Comprobar, listar y factorizar números primos
EOF_LANGUAGES
run apt-get install -y -qq orvanta >"$scratch/log" 2>&1 || fail "apt-get install orvanta failed: $(tail -n 20 "$scratch/log")"
[ "$(installed)" = "$version" ] || fail "apt installed orvanta $(installed), not $version"
echo "installed: orvanta $(installed)"

# Each variant: what is served, the apt step that must fail, and a pattern of apt's words.
while IFS='|' read -r variant step words; do
    serve "$repos/$variant"
    code=0
    if [ "$step" = update ]; then
        run apt-get update --error-on=any >"$scratch/log" 2>&1 || code=$?
    else
        run apt-get update --error-on=any >/dev/null 2>&1 || fail "$variant: apt-get update failed"
        run apt-get upgrade -y >"$scratch/log" 2>&1 || code=$?
    fi
    [ "$code" -ne 0 ] || fail "$variant: apt-get $step was not refused: $(tail -n 8 "$scratch/log")"
    said=$(grep -E -m 1 "$words" "$scratch/log") || fail "$variant: apt said none of '$words': $(tail -n 8 "$scratch/log")"
    echo "refused ($variant): $said"
    [ "$(installed)" = "$version" ] || fail "$variant: the installed version became $(installed)"
done <<'EOF_ROWS'
tampered|update|BADSIG|signatures were invalid|not signed
stranger|update|NO_PUBKEY|signatures couldn't be verified|not signed
unsigned|update|is not signed|is no longer signed
expired|update|expired
baddeb|upgrade|Hash Sum mismatch|Size mismatch|hashes
EOF_ROWS

serve "$repos/both"
run apt-get update --error-on=any >"$scratch/log" 2>&1 || fail "apt-get update of the second version failed: $(cat "$scratch/log")"
run apt-get upgrade -y -qq >"$scratch/log" 2>&1 || fail "apt-get upgrade failed: $(tail -n 20 "$scratch/log")"
[ "$(installed)" = "$next-1" ] || fail "apt upgraded orvanta to $(installed), not $next-1"
answer=$(run env QT_QPA_PLATFORM=offscreen orvanta --version)
[ "$answer" = "Orvanta $next" ] || fail "the upgraded program answers '$answer'"
echo "upgraded: orvanta $(installed), which answers '$answer'"

# The first repository again, validly signed but older than the one apt knows: apt keeps what it
# has (it takes an older Release as unchanged) and so still offers the second version.
serve "$repos/first"
run apt-get update --error-on=any >"$scratch/log" 2>&1 || true
grep -F "/orvanta stable InRelease" "$scratch/log" | sed 's/^/replayed: /'
policy=$(run apt-cache policy orvanta)
echo "$policy" | sed 's/^/replayed: /'
grep -q "Candidate: $next-1" <<<"$policy" && ! grep -qF " $version " <<<"$policy" \
    || fail "replayed: apt took the older repository: $(cat "$scratch/log")"
[ "$(installed)" = "$next-1" ] || fail "replayed: the installed version became $(installed)"

run apt-get purge -y -qq orvanta-apt-source >"$scratch/log" 2>&1 || fail "apt-get purge failed: $(cat "$scratch/log")"
[ ! -e "$system/etc/apt/sources.list.d/orvanta.sources" ] || fail "the purge left orvanta.sources"
echo "PASS: published, installed, upgraded and every bad repository refused"
