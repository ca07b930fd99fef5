#!/usr/bin/env bash
# The Debian package as a user gets it: made by scripts/package from the existing build, its
# file list and control fields checked, then unpacked into a temporary root where the
# installed program runs (--version, render on the installed word lists) and its manual page
# is read. The desktop entry, the AppStream file and the package itself go through Debian's
# checkers where they are installed.
#
#   tests/package/package-test.sh BUILD_DIR
#
# Exits 77 (skipped) when dpkg-deb or dpkg-shlibdeps is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: package-test.sh BUILD_DIR}

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is missing (install dpkg-dev to test the Debian package)"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$("$here/scripts/package" "$build")
version=$(sed -n 's/^project(PaldMorseTrainer VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "pald-trainer_${version}_${arch}.deb" ] ||
    fail "package name $(basename "$deb")"

# The control fields: the real Debian names of what the program needs at run time (the Qt
# platform plug-ins come with libqt6gui6, the SQLite driver does not).
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6sql6 \
    libqt6serialport6 libqt6charts6 libportaudio2 libqt6sql6-sqlite; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# The libraries loaded only when a feature needs them: LAME (MP3) and eSpeak NG (spoken courses),
# which the program must not link.
for package in libmp3lame0 libespeak-ng1; do
    ! grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lists $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "libmp3lame0, libespeak-ng1" ] || fail "Recommends"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version"

# The file list, exactly (folders left out).
data="usr/share/Orvan Software/Pald Morse Trainer"
expected="$scratch/expected"
cat >"$expected" <<LIST
usr/bin/pald-trainer
usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pald-trainer/pald-trainer-window.so
$data/QSO Files/QSO.txt
$data/Word Files/1000 Common Words.txt
$data/Word Files/1000 German Words.txt
$data/Word Files/1000 Spanish Words.txt
$data/Word Files/CW Abbreviations.txt
$data/Word Files/Q Codes.txt
usr/share/applications/pald-trainer.desktop
usr/share/doc/pald-trainer/changelog.gz
usr/share/doc/pald-trainer/copyright
usr/share/icons/hicolor/128x128/apps/pald-trainer.png
usr/share/icons/hicolor/256x256/apps/pald-trainer.png
usr/share/icons/hicolor/48x48/apps/pald-trainer.png
usr/share/icons/hicolor/scalable/apps/pald-trainer.svg
usr/share/man/man1/pald-trainer.1.gz
usr/share/metainfo/org.example.pald_trainer.metainfo.xml
LIST
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort >"$scratch/listed"
LC_ALL=C sort -o "$expected" "$expected"
diff -u "$expected" "$scratch/listed" || fail "file list (- expected, + packaged)"

# Installed into a root of its own; nothing of the build or the user's folders is in reach.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/pald-trainer"
mkdir -p "$scratch/config" "$scratch/home-data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
run() {
    (cd "$scratch" && env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" \
        XDG_DATA_HOME="$scratch/home-data" XDG_DATA_DIRS="$scratch/no-system-data" \
        XDG_RUNTIME_DIR="$scratch/runtime" "$program" "$@")
}

out=$(run --version) || fail "--version exits $?"
[ "$out" = "Version $version" ] || fail "--version printed '$out'"

# The installed program finds its window: the window opens and answers a remote command. The
# program itself goes in the background (exec), so that $! is its own and TERM reaches it; the
# exit trap ends it too when a check fails in between.
(cd "$scratch" && exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" \
    XDG_DATA_HOME="$scratch/home-data" XDG_DATA_DIRS="$scratch/no-system-data" \
    XDG_RUNTIME_DIR="$scratch/runtime" "$program") >"$scratch/window.out" 2>&1 &
window=$!
trap 'kill -KILL "$window" 2>/dev/null || true; rm -rf "$scratch"' EXIT
answered=no
for _ in $(seq 100); do
    if run --stop >/dev/null 2>&1; then
        answered=yes
        break
    fi
    kill -0 "$window" 2>/dev/null || break
    sleep 0.1
done
kill -TERM "$window" 2>/dev/null
for _ in $(seq 100); do
    kill -0 "$window" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$window" 2>/dev/null; then
    kill -KILL "$window"
    fail "the installed window did not close on TERM within 10 s"
fi
wait "$window" 2>/dev/null || true # a window ended by TERM exits 143
[ "$answered" = yes ] || fail "the installed window did not open: $(cat "$scratch/window.out")"

for list in "1000 Common Words" "1000 German Words"; do
    wav="$scratch/${list// /-}.wav"
    if out=$(run render -o "$wav" --words "Word Files/$list.txt" --minutes 1 --wpm 40 2>&1); then
        copy="${wav%.wav}.txt"
        [ -s "$wav" ] || fail "render of $list wrote no sound"
        # Every word of the copy comes from the installed list (accented letters are left
        # out of a word until the learner defines them).
        words=$(tr -s ' ' '\n' <"$copy" | sed '/^$/d' | LC_ALL=C sort -u)
        [ -n "$words" ] || fail "render of $list sent no words"
        known=$(LC_ALL=C tr -d '\200-\377' <"$root/$data/Word Files/$list.txt" |
            LC_ALL=C tr '[:upper:]' '[:lower:]' | LC_ALL=C sort -u)
        strays=$(LC_ALL=C comm -23 <(echo "$words") <(echo "$known"))
        [ -z "$strays" ] || fail "render of $list sent words not in the list: $strays"
    else
        fail "render of $list: $out"
    fi
done

# The manual page reads without warnings and covers the window, the commands and the files.
if command -v man >/dev/null 2>&1; then
    page=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l -P cat "$root/usr/share/man/man1/pald-trainer.1.gz" 2>"$scratch/man.err") ||
        fail "man -l exits $?"
    [ ! -s "$scratch/man.err" ] || fail "man warnings: $(cat "$scratch/man.err")"
    for topic in "trainer window" "render -o FILE" "grade SENT.txt COPY.txt" "decode FILE.wav" "--start" "--stop" \
        "--version" "FILES" "Pald Morse Trainer.conf" "progress.sqlite" "Word Files" \
        "Pald Morse Trainer $version"; do
        grep -qF -- "$topic" <<<"$page" || fail "manual page lacks '$topic'"
    done
else
    echo "note: man is missing; the manual page is not read"
fi

metainfo="$root/usr/share/metainfo/org.example.pald_trainer.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo names no release $version"
grep -q "<screenshot" "$metainfo" || fail "metainfo has no screenshots"
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
else
    echo "note: appstreamcli is missing; the AppStream file is not validated"
fi
# The desktop entry speaks every language the program ships.
desktop="$root/usr/share/applications/pald-trainer.desktop"
for ts in "$here"/translations/pald_*.ts; do
    lang=$(basename "$ts" .ts)
    lang=${lang#pald_}
    for key in Name GenericName Comment; do
        grep -q "^$key\[$lang\]=." "$desktop" || fail "desktop entry lacks ${key}[${lang}]"
    done
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" ||
        fail "desktop-file-validate"
fi
if command -v lintian >/dev/null 2>&1; then
    status=0
    tags=$(lintian --fail-on error "$deb" 2>&1) || status=$?
    grep -v 'running with root privileges' <<<"$tags" || true
    [ "$status" -eq 0 ] || fail "lintian reports errors"
else
    echo "note: lintian is missing; the package is not checked by it"
fi

echo "package: $(dpkg-deb -f "$deb" Package) $version, $(wc -l <"$scratch/listed") files"
[ "$failures" -eq 0 ]
