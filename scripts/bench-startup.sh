#!/usr/bin/env bash
# Times Setup.exe's start-up on the demo pack under Wine against a bare window: from
# CreateProcess to the first visible window, the programs taking turns round by round
# (bench/startup_probe.cpp). The bare window comes plain, with Setup's manifest, the common
# controls 6 and the DLLs Setup links, and that plus Setup's DLL preload. Prints the medians
# with their ranges and Setup's ratios to each. A second Setup.exe given (one built from another
# commit, say) runs on a copy of the pack in the same rounds, with its own ratios. With --bundle
# instead, the subject is a bundle of the demo pack (langpack bundle), alone in a folder of its
# own, and the ratios include the bundle's to Setup.exe in the pack folder (the goal: at most
# 1.15).
# Usage: scripts/bench-startup.sh [rounds] [other Setup.exe | --bundle]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BENCH_BUILD:-$root/build/windows}
rounds=${1:-22}
bundle=
if [ "${2:-}" = --bundle ]; then
    bundle=1
    other=
else
    other=${2:+$(realpath "$2")}
fi
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target Setup langpack startup_probe bare_window bare_window_dlls \
    bare_window_preload

# The demo pack and host folder as scripts/run.sh lays them out, in a prefix of their own
# (null graphics driver) where the host folder is registered.
out=$build/bench-startup
source "$root/cmake/wine-env.sh"
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
rm -rf "$out/pack" "$out/other" "$out/bundled" "$out/host"
mkdir -p "$out"
cp -r "$root/demo/pack" "$out/pack"
cp -r "$root/demo/host" "$out/host"
mv "$out/host/Preferences/USER" "$out/host/Preferences/$(id -un)"
cp "$build/src/wizard/Setup.exe" "$out/pack/"
iconv -f UTF-8 -t CP1252 "$root/demo/pack/data/German.txt" >"$out/pack/data/German.txt"
wine_prefix_ready "$out/prefix" null
"$wine" "$build/tools/langpack/langpack.exe" scramble \
    "$(winpath "$out/pack/data/German.txt")" "$(winpath "$out/pack/data/German.lang")"
rm "$out/pack/data/German.txt"
subjects=("Setup.exe" "\"$(winpath "$out/pack/Setup.exe")\"")
others=()
if [ -n "$bundle" ]; then
    mkdir -p "$out/bundled"
    "$wine" "$build/tools/langpack/langpack.exe" bundle "$(winpath "$out/pack")" \
        "$(winpath "$out/bundled/Setup.exe")" --setup "$(winpath "$build/src/wizard/Setup.exe")" \
        >/dev/null
    others=("${subjects[@]}")
    subjects=("bundled Setup.exe" "\"$(winpath "$out/bundled/Setup.exe")\"")
fi
if [ -n "$other" ]; then
    cp -r "$out/pack" "$out/other"
    cp "$other" "$out/other/Setup.exe"
    subjects+=("other Setup.exe" "\"$(winpath "$out/other/Setup.exe")\"")
fi
"$wine" reg add 'HKCR\Tessaly\Shell\Open\Command' /ve /f \
    /d "\"$(winpath "$out/host")\\Tessaly.exe\" \"%1\"" >/dev/null

bench=$build/bench
"$wine" "$bench/startup_probe.exe" "$rounds" $((${#subjects[@]} / 2)) "${subjects[@]}" "${others[@]}" \
    "bare window" "\"$(winpath "$bench/bare_window.exe")\"" \
    "bare window, Setup's DLLs" "\"$(winpath "$bench/bare_window_dlls.exe")\"" \
    "bare window, Setup's DLLs and preload" "\"$(winpath "$bench/bare_window_preload.exe")\""
