#!/usr/bin/env bash
# Runs one 32-bit Windows program with its arguments in the emulated system of cmake/guest (the
# machine of the windows32 tests where the kernel runs no 32-bit programs), by hand:
#   scripts/guest-run.sh build/windows32/src/wizard/Setup.exe /VERYSILENT /?
# Builds the system's image first when this machine has none (about 12 minutes, once), boots it
# (about 20 s), runs the program under its 32-bit Wine in a fresh prefix on the guest's disk, with
# the current folder as the program's, prints its output and exits with its exit code. The program
# and the current folder must lie in the project folder, which the guest shares at the same path.
# SETUP_GUEST_TIMEOUT (600 s by default) ends a program that waits, such as a message box under
# the guest's null graphics driver.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,10s/^# \{0,1\}//p' "$0" >&2; exit 2; }
root=$(realpath "$(dirname "$0")/..")
program=$(realpath "$1")
shift
for path in "$program" "$PWD"; do
    case $path/ in
    "$root"/*) ;;
    *) echo "guest-run.sh: $path is outside the project folder $root, which the guest shares" >&2; exit 2 ;;
    esac
done
exec "$root/cmake/guest/run.sh" wine - "$root/build/guest-prefix" "${SETUP_GUEST_TIMEOUT:-600}" \
    "$program" "$@"
