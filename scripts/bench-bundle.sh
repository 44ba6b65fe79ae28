#!/usr/bin/env bash
# Times extracting the pack of a bundle (what a bundled Setup.exe does before it starts) against
# copying the same files with CopyFile, under Wine: a generated pack of 50 MB (100 files of
# 512 KB in 5 folders, plus setup.ini and a language file), bundled by langpack; the two take
# turns for the rounds given (15 by default). Prints the medians and their ratio (the goal: at
# most 1.2). Usage: scripts/bench-bundle.sh [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BENCH_BUILD:-$root/build/windows}
rounds=${1:-15}
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target Setup langpack bundle_bench

out=$build/bench-bundle
source "$root/cmake/wine-env.sh"
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
rm -rf "$out/pack" "$out/bundle.exe"
mkdir -p "$out/pack/data"
printf '[Setup]\r\nDataDir=data\r\nTemplates=Vorlagen\r\n' >"$out/pack/setup.ini"
printf ':Deutsch\r\n:Anna\r\n' >"$out/German.txt"
for folder in 1 2 3 4 5; do
    mkdir -p "$out/pack/data/Vorlagen/f$folder"
    for file in $(seq 1 20); do
        head -c 524288 /dev/urandom >"$out/pack/data/Vorlagen/f$folder/t$file.tpl"
    done
done
wine_prefix_ready "$out/prefix" null
"$wine" "$build/tools/langpack/langpack.exe" scramble "$(winpath "$out/German.txt")" \
    "$(winpath "$out/pack/data/German.lang")"
"$wine" "$build/tools/langpack/langpack.exe" bundle "$(winpath "$out/pack")" \
    "$(winpath "$out/bundle.exe")" --setup "$(winpath "$build/src/wizard/Setup.exe")" >/dev/null
echo "pack: $(du -sb "$out/pack" | cut -f1) bytes, bundle: $(stat -c %s "$out/bundle.exe") bytes"
"$wine" "$build/bench/bundle_bench.exe" "$(winpath "$out/bundle.exe")" "$(winpath "$out/pack")" \
    "$rounds"
