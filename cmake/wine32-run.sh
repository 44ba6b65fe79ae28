#!/usr/bin/env bash
# Runs a 32-bit Windows program under the 32-bit Wine that wine32-prepare.sh lays out in the
# build folder, in a 32-bit prefix of its own (cmake/wine-env.sh).
# Usage: wine32-run.sh WINEDIR PREFIX PROGRAM [ARGS...]
# On a machine whose kernel runs no 32-bit programs it exits 77, the windows32 tests' skip code;
# with SETUP_GUEST=on (scripts/test.sh sets it unless told off) the program runs instead under
# the 32-bit Wine of the emulated system of cmake/guest (the one that SETUP_GUEST_SESSION names,
# booted by scripts/test.sh, else one booted for this program), with a timeout of
# SETUP_GUEST_TIMEOUT seconds (870, inside the tests' 900; scripts/test.sh raises both there).
# Test programs named in SETUP_GUEST_SKIP exit 77 there.
#
# A Wine that cannot load a program may still exit 0, so a GoogleTest program (one given a
# --gtest option) passes only when its own output carries GoogleTest's closing result line.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
winedir=$1
prefix=$2
shift 2
status=0
said=$("$here/wine32-prepare.sh" "$winedir") || status=$?
if [ "$status" -eq 77 ] && [ "${SETUP_GUEST:-off}" = on ]; then
    name=$(basename "$1" .exe)
    for skipped in ${SETUP_GUEST_SKIP:-}; do
        if [ "$name" = "$skipped" ]; then
            echo "$name is not run in the emulated system (SETUP_GUEST_SKIP)"
            exit 77
        fi
    done
    # Programs that run at the same time (ctest -j) get a prefix each: a slot, held while the
    # program runs, names the prefix. Tests that write the registry or compare the prefix's drive
    # would see each other in a shared one.
    if [ -n "${SETUP_GUEST_SESSION:-}" ]; then
        slots=${SETUP_GUEST_SLOTS:-2} slot=1
        while :; do
            exec 7>"$SETUP_GUEST_SESSION/slot-$slot.lock"
            flock -n 7 && break
            exec 7>&-
            slot=$((slot % slots + 1))
            [ "$slot" -ne 1 ] || sleep 1
        done
        prefix=$prefix-$slot
    fi
    run=("$here/guest/run.sh" wine "${SETUP_GUEST_SESSION:--}" "$prefix" "${SETUP_GUEST_TIMEOUT:-870}")
elif [ "$status" -ne 0 ]; then
    [ -z "$said" ] || echo "$said"
    exit "$status"
else
    source "$here/wine-env.sh"
    wine_use_32bit "$winedir"
    wine_prefix_ready "$prefix" null
    run=("$wine")
fi

gtest=0
for arg in "$@"; do
    case $arg in --gtest*) gtest=1 ;; esac
done
if [ "$gtest" -eq 0 ]; then
    exec "${run[@]}" "$@"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
"${run[@]}" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
if ! grep -Eq '^\[  PASSED  \] [0-9]+ tests?\.' "$log"; then
    echo "wine32-run.sh: $1 exited 0 without GoogleTest's result line: it did not run" >&2
    exit 1
fi
