#!/usr/bin/env bash
# What ./run, ./test and ./package would install, read through stand-ins for apt-get, dpkg-query
# and the service tools on PATH: nothing is installed, no service started, stopped or disabled.
#   roles.sh SOURCE-DIR
. "$(dirname "$0")/../release/common.sh"
source_dir=$1

# apt-get logs each install with what policy-rc.d answers for a start at that moment, and marks
# the packages installed (or fails on one listed in $STUB_FAIL); dpkg-query answers from the
# marks and from $STUB_OWNED, the files that installed packages hold.
stubs=$scratch/bin
mkdir -p "$stubs"
cat >"$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
[ "$1" = install ] || { echo "apt-get $1" >>"$STUB_LOG"; exit 0; }
packages=()
for a in "${@:2}"; do [[ $a == -* ]] || packages+=("$a"); done
policy=none
if [ -x "$ORVANTA_DEPS_ROOT/usr/sbin/policy-rc.d" ]; then
    "$ORVANTA_DEPS_ROOT/usr/sbin/policy-rc.d" nginx start
    policy=$?
fi
echo "install policy=$policy ${packages[*]}" >>"$STUB_LOG"
for p in "${packages[@]}"; do grep -qx -- "$p" "$STUB_FAIL" && exit 100; done
printf '%s\n' "${packages[@]}" >>"$STUB_INSTALLED"
# As Debian's nginx does, an init script beside its systemd unit.
[[ " ${packages[*]} " != *" nginx-light "* ]] || [ -n "$STUB_NO_INIT" ] || touch "$ORVANTA_DEPS_ROOT/etc/init.d/nginx"
exit 0
EOF
cat >"$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
case $1 in
    -W*) grep -qx -- "${!#}" "$STUB_INSTALLED" && printf 'install ok installed' ;;
    -S) grep -qx -- "$2" "$STUB_OWNED" && echo "stub: $2" ;;
    *) exit 2 ;;
esac
EOF
printf '#!/bin/sh\necho "$(basename "$0") $*" >>"$STUB_LOG"\n' >"$stubs/systemctl"
cp "$stubs/systemctl" "$stubs/update-rc.d"
# As root, so that no sudo is asked for.
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 0; exit 0; }\nexec /usr/bin/id "$@"\n' >"$stubs/id"
chmod +x "$stubs"/*

export STUB_LOG=$scratch/log STUB_INSTALLED=$scratch/installed STUB_OWNED=$scratch/owned \
    STUB_FAIL=$scratch/fail ORVANTA_DEPS_ROOT=$scratch/root
policy=$ORVANTA_DEPS_ROOT/usr/sbin/policy-rc.d

# A machine with the packages (one a line) of $1 installed and the files of $2 owned.
machine() {
    rm -rf -- "$ORVANTA_DEPS_ROOT"
    mkdir -p "$ORVANTA_DEPS_ROOT/usr/sbin" "$ORVANTA_DEPS_ROOT/etc/init.d"
    : >"$STUB_LOG"
    : >"$STUB_FAIL"
    printf '%s\n' $1 >"$STUB_INSTALLED"
    printf '%s\n' $2 >"$STUB_OWNED"
}

# Runs the install line of the command $1 (./run, ./test, ./package) with the stand-ins; its exit
# status is status's.
install_of() {
    local line
    line=$(grep -m1 '^orvanta_install' "$source_dir/$1") || fail "$1 installs nothing through scripts/deps.sh"
    status=0
    (cd "$source_dir" && PATH=$stubs:$PATH bash -c "set -euo pipefail; . scripts/deps.sh; $line") >"$scratch/out" 2>&1 || status=$?
}

# The packages the last run installed, sorted.
installed_by() {
    sed -n 's/^install policy=[^ ]* //p' "$STUB_LOG" | tr ' ' '\n' | sed '/^$/d' | sort -u
}

declare -A sets
for command in run test package; do
    machine "" ""
    install_of "$command"
    [ "$status" -eq 0 ] || fail "./$command's install failed: $(cat "$scratch/out")"
    sets[$command]=$(installed_by)
done

# Each command's set: what it must hold and what it must not (a tool for another's job).
while IFS='|' read -r command holds lacks; do
    for p in $holds; do
        grep -qx -- "$p" <<<"${sets[$command]}" || fail "./$command does not install $p"
    done
    for p in $lacks; do
        if grep -qx -- "$p" <<<"${sets[$command]}"; then fail "./$command installs $p, which its job does not need"; fi
    done
done <<'EOF'
run|cmake ninja-build g++ qt6-base-dev libsodium-dev qt6-tools-dev qt6-translations-l10n|nginx-light xvfb xdotool strace lintian appstream dbus-x11 desktop-file-utils python3-gi gir1.2-atspi-2.0 at-spi2-core dpkg-dev
test|nginx-light xvfb xdotool strace lintian appstream dpkg-dev debhelper piuparts autopkgtest mmdebstrap|
package|dpkg-dev debhelper|nginx-light xvfb xdotool strace lintian piuparts
EOF
missing=$(comm -23 <(echo "${sets[run]}") <(echo "${sets[test]}"))
[ -z "$missing" ] || fail "./test does not install what ./run does: $missing"

# Nothing missing: no apt-get at all.
machine "${sets[test]} nginx-light" "/usr/sbin/nginx"
install_of test
[ "$status" -eq 0 ] && [ ! -s "$STUB_LOG" ] || fail "./test on a machine that has everything: $(cat "$STUB_LOG" "$scratch/out")"

# nginx through ./test on machines of each kind:
# case | installed | owned | nginx-light fails | the admin's policy-rc.d | no init script | status |
#   nginx-light installed | how the service is disabled (none: not touched)
while IFS='|' read -r case installed owned fails admin no_init expect_status expect_install expect_disable; do
    machine "$installed" "$owned"
    export STUB_NO_INIT=$no_init
    [ -z "$fails" ] || echo nginx-light >"$STUB_FAIL"
    if [ -n "$admin" ]; then
        printf '#!/bin/sh\n# the admin'"'"'s\nexit 0\n' >"$policy"
        chmod 755 "$policy"
        cp -p -- "$policy" "$scratch/admin"
    fi
    install_of test
    what="$case: $(cat "$STUB_LOG" "$scratch/out")"
    if [ "$expect_status" = 0 ]; then
        [ "$status" -eq 0 ] || fail "$what: the install failed"
    else
        [ "$status" -ne 0 ] || fail "$what: a failed install of nginx-light went unnoticed"
    fi
    nginx_installs=$(grep -E '^install .* nginx-light( |$)' "$STUB_LOG" || true)
    if [ "$expect_install" = yes ]; then
        [ -n "$nginx_installs" ] || fail "$what: nginx-light was not installed"
    else
        [ -z "$nginx_installs" ] || fail "$what: nginx-light was installed over a packaged nginx"
    fi
    if grep -v '^install policy=101 ' <<<"$nginx_installs" | grep -q .; then
        fail "$what: nginx-light was installed without a policy-rc.d refusing starts"
    fi
    if [ -n "$admin" ]; then
        cmp -s -- "$scratch/admin" "$policy" && [ -x "$policy" ] || fail "$what: the admin's policy-rc.d was not put back"
    else
        [ ! -e "$policy" ] || fail "$what: policy-rc.d was left behind"
    fi
    disables=$(grep -E '^(systemctl|update-rc.d) ' "$STUB_LOG" || true)
    if [ "$expect_disable" != none ]; then
        [ "$disables" = "$expect_disable" ] || fail "$what: the newly installed nginx service was not disabled"
    else
        [ -z "$disables" ] || fail "$what: a service the machine had was touched"
    fi
done <<'EOF'
fresh machine||||||0|yes|update-rc.d nginx disable
nginx without an init script|||||yes|0|yes|systemctl disable --quiet nginx.service
the admin's own policy-rc.d||||yes||0|yes|update-rc.d nginx disable
nginx-light fails to install|||yes|||1|yes|none
nginx-light fails under the admin's policy-rc.d|||yes|yes||1|yes|none
a packaged nginx is there|nginx nginx-common|/usr/sbin/nginx||||0|no|none
the service's package is there without the program|nginx-common|||||0|yes|none
EOF
echo "PASS: each command installs its own tools; nginx-light never starts a service"
