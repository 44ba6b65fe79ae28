#!/usr/bin/env bash
# Every test of the project, from a fresh clone on a fresh machine:
# the portable modules natively (with sanitizers), everything for 64-bit Windows under Wine,
# everything for 32-bit Windows (the shipped Setup.exe) under 32-bit Wine, and a short run of
# each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

fuzz_seconds=${SETUP_FUZZ_SECONDS:-30}
passed=0
failed=0
# Counts a preset's tests from ctest's JUnit report; a failing ctest whose report shows no
# failure (or that wrote none) counts as one failure.
run_ctest() {
    local preset=$1 status=0 report counts p f
    report="$PWD/build/$preset-ctest.xml"
    rm -f "$report"
    ctest --preset "$preset" --output-junit "$report" || status=$?
    counts=$(python3 - "$report" 2>/dev/null <<'PY' || echo "0 0"
import sys, xml.etree.ElementTree as tree
cases = [c for c in tree.parse(sys.argv[1]).getroot().iter("testcase")
         if c.get("status") != "disabled" and c.find("skipped") is None]
passed = sum(1 for c in cases if c.get("status") == "run")
print(passed, len(cases) - passed)
PY
)
    read -r p f <<<"$counts"
    if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
        f=1
    fi
    passed=$((passed + p))
    failed=$((failed + f))
}

# windows32: the shipped Setup.exe and every Windows test again, under a 32-bit Wine that the
# first test fetches into the build folder.
for preset in native windows windows32; do
    cmake --preset "$preset" -DSETUP_WERROR=ON
    cmake --build --preset "$preset"
    run_ctest "$preset"
done

cmake --preset fuzz
cmake --build --preset fuzz
for fuzzer in build/fuzz/fuzz/*_fuzz; do
    [ -x "$fuzzer" ] || continue
    corpus="build/fuzz/corpus-$(basename "$fuzzer")"
    mkdir -p "$corpus"
    if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" \
        >"build/fuzz/$(basename "$fuzzer").log" 2>&1; then
        echo "fuzz $(basename "$fuzzer"): no failure in ${fuzz_seconds}s"
        passed=$((passed + 1))
    else
        tail -40 "build/fuzz/$(basename "$fuzzer").log"
        echo "fuzz $(basename "$fuzzer"): FAILED"
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
