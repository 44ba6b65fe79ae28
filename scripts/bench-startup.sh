#!/usr/bin/env bash
# Times Setup.exe's start-up on the demo pack under Wine against a bare window: from
# CreateProcess to the first visible window, the programs taking turns round by round
# (bench/startup_probe.cpp). The bare window comes plain, with Setup's manifest, the common
# controls 6 and the DLLs Setup links, and that plus Setup's DLL preload. Prints the medians
# with their ranges and Setup's ratios to each. A second Setup.exe given (one built from another
# commit, say) runs on a copy of the pack in the same rounds, with its own ratios.
# Usage: scripts/bench-startup.sh [rounds] [other Setup.exe]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BENCH_BUILD:-$root/build/windows}
rounds=${1:-22}
other=${2:+$(realpath "$2")}
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target Setup langpack startup_probe bare_window bare_window_dlls \
    bare_window_preload

# The demo pack and host folder as scripts/run.sh lays them out, in a prefix of their own
# (null graphics driver) where the host folder is registered.
out=$build/bench-startup
source "$root/cmake/wine-env.sh"
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
rm -rf "$out/pack" "$out/other" "$out/host"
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
if [ -n "$other" ]; then
    cp -r "$out/pack" "$out/other"
    cp "$other" "$out/other/Setup.exe"
    subjects+=("other Setup.exe" "\"$(winpath "$out/other/Setup.exe")\"")
fi
"$wine" reg add 'HKCR\Tessaly\Shell\Open\Command' /ve /f \
    /d "\"$(winpath "$out/host")\\Tessaly.exe\" \"%1\"" >/dev/null

bench=$build/bench
"$wine" "$bench/startup_probe.exe" "$rounds" $((${#subjects[@]} / 2)) "${subjects[@]}" \
    "bare window" "\"$(winpath "$bench/bare_window.exe")\"" \
    "bare window, Setup's DLLs" "\"$(winpath "$bench/bare_window_dlls.exe")\"" \
    "bare window, Setup's DLLs and preload" "\"$(winpath "$bench/bare_window_preload.exe")\""
