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
run_ctest() {
    local preset=$1
    if ctest --preset "$preset" 2>&1 | tee "build/$preset-ctest.log"; then
        :
    fi
    local p f
    p=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "build/$preset-ctest.log" | tail -1 | awk '{print $6 - $1}')
    f=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "build/$preset-ctest.log" | tail -1 | awk '{print $1}')
    passed=$((passed + ${p:-0}))
    failed=$((failed + ${f:-1}))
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
