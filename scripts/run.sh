#!/usr/bin/env bash
# Run the wizard on a demo pack under Wine.
# Builds Setup.exe for 64-bit Windows, lays out the pack of demo/ in build/demo/ (its language
# file converted to Windows-1252 and scrambled), registers the demo host folder as Tessaly's
# open command in a Wine prefix of its own, and starts the wizard on $DISPLAY. Without a
# display it runs on a virtual screen (Xvfb) for SETUP_RUN_SECONDS (20 by default), saves a
# picture of the window to build/demo/Setup.png and ends. Either way it then prints what the run
# changed in the host folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${SETUP_BUILD_DIR:-build/windows} # the windows preset's folder unless told otherwise
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" --target Setup langpack

out=$PWD/build/demo
source cmake/wine-env.sh
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

# A fresh pack and host folder on every run; the prefix is kept.
rm -rf "$out/pack" "$out/host" "$out/host.before"
mkdir -p "$out"
cp -r demo/pack "$out/pack"
cp -r demo/host "$out/host"
mv "$out/host/Preferences/USER" "$out/host/Preferences/$(id -un)"
cp "$build/src/wizard/Setup.exe" "$out/pack/"
iconv -f UTF-8 -t CP1252 demo/pack/data/German.txt >"$out/pack/data/German.txt"

[ -f "$out/prefix/.ready" ] || echo "Creating the Wine prefix $out/prefix"
wine_prefix_ready "$out/prefix" # the real graphics driver: the wizard is shown
"$wine" "$build/tools/langpack/langpack.exe" scramble \
    "$(winpath "$out/pack/data/German.txt")" "$(winpath "$out/pack/data/German.lang")"
rm "$out/pack/data/German.txt"
"$wine" reg add 'HKCR\Tessaly\Shell\Open\Command' /ve /f \
    /d "\"$(winpath "$out/host")\\Tessaly.exe\" \"%1\"" >/dev/null

# What the run changed in the host folder: the files added, and a diff of every preference set.
cp -r "$out/host" "$out/host.before"
show_changes() {
    echo "Files added to $out/host:"
    comm -13 <(cd "$out/host.before" && find . -type f | sort) \
        <(cd "$out/host" && find . -type f | sort) | sed 's|^\./|  |'
    (cd "$out/host.before" && find Preferences -type f -iname '*.ini' | sort) |
        while IFS= read -r set; do
            if diff -u --label "$set (before)" --label "$set (after)" \
                "$out/host.before/$set" "$out/host/$set" >"$out/set.diff" 2>&1; then
                echo "$set: unchanged"
            else
                cat "$out/set.diff"
            fi
        done
    rm -f "$out/set.diff"
}

echo "Pack: $out/pack   host folder: $out/host"
if [ -n "${DISPLAY:-}" ]; then
    "$wine" "$out/pack/Setup.exe" || true
    show_changes
    exit 0
fi
seconds=${SETUP_RUN_SECONDS:-20}
echo "No display: running on a virtual screen for $seconds s"
# A Wine desktop window of its own draws the frame that no window manager draws here.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" explorer /desktop=Setup,1024x768 "$2" &
    sleep "$3"
    import -window root "$4" || true
    kill $! 2>/dev/null || true
    /usr/lib/wine/wineserver -k 2>/dev/null || true
' run "$wine" "$out/pack/Setup.exe" "$seconds" "$out/Setup.png"
echo "Picture of the screen: $out/Setup.png"
show_changes
