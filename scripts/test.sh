#!/usr/bin/env bash
# Every test of the project, from a fresh clone on a fresh machine:
# the portable modules natively (with sanitizers), everything for 64-bit Windows under Wine,
# everything for 32-bit Windows (the shipped Setup.exe) under 32-bit Wine, and a short run of
# each fuzz target. Where the kernel runs no 32-bit programs, the 32-bit tests run in the
# emulated system of cmake/guest instead, booted once for all of them, two programs at a time,
# while the fuzz targets run; its image is built in the background while the other presets build
# (once per machine: it is cached). SETUP_GUEST=off skips them there instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
started=$(date +%s)
log_time() { echo "time: $1 at $(($(date +%s) - started)) s"; }

# Whether the 32-bit Wine runs here is decided first, so that the emulated system, where it is
# needed, is built while the other presets build.
mkdir -p build
wine32_status=0
wine32_said=$(cmake/wine32-prepare.sh build/windows32/wine32) || wine32_status=$?
guest_image_pid=
export SETUP_GUEST=${SETUP_GUEST:-on}
if [ "$wine32_status" -eq 77 ] && [ "$SETUP_GUEST" = on ]; then
    nice cmake/guest/prepare.sh >build/guest-image.log 2>&1 &
    guest_image_pid=$!
fi

fuzz_seconds=${SETUP_FUZZ_SECONDS:-30}
passed=0
failed=0
skipped=0
# Counts a preset's tests from ctest's JUnit report; a failing ctest (STATUS) whose report shows
# no failure (or that wrote none) counts as one failure.
count_ctest() {
    local preset=$1 status=$2 report counts p f s
    report="$PWD/build/$preset-ctest.xml"
    counts=$(python3 - "$report" 2>/dev/null <<'PY' || echo "0 0 0"
import sys, xml.etree.ElementTree as tree
cases = [c for c in tree.parse(sys.argv[1]).getroot().iter("testcase")
         if c.get("status") != "disabled"]
skipped = sum(1 for c in cases if c.find("skipped") is not None)
passed = sum(1 for c in cases if c.get("status") == "run")
print(passed, len(cases) - passed - skipped, skipped)
PY
)
    read -r p f s <<<"$counts"
    if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
        f=1
    fi
    passed=$((passed + p))
    failed=$((failed + f))
    skipped=$((skipped + s))
    if [ "$s" -gt 0 ]; then
        echo "$preset: $s tests skipped: ${skip_reason:-see the ctest output above}"
    fi
}
run_ctest() {
    local preset=$1 status=0
    shift
    rm -f "build/$preset-ctest.xml"
    ctest --preset "$preset" --output-junit "$PWD/build/$preset-ctest.xml" "$@" || status=$?
    count_ctest "$preset" "$status"
}

# Test programs that the emulated system does not run: their code is that of the windows preset's,
# and there they would take longer than the test command's time allows.
guest_skip="wizard_test layout_test"
guest_skip_reason="wizard_test and layout_test, whose code the windows preset tests, do not fit the test command's time in the emulated system (wizard_test over 15 min, layout_test over 3 min)"
guest_ctest_pid=
for preset in native windows windows32; do
    configure=(-DSETUP_WERROR=ON)
    if [ "$preset" = windows32 ] && [ -n "$guest_image_pid" ]; then
        # Two programs side by side under emulation take longer each.
        configure+=(-DSETUP_TEST_TIMEOUT=2400)
    fi
    cmake --preset "$preset" "${configure[@]}"
    cmake --build --preset "$preset"
    log_time "$preset built"
    skip_reason=
    if [ "$preset" = windows32 ] && [ -n "$guest_image_pid" ]; then
        # Where the kernel runs no 32-bit programs the tests run in the emulated system, booted
        # once here; they run in the background while the fuzz targets run below.
        guest_status=0
        wait "$guest_image_pid" || guest_status=$?
        cat build/guest-image.log
        log_time "emulated system's image ready"
        guest_session=$PWD/build/guest-session
        rm -rf "$guest_session"
        # Without a guest serving the session each test fails at once, naming it.
        export SETUP_GUEST_SESSION=$guest_session SETUP_GUEST_SKIP=$guest_skip SETUP_GUEST_TIMEOUT=2370
        trap 'cmake/guest/run.sh stop "$guest_session"' EXIT
        if [ "$guest_status" -eq 0 ] && cmake/guest/run.sh start "$guest_session"; then
            echo "windows32: the tests run in the emulated system" \
                "(booted in $(cat "$guest_session/boot-seconds") s), two programs at a time"
        else
            echo "windows32: the emulated system is not available: its tests fail"
        fi
        rm -f build/windows32-ctest.xml build/windows32-ctest.status
        (
            status=0
            ctest --preset windows32 -j 2 --output-junit "$PWD/build/windows32-ctest.xml" \
                >build/windows32-ctest.log 2>&1 || status=$?
            echo "$status" >build/windows32-ctest.status
        ) &
        guest_ctest_pid=$!
        continue
    fi
    if [ "$preset" = windows32 ]; then
        # Otherwise they skip (exit 77) where the kernel runs no 32-bit programs, and the reason
        # is said here, once.
        if [ "$wine32_status" -eq 77 ]; then
            skip_reason="${wine32_said#32-bit Wine skipped: } (SETUP_GUEST=off: not in the emulated system)"
        elif [ "$wine32_status" -ne 0 ]; then
            echo "$wine32_said"
            echo "windows32: preparing the 32-bit Wine failed ($wine32_status)"
        fi
    fi
    run_ctest "$preset"
    log_time "$preset tested"
done

cmake --preset fuzz
cmake --build --preset fuzz
for fuzzer in build/fuzz/fuzz/*_fuzz; do
    [ -x "$fuzzer" ] || continue
    target=$(basename "$fuzzer")
    corpus="build/fuzz/corpus-$target"
    mkdir -p "$corpus"
    # New inputs go to the build folder; the corpus kept in fuzz/corpus is only read.
    extra=()
    [ -f "fuzz/dict/${target%_fuzz}.dict" ] && extra+=(-dict="fuzz/dict/${target%_fuzz}.dict")
    extra+=("$corpus")
    [ -d "fuzz/corpus/$target" ] && extra+=("fuzz/corpus/$target")
    if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "${extra[@]}" \
        >"build/fuzz/$(basename "$fuzzer").log" 2>&1; then
        echo "fuzz $(basename "$fuzzer"): no failure in ${fuzz_seconds}s"
        passed=$((passed + 1))
    else
        tail -40 "build/fuzz/$(basename "$fuzzer").log"
        echo "fuzz $(basename "$fuzzer"): FAILED"
        failed=$((failed + 1))
    fi
done

log_time "fuzz targets run"

if [ -n "$guest_ctest_pid" ]; then
    wait "$guest_ctest_pid" || true
    cat build/windows32-ctest.log
    cmake/guest/run.sh stop "$guest_session"
    trap - EXIT
    skip_reason=$guest_skip_reason
    count_ctest windows32 "$(cat build/windows32-ctest.status 2>/dev/null || echo 1)"
    log_time "windows32 tested in the emulated system"
fi

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
