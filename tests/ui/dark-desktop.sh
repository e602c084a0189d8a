#!/usr/bin/env bash
# Runs a test on a desktop with GTK's Adwaita dark theme: under a virtual display, with Qt's
# GTK platform theme giving the application its palette.
#   dark-desktop.sh TEST [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb not found: test skipped"; exit 77; }

. "$(dirname "$0")/../testkit/virtual-display.sh"
start_display_in_scratch
# The test checks itself that the theme did make the palette dark.
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark XDG_RUNTIME_DIR="$work" "$@"
