#!/usr/bin/env bash
# Runs a 32-bit Windows program under the 32-bit Wine that wine32-prepare.sh lays out in the
# build folder, in a 32-bit prefix of its own, served by the installed 64-bit wineserver.
# Usage: wine32-run.sh WINEDIR PREFIX PROGRAM [ARGS...]
#
# A Wine that cannot load a program may still exit 0, so a GoogleTest program (one given a
# --gtest option) passes only when its own output carries GoogleTest's closing result line.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
winedir=$1
prefix=$2
shift 2
"$here/wine32-prepare.sh" "$winedir"

export WINEARCH=win32 WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINESERVER=/usr/lib/wine/wineserver
export LD_LIBRARY_PATH=$winedir/root/usr/lib/i386-linux-gnu:$winedir/root/lib/i386-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
wine=$winedir/root/usr/lib/wine/wine
if [ ! -f "$prefix/.ready" ]; then
    mkdir -p "$prefix"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/.ready" ]; then
        # Wine's processes must not inherit the lock: they may outlive this script.
        "$wine" wineboot -i >/dev/null 2>&1 9>&- || true
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 9>&-
        # A crashing test ends at once instead of waiting in the debugger.
        "$wine" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
            /v Debugger /f >/dev/null 2>&1 9>&- || true
        "$WINESERVER" -w 9>&- || true
        [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] ||
            { echo "wine32-run.sh: the prefix $prefix was not created" >&2; exit 1; }
        touch "$prefix/.ready"
    fi
    exec 9>&-
fi

gtest=0
for arg in "$@"; do
    case $arg in --gtest*) gtest=1 ;; esac
done
if [ "$gtest" -eq 0 ]; then
    exec "$wine" "$@"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
"$wine" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
if ! grep -Eq '^\[  PASSED  \] [0-9]+ tests?\.' "$log"; then
    echo "wine32-run.sh: $1 exited 0 without GoogleTest's result line: it did not run" >&2
    exit 1
fi
