#!/usr/bin/env bash
# The Debian packages each command needs, by role, and their install (only what is missing).
# Sourced: ./run installs build, ./package build and package, ./test all three.
# Building the program and running it (the tree configures its tests and benchmarks too): the
# source package's Build-Depends, read from debian/control, and the compiler that Debian's
# build-essential gives every package build.
orvanta_build_depends() {
    # Joined into one line, then each first alternative without its version, architectures
    # and build profiles; debhelper is the packaging's alone.
    grep -v '^#' "$1" | sed -n '/^Build-Depends:/,/^[^ ]/{ /^[^ ]/{ /^Build-Depends:/!d; }; s/^Build-Depends://; p; }' \
        | tr '\n' ' ' | tr ',' '\n' | sed 's/|.*//; s/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g' \
        | tr -d ' ' | sed '/^$/d; /^debhelper-compat$/d'
}
mapfile -t orvanta_deps_build < <(orvanta_build_depends "$(dirname "${BASH_SOURCE[0]}")/../debian/control")
orvanta_deps_build+=(g++)
# The tests and benchmarks that ./test builds and runs.
orvanta_deps_test=(
    xvfb xdotool  # the installed folder is driven with real keys under a virtual display
    desktop-file-utils  # the release tests validate the desktop entry the folder installs
    libglib2.0-bin  # gio: the release tests launch the desktop entry as GLib-based menus do
    dbus-x11  # a desktop's bus launcher, so that tests run under a desktop's conditions
    strace    # kills a real install at each of its system calls
    at-spi2-core libatspi2.0-dev  # the accessibility bus and a listener for the listing benchmark
    python3-gi gir1.2-atspi-2.0  # the journey test reads the installed window over AT-SPI, as a screen reader
    lintian appstream  # the package tests lint the .changes and validate the metainfo
    mmdebstrap  # a clean chroot from this machine's apt sources, to build the package in
    piuparts autopkgtest apt-utils  # the package's install, upgrade and purge, and its autopkgtest
    appstream-util  # validate-strict: the metainfo as software centres' stricter checker reads it
    libxml2-utils  # xmllint: the package tests read the metainfo and the scalable icon by XPath
    nginx-light  # a real server's keep-alive and redirect pages, which the updater's fetches must take
    gpg gpg-agent gpgv appstream-compose  # the apt repository tests: keys, signatures, DEP-11
    qt6-gtk-platformtheme gnome-themes-extra  # the windows under GTK's Adwaita dark theme
    faketime  # apt meets the published apt repository days later, past its Valid-Until, or one published long ago
)
# Making the Debian package: ./package, and the package tests that make one as it does; and
# publishing it in the maker's apt repository, which the maker does where ./package runs.
orvanta_deps_package=(
    dpkg-dev debhelper  # dpkg-buildpackage and dh
    xz-utils  # the orig tarball
    gpg  # the maker's repository key, checked and laid in the source as text
    apt-utils gpg-agent gpgv  # orvanta-publish apt: apt-ftparchive writes the indices, gpg signs them
    appstream-compose  # orvanta-publish apt: the software centres' data from the packages' metainfo
)

orvanta_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# orvanta_install_deps ROLE... (build, test, package)
orvanta_install_deps() {
    [ $# -gt 0 ] || { echo "orvanta_install_deps: name the roles: build, test, package" >&2; return 1; }
    local role packages=()
    for role in "$@"; do
        case $role in
            build) packages+=("${orvanta_deps_build[@]}") ;;
            test) packages+=("${orvanta_deps_test[@]}") ;;
            package) packages+=("${orvanta_deps_package[@]}") ;;
            *) echo "orvanta_install_deps: no role $role" >&2; return 1 ;;
        esac
    done
    local missing=() nginx=0 p
    for p in "${packages[@]}"; do
        if [ "$p" = nginx-light ]; then
            # Any packaged nginx serves the tests; ours beside it could replace the machine's.
            dpkg-query -S /usr/sbin/nginx >/dev/null 2>&1 || nginx=1
        elif ! orvanta_installed "$p"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && [ $nginx -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq || return
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return
    fi
    [ $nginx -eq 0 ] || orvanta_install_nginx "${sudo[@]}"
}

# The tests run nginx as a process of their own, but Debian's package starts a web server on
# port 80 and enables it at boot. While it installs, a policy-rc.d refuses every start (as
# invoke-rc.d and deb-systemd-invoke ask it), and the admin's own policy-rc.d, if any, is put
# back after; the service is then disabled unless its package was there before.
# ORVANTA_DEPS_ROOT stands for / in the tests, which stub apt-get and the service tools.
orvanta_install_nginx() (
    sudo=("$@")
    root=${ORVANTA_DEPS_ROOT-}
    policy=$root/usr/sbin/policy-rc.d
    saved=$policy.orvanta-saved
    had_service=0
    orvanta_installed nginx-common && had_service=1
    echo "Installing: nginx-light (with no service started)"
    # A saved one left by a run that was killed is the admin's; the policy-rc.d beside it is ours.
    if [ ! -e "$saved" ] && [ -e "$policy" ]; then
        "${sudo[@]}" mv -- "$policy" "$saved" || exit
    fi
    trap 'if [ -e "$saved" ]; then "${sudo[@]}" mv -f -- "$saved" "$policy"; else "${sudo[@]}" rm -f -- "$policy"; fi' EXIT
    trap 'exit 130' INT TERM HUP
    printf '#!/bin/sh\n# Orvanta'"'"'s scripts/deps.sh, while nginx-light installs: no service starts.\nexit 101\n' |
        "${sudo[@]}" tee -- "$policy" >/dev/null || exit
    "${sudo[@]}" chmod 755 -- "$policy" || exit
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends nginx-light || exit
    [ $had_service -eq 0 ] || exit 0
    # update-rc.d takes the init script's links and, through systemctl or by itself, the unit's.
    if [ -e "$root/etc/init.d/nginx" ]; then
        "${sudo[@]}" update-rc.d nginx disable >/dev/null || exit
    elif command -v systemctl >/dev/null; then
        "${sudo[@]}" systemctl disable --quiet nginx.service || exit
    fi
)

# The source package's build dependencies for dpkg-buildpackage in the folder $1, by apt's own
# reading of debian/control, with the build profiles the build will have: nocheck when
# DEB_BUILD_OPTIONS say so, and the maker's repository packages when ORVANTA_APT_KEY is given.
orvanta_install_build_deps() {
    local list=()
    [[ " ${DEB_BUILD_OPTIONS:-} " != *" nocheck "* ]] || list+=(nocheck)
    [ -z "${ORVANTA_APT_KEY:-}" ] || list+=(pkg.orvanta.apt)
    local profiles=()
    [ ${#list[@]} -eq 0 ] || profiles=(-P "$(IFS=,; echo "${list[*]}")")
    (cd "$1" && dpkg-checkbuilddeps "${profiles[@]}" 2>/dev/null) && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get build-dep -y -qq --no-install-recommends \
        "${profiles[@]}" "$(realpath "$1")/"
}
