#!/usr/bin/env bash
# The installed package as a user runs it. Installed into a scratch system, never into this
# machine's (root only; a machine that has orvanta already is left alone), then run by an
# unprivileged user with a home of its own, from an unrelated working folder: its options and a
# refused one without a display, then, started from its menu entry under a virtual display, a
# factorization of 12 and the Close command, driven with real keys. The settings must land in
# $XDG_CONFIG_HOME/orvanta/settings.ini, the history in the working folder, nothing under /usr
# may change, and a loopback update server must hear nothing. The purge at the end must leave
# no file of the package behind.
#   run.sh OUT-DIR VERSION
# The scratch system: the test runs again in a mount namespace of its own, where /usr and /var
# are overlays of this machine's whose changes go to the scratch folder and end with the
# namespace. So dpkg's install, its triggers and the purge touch nothing outside.
if [ -z "${ORVANTA_SCRATCH_SYSTEM:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
    ORVANTA_SCRATCH_SYSTEM=namespace exec unshare --mount --propagation private -- "$0" "$@"
fi
. "$(dirname "$0")/common.sh"
need_deb "$1"
version=$2
[ "$(id -u)" -eq 0 ] || skip "installing the package into a scratch system needs root"
need unshare dpkg dpkg-query Xvfb xdotool dbus-run-session setpriv perl gio pgrep
# Never this machine's own mounts, whatever the environment says.
[ "${ORVANTA_SCRATCH_SYSTEM:-}" = namespace ] && [ "$(readlink /proc/$$/ns/mnt)" != "$(readlink /proc/1/ns/mnt)" ] \
    || skip "not in a mount namespace of its own: nothing is installed"
for tree in usr var; do
    mkdir -p "$scratch/system/$tree/upper" "$scratch/system/$tree/work"
    mount -t overlay overlay \
        -o "lowerdir=/$tree,upperdir=$scratch/system/$tree/upper,workdir=$scratch/system/$tree/work" "/$tree" \
        || skip "no overlay over /$tree here (mount refused): nothing is installed"
done
status=$(dpkg-query -W -f='${db:Status-Abbrev}' orvanta 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "un " ] || skip "orvanta is already installed on this machine ($status); left alone"
user=nobody
uid=$(id -u "$user") gid=$(id -g "$user")

xvfb= server= program= installed=false
cleanup() {
    [ -n "$program" ] && { pkill -P "$program" 2>/dev/null; kill "$program" 2>/dev/null; } || true
    # The program and its session bus are grandchildren that outlive the launcher when killed.
    pkill -u "$uid" -x orvanta 2>/dev/null || true
    pkill -u "$uid" -f -- "$scratch/bus.conf" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    $installed && dpkg --purge orvanta >/dev/null 2>&1 || true
    # The overlays go before their folders do; only this namespace ever saw them.
    umount -l /usr /var 2>/dev/null || true
    rm -rf -- "$scratch"
}
trap cleanup EXIT
show_output() {
    [ -s "$scratch/output.txt" ] && { echo "--- what the program printed:"; tail -n 60 "$scratch/output.txt"; } >&2 || true
}

dpkg --install "$deb" >"$scratch/install.txt" 2>&1 || fail "dpkg --install failed: $(cat "$scratch/install.txt")"
installed=true

# The user's own folders, nothing of root's in reach.
chmod 755 "$scratch"
home=$scratch/home work=$scratch/work
mkdir -p "$home" "$work" "$scratch/runtime" "$scratch/bus"
chmod 700 "$scratch/runtime" "$scratch/bus"
chown "$uid:$gid" "$home" "$work" "$scratch/runtime" "$scratch/bus"
as_user() {
    (cd "$work" && setpriv --reuid="$uid" --regid="$gid" --clear-groups -- env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$scratch/runtime" "$@")
}

# Without a display, and no window: the answers on standard output, a refusal in one line on
# standard error. Each row: the argument, the exit code, the stream, a text it must hold.
while IFS='|' read -r argument expected_code stream expected; do
    code=0
    as_user timeout 60 orvanta "$argument" >"$scratch/out.txt" 2>"$scratch/err.txt" || code=$?
    [ "$code" -eq "$expected_code" ] \
        || fail "orvanta $argument: exit code $code, not $expected_code: $(cat "$scratch/err.txt")"
    other=out
    [ "$stream" = err ] || other=err
    grep -F -- "$expected" "$scratch/$stream.txt" >/dev/null \
        || fail "orvanta $argument: no $expected on standard $stream: $(cat "$scratch/$stream.txt")"
    [ ! -s "$scratch/$other.txt" ] || fail "orvanta $argument wrote on standard $other: $(cat "$scratch/$other.txt")"
    [ "$stream" = out ] || [ "$(wc -l <"$scratch/err.txt")" -eq 1 ] \
        || fail "orvanta $argument: more than one line on standard error: $(cat "$scratch/err.txt")"
done <<EOF
--version|0|out|$version
-V|0|out|$version
--help|0|out|--version
-h|0|out|-h, --help
-x|2|err|--help
EOF

# A loopback server that records every connection: the package's program asks nobody for updates.
perl -MIO::Socket::INET -e '
    my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 5, ReuseAddr => 1) or die "$!";
    open(my $p, ">", "$ARGV[0].new") or die; print $p $s->sockport, "\n"; close $p; rename "$ARGV[0].new", $ARGV[0];
    while (my $c = $s->accept) { open(my $l, ">>", $ARGV[1]); print $l "connection\n"; close $l; close $c; }
' "$scratch/port" "$scratch/requests.txt" &
server=$!
for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
[ -s "$scratch/port" ] || fail "the loopback server did not start"
url=http://127.0.0.1:$(cat "$scratch/port")/wuOrvanta/Orvanta.INF

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_virtual_display "$scratch"

# A session bus of the user's own, listening inside the scratch folder.
. "$(dirname "$0")/../testkit/session-bus.sh"
write_session_bus_config "$scratch/bus.conf" "$scratch/bus"
chmod 644 "$scratch/bus.conf"

stamp=$scratch/stamp
touch "$stamp"
sleep 1
# Started from its menu entry, as GLib-based menus start it: gio reads the installed entry and
# runs its Exec line; the launcher stays for the program's life, as the session bus does.
as_user DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb ORVANTA_UPDATE_URL="$url" \
    dbus-run-session --config-file="$scratch/bus.conf" -- \
    sh -c 'gio launch /usr/share/applications/org.orvanta.Orvanta.desktop && sleep 1 &&
           while pgrep -u "$(id -u)" -x orvanta >/dev/null; do sleep 0.2; done' >"$scratch/output.txt" 2>&1 &
program=$!

wait_for_main_window "$program" || { show_output; fail "the main window did not show"; }
sleep 1.5
# The entry has the focus at start. Tasks menu: test, list, factorize (random is off).
xdotool type --delay 100 12
sleep 0.5
keys alt Right Down Down Down Return
sleep 1.5
# File menu, its last command: Close.
keys alt Down Up Return

for _ in $(seq 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && { show_output; fail "the program did not end after the Close command"; }
code=0
wait "$program" || code=$?
program=
[ "$code" -eq 0 ] || { show_output; fail "exit code $code"; }

history=$work/Historical.txt
[ -f "$history" ] || { show_output; fail "no Historical.txt in the working folder"; }
grep -a -E '^12,' "$history" | grep -a -F '2 x 2 x 3' >/dev/null || { cat "$history" >&2; fail "no factorization of 12 in Historical.txt"; }
[ "$(ls -A "$work")" = Historical.txt ] || fail "the working folder holds more than Historical.txt: $(ls -A "$work")"

settings=$home/.config/orvanta/settings.ini
[ -f "$settings" ] || { show_output; fail "no settings.ini in \$XDG_CONFIG_HOME/orvanta"; }
tr -d '\r' <"$settings" | grep -a -i -x '\[FRMPRIMES\]' >/dev/null || fail "settings.ini has no [FRMPRIMES] section"
diff -u <(printf '%s\n' .config .config/orvanta .config/orvanta/settings.ini) \
        <(cd "$home" && find . -mindepth 1 -printf '%P\n' | sort) \
    || fail "the home folder holds more than the settings (- expected, + found)"

changed=$(find /usr -newer "$stamp" 2>/dev/null | head -20)
[ -z "$changed" ] || fail "the run changed under /usr: $changed"
[ ! -s "$scratch/requests.txt" ] || fail "the program asked the update server: $(wc -l <"$scratch/requests.txt") connection(s)"

dpkg --purge orvanta >"$scratch/purge.txt" 2>&1 || fail "dpkg --purge failed: $(cat "$scratch/purge.txt")"
installed=false
while read -r path; do
    case $path in */) continue ;; esac
    [ ! -e "/${path#./}" ] || fail "the purge left /${path#./}"
done < <(dpkg-deb -c "$deb" | awk '{ print $6 }')
for folder in /usr/lib/*/orvanta /usr/share/orvanta /usr/share/doc/orvanta; do
    [ ! -e "$folder" ] || fail "the purge left $folder"
done
echo "PASS: installed, run by $user from $work (options, factorize 12, Close), purged"
