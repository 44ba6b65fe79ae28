#!/usr/bin/env bash
# Kills a program that saves one preference set over and over at random moments, natively and
# under Wine, and reports the kills, the sets found corrupt or missing afterwards, and the files
# left beside the set. Every set must be complete after every kill; a save cut short may leave
# one temporary file, which the next save takes over.
# Usage: scripts/kill-saves.sh [native kills] [Wine kills]   (defaults 1000 and 150)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native_kills=${1:-1000}
wine_kills=${2:-150}
wine=/usr/lib/wine/wine64

# run_kills NAME KILLS COMMAND... : COMMAND SET REFERENCE saves until killed.
run_kills() {
    local name=$1 kills=$2
    shift 2
    local folder reference set corrupt=0 i pid most=0 now
    folder=$(mktemp -d)
    reference=$(mktemp -d)/reference.ini
    set=$folder/prefs.ini
    for ((i = 0; i < kills; i++)); do
        "$@" "$(to_path "$set")" "$(to_path "$reference")" >/dev/null 2>&1 &
        pid=$!
        # Wait for the first save, then kill at a random moment of the next ones.
        while [ ! -f "$set" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
        sleep "0.$(printf '%03d' $((RANDOM % 400)))"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        # A complete set is the reference with eight digits in place of the marks.
        if [ ! -f "$set" ] ||
            ! sed 's/^Counter=[0-9]\{8\}\r$/Counter=########\r/' "$set" | cmp -s - "$reference"; then
            corrupt=$((corrupt + 1))
            [ -f "$set" ] && cp "$set" "$(dirname "$reference")/corrupt-$corrupt.ini"
        fi
        now=$(find "$folder" -type f ! -name prefs.ini | wc -l)
        [ "$now" -gt "$most" ] && most=$now
    done
    local left bytes
    left=$(find "$folder" -type f ! -name prefs.ini | wc -l)
    bytes=$(find "$folder" -type f ! -name prefs.ini -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    echo "$name: $kills kills, $corrupt corrupt or missing sets, $left files left beside the set" \
        "at the end ($bytes bytes; at most $most after any kill): " \
        "$(find "$folder" -type f ! -name prefs.ini -printf '%f ')"
    if [ "$corrupt" -gt 0 ]; then
        echo "corrupt sets kept in $(dirname "$reference")"
    else
        rm -rf "$(dirname "$reference")"
    fi
    rm -rf "$folder"
}

to_path() { printf '%s' "$1"; }
if [ "$native_kills" -gt 0 ]; then
    cmake --preset native -S "$root" >/dev/null
    cmake --build "$root/build/native" --target save_kill_probe >/dev/null
    run_kills native "$native_kills" "$root/build/native/bench/save_kill_probe"
fi

if [ "$wine_kills" -gt 0 ]; then
    cmake --preset windows -S "$root" >/dev/null
    cmake --build "$root/build/windows" --target save_kill_probe >/dev/null
    export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    "$root/cmake/wine-run.sh" "$WINEPREFIX" cmd /c exit >/dev/null 2>&1 || true # the prefix
    to_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
    run_kills wine "$wine_kills" "$wine" "$root/build/windows/bench/save_kill_probe.exe"
fi
