#!/usr/bin/env bash
# Installs a generated pack (5,000 files in 200 folders) with the installation engine and copies
# the same tree with "xcopy /E /I" in the same Wine session; prints both times and the ratio.
# Usage: scripts/bench-install.sh [files] [folders] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BENCH_BUILD:-$root/build/windows}
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target install_bench
cd "$build/bench"
"$root/cmake/wine-run.sh" "$build/wineprefix" ./install_bench.exe "$@"
