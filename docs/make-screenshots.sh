#!/bin/sh
# Remakes the screenshots in docs/ from the current build: builds the screenshot tool and runs
# it on a private X server (Xvfb) with private settings, so the user's own settings and
# progress record are never touched and every run gives the same pictures.
#
#   docs/make-screenshots.sh [BUILD_DIR] [OUT_DIR] [-- TOOL_OPTIONS]
#
# BUILD_DIR defaults to build/, OUT_DIR to docs/. TOOL_OPTIONS: --dark (every window in the
# Dark theme, as NAME-dark.png), --minimum (the main window at its smallest size too).
# Without TOOL_OPTIONS the main window and Check Copy are also shot in the Dark theme.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/docs}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
[ "${1:-}" = "--" ] && shift

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target pald-screenshots

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"

# The windows are grabbed by the tool itself; the virtual audio back end needs no sound server.
shoot() {
    rm -rf "$scratch/config" "$scratch/data"
    mkdir -p "$scratch/config" "$scratch/data"
    env -u DBUS_SESSION_BUS_ADDRESS \
        XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
        XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch" \
        QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= QT_STYLE_OVERRIDE= QT_SCALE_FACTOR=1 \
        LANG=C.UTF-8 TZ=UTC \
        xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" \
        "$build/pald-screenshots" "$@"
}

shoot "$@" "$out"
if [ $# -eq 0 ]; then
    mkdir -p "$scratch/dark"
    shoot --dark "$scratch/dark"
    cp "$scratch/dark/main-window-dark.png" "$scratch/dark/check-copy-dark.png" "$out/"
fi
