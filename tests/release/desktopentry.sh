#!/usr/bin/env bash
# orvanta-desktop-entry on an installed folder whose path holds a space: the entry and icons it
# installs under XDG_DATA_HOME, the program its Exec= line starts from its Path=, the refusal
# without the program beside it, and --remove taking away exactly what it installed.
# Usage: desktopentry.sh CMAKE BUILD-DIR
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2

folder="$scratch/My Programs/Orvanta"
"$cmake" --install "$build" --prefix "$folder" >/dev/null || fail "cmake --install failed"
folder=$(readlink -f -- "$folder")
xdg="$scratch/xdg data"
mkdir -p "$xdg" "$scratch/home"
export XDG_DATA_HOME=$xdg HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config

# Started by a relative path from elsewhere, and twice: a second run replaces the first.
for run in 1 2; do
    (cd "$scratch" && "./My Programs/Orvanta/orvanta-desktop-entry" >/dev/null) || fail "the script failed (run $run)"
done

entry=$xdg/applications/orvanta.desktop
[ -f "$entry" ] || fail "no $entry"
value() { sed -n "s/^$1=//p" "$entry"; }
# The Exec= value as the desktop runs it: string escapes first, then the quoting of arguments.
exec_program() {
    local raw=$1 unescaped="" word="" i c
    for ((i = 0; i < ${#raw}; i++)); do
        c=${raw:i:1}
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            case ${raw:i:1} in s) c=' ' ;; t) c=$'\t' ;; n) c=$'\n' ;; r) c=$'\r' ;; *) c=${raw:i:1} ;; esac
        fi
        unescaped+=$c
    done
    unescaped=${unescaped//%%/%}
    if [[ $unescaped == \"*\" ]]; then
        unescaped=${unescaped:1:${#unescaped}-2}
        for ((i = 0; i < ${#unescaped}; i++)); do
            c=${unescaped:i:1}
            [ "$c" = '\' ] && { i=$((i + 1)); c=${unescaped:i:1}; }
            word+=$c
        done
    else
        word=$unescaped
    fi
    printf '%s' "$word"
}

[ "$(value Exec)" = "\"$folder/Orvanta\"" ] || fail "Exec= is not the quoted program path: $(value Exec)"
program=$(exec_program "$(value Exec)")
[ "$program" = "$folder/Orvanta" ] || fail "Exec= runs $program"
[ "$(value Path)" = "$folder" ] || fail "Path= is not the folder: $(value Path)"
for pair in Icon=orvanta Name=Orvanta Type=Application Terminal=false "Categories=Education;Math;" \
    X-GNOME-SingleWindow=true; do
    [ "$(value "${pair%%=*}")" = "${pair#*=}" ] || fail "$pair expected, found: $(value "${pair%%=*}")"
done
grep -q '^Comment=.' "$entry" || fail "no Comment="
# Found by a search in each of the program's languages.
for key in 'Keywords=' 'Keywords\[fr\]=' 'Keywords\[pt\]=' 'Keywords\[es\]='; do
    grep -q "^$key.*;$" "$entry" || fail "no $key list"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
else
    echo "SKIP: desktop-file-validate is not installed"
fi

for size in 16 24 32 48 64 128 256; do
    icon=$xdg/icons/hicolor/${size}x$size/apps/orvanta.png
    cmp -s "$icon" "$folder/icons/orvanta-$size.png" || fail "$icon is not the folder's icon of that size"
done

# Started as the desktop starts it: the program in Path=, which loads both libraries from its
# folder (a program that misses them shows a box instead and never maps them) and keeps running.
(cd "$(value Path)" && exec env QT_QPA_PLATFORM=offscreen ORVANTA_UPDATE_URL=http://127.0.0.1:9/x \
    "$program" >"$scratch/out.txt" 2>&1) &
pid=$!
loaded=false
for _ in $(seq 100); do
    if grep -qF "$folder/Kestrilon.dll" "/proc/$pid/maps" 2>/dev/null \
        && grep -qF "$folder/Murabeth.dll" "/proc/$pid/maps" 2>/dev/null; then
        loaded=true
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
sleep 2
running=false
kill -0 "$pid" 2>/dev/null && running=true
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
$loaded || fail "the program started from the entry did not load its libraries: $(cat "$scratch/out.txt")"
$running || fail "the program started from the entry ended at once: $(cat "$scratch/out.txt")"
if grep -qiE 'not found|cannot|no such file' "$scratch/out.txt"; then
    fail "the program started from the entry complained: $(cat "$scratch/out.txt")"
fi

# Without the program beside it the script refuses and installs nothing.
mkdir "$scratch/lonely"
cp "$folder/orvanta-desktop-entry" "$folder/orvanta.desktop.in" "$scratch/lonely/"
if XDG_DATA_HOME=$scratch/lonely-data "$scratch/lonely/orvanta-desktop-entry" 2>/dev/null; then
    fail "the script ran without Orvanta beside it"
fi
[ ! -e "$scratch/lonely-data" ] || fail "the refusing script still wrote $(find "$scratch/lonely-data")"

"$folder/orvanta-desktop-entry" --remove >/dev/null || fail "--remove failed"
left=$(find "$xdg" -iname '*orvanta*')
[ -z "$left" ] || fail "--remove left: $left"
# Only what the desktop's own cache tools may keep remains, and no folder of a size.
others=$(find "$xdg" -type f ! -name mimeinfo.cache ! -name icon-theme.cache)
[ -z "$others" ] || fail "--remove left files: $others"
sized=$(find "$xdg/icons/hicolor" -mindepth 1 -type d 2>/dev/null)
[ -z "$sized" ] || fail "--remove left folders: $sized"

# A folder whose path holds "%" (and characters the command line reserves): the entry is valid,
# and GLib loads it and starts the folder's program from Path=. A stand-in program records how
# it was started, so that GLib's start can be checked without a display.
odd="$scratch/100% sure=\$HOME \"q\" \`x\`"
mkdir -p "$odd"
cp "$folder/orvanta-desktop-entry" "$folder/orvanta.desktop.in" "$odd/"
printf '#!/bin/sh\nprintf "%%s\\n%%s\\n" "$0" "$PWD" >"$STARTED"\n' >"$odd/Orvanta"
chmod +x "$odd/Orvanta"
odd_xdg=$scratch/odd-data
XDG_DATA_HOME=$odd_xdg "$odd/orvanta-desktop-entry" >/dev/null || fail "the script failed in $odd"
entry=$odd_xdg/applications/orvanta.desktop
[ "$(value Path)" = "$odd" ] || fail "Path= is not the folder: $(value Path)"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry for $odd"
fi
if command -v gio >/dev/null 2>&1; then
    export STARTED=$scratch/started.txt
    gio launch "$entry" || fail "GLib does not start the entry for $odd: $(value Exec)"
    for _ in $(seq 50); do
        [ -s "$STARTED" ] && break
        sleep 0.1
    done
    [ "$(cat "$STARTED" 2>/dev/null)" = "$odd/Orvanta"$'\n'"$odd" ] \
        || fail "GLib's start from $(value Exec) ran: $(cat "$STARTED" 2>/dev/null)"
else
    echo "SKIP: gio is not installed, so GLib's loading of the entry is not tried"
fi

echo "PASS: the desktop entry and icons install, start the program, and go again"
