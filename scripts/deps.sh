#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Sourced by ./run and ./test; installs only what is missing.
orvanta_install_deps() {
    local packages=(
        cmake ninja-build g++ pkg-config
        qt6-base-dev libgl-dev
        libxcb-xkb-dev  # held keys repeat as presses alone under X11
        libprimesieve-dev libsodium-dev
        fonts-dejavu-core fonts-liberation2
        xvfb xdotool  # the installed folder is driven with real keys under a virtual display
        desktop-file-utils  # the release tests validate the desktop entry the folder installs
        libglib2.0-bin  # gio: the release tests launch the desktop entry as GLib-based menus do
        dbus-x11  # a desktop's bus launcher, so that tests run under a desktop's conditions
        strace    # kills a real install at each of its system calls
        at-spi2-core libatspi2.0-dev  # the accessibility bus and a listener for the listing benchmark
        python3-gi gir1.2-atspi-2.0  # the journey test reads the installed window over AT-SPI, as a screen reader
        nginx-light  # a real server's keep-alive and redirect pages, which the updater's fetches must take
        qt6-l10n-tools qt6-tools-dev  # lrelease and lupdate, and CMake's Qt6LinguistTools that runs them
        qt6-translations-l10n  # Qt's own texts (menus, buttons) in French, Spanish and Brazilian Portuguese
        dpkg-dev binutils  # ./package: dpkg-buildflags, dpkg-shlibdeps, strip
        lintian appstream  # the package tests lint the .deb and validate its metainfo
        appstream-util  # validate-strict: the metainfo as software centres' stricter checker reads it
        libxml2-utils  # xmllint: the package tests read the metainfo and the scalable icon by XPath
    )
    local missing=()
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
