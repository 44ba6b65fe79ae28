#!/usr/bin/env bash
# Run the wizard on a demo pack under Wine.
# Builds Setup.exe for 64-bit Windows, lays out the pack of demo/ in build/demo/ (its language
# file converted to Windows-1252 and scrambled), registers the demo host folder as Tessaly's
# open command in a Wine prefix of its own, and starts the wizard on $DISPLAY. Without a
# display it runs on a virtual screen (Xvfb) and walks the wizard by keyboard as a person would:
# Enter on each page (the host folder, the items, the preference sets, then Finish), waits for
# the run to finish and closes it with Enter, keeping a picture of each page in
# build/demo/screens/. Either way it then prints what the run changed in the host folder.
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
        <(cd "$out/host" && find . -type f | sort) | sed 's|^\./|  |' | grep -v '^  SetupJournal/' || true
    [ ! -d "$out/host/SetupJournal" ] || echo "  SetupJournal/... (the run's record, for Setup.exe /UNDO)"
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
echo "No display: walking the wizard by keyboard on a virtual screen"
rm -rf "$out/screens"
mkdir -p "$out/screens"
# A Wine desktop window of its own draws the frames that no window manager draws here, and takes
# the keys: the pointer rests on it, and X gives the keyboard to the window under the pointer.
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
    wine=$1 setup=$2 screens=$3 journal=$4
    limit=${SETUP_RUN_SECONDS:-60} # for each page to appear, and for the run
    shot() { import -window root rgb:- 2>/dev/null | md5sum | cut -c1-32; }
    # Waits until the screen differs from the picture SUM and has stood still for a second.
    settled() {
        local was=$1 now last= waited=0
        while [ "$waited" -lt $((limit * 2)) ]; do
            now=$(shot)
            if [ "$now" != "$was" ] && [ "$now" = "$last" ]; then
                return 0
            fi
            last=$now
            sleep 0.5
            waited=$((waited + 1))
        done
        echo "run.sh: the screen did not change within $limit s" >&2
        return 1
    }
    keep() { import -window root "$screens/$1.png"; echo "  $screens/$1.png"; }
    blank=$(shot)
    "$wine" explorer /desktop=Setup,1024x768 "$setup" &
    setup_pid=$!
    xdotool mousemove 1 1
    settled "$blank"
    keep 1-host-folder
    for page in 2-items 3-preference-sets; do
        before=$(shot)
        xdotool key Return
        settled "$before"
        keep "$page"
    done
    before=$(shot)
    xdotool key Return # Finish
    waited=0
    # The record of the run says "finished" on its second line once the run has finished.
    until [ -f "$journal" ] && tr -d "\r" <"$journal" | grep -qx finished; do
        if [ "$waited" -ge "$limit" ]; then
            echo "run.sh: the run did not finish within $limit s; the screen then:" >&2
            keep 4-not-finished
            exit 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
    settled "$before"
    keep 4-finished
    xdotool key Return # Close
    waited=0
    while kill -0 "$setup_pid" 2>/dev/null && [ "$waited" -lt "$limit" ]; do
        sleep 1
        waited=$((waited + 1))
    done
    ! kill -0 "$setup_pid" 2>/dev/null || echo "run.sh: the wizard did not close within $limit s" >&2
    /usr/lib/wine/wineserver -k 2>/dev/null || true
' run "$wine" "$out/pack/Setup.exe" "$out/screens" "$out/host/SetupJournal/journal"
echo "Pictures of each page are in $out/screens"
show_changes
