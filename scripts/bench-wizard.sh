#!/usr/bin/env bash
# Times the wizard form under Wine: the cost of a progress line at 10 and at 10,000 lines, the
# installation of a 5,000-file pack on the window's thread against the worker thread, and the
# longest answer of the window during a 20,000-file run.
# Usage: scripts/bench-wizard.sh [log|run|alive|all] [files] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BENCH_BUILD:-$root/build/windows}
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target wizard_bench
cd "$build/bench"
"$root/cmake/wine-run.sh" "$build/wineprefix" ./wizard_bench.exe "$@"
