#!/usr/bin/env bash
# The shipped programs' import tables name KERNEL32 and msvcrt alone, and their load
# configuration asks for dependent DLLs from the system folder only (DependentLoadFlags 0x800).
# Usage: import-table.sh OBJDUMP IMAGE...
set -euo pipefail
objdump=$1
shift
failed=0
for image in "$@"; do
    if [ ! -f "$image" ]; then
        echo "FAIL $image: missing"; failed=1; continue
    fi
    dump=$("$objdump" -p "$image")
    dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$dump" | sort -f | tr '\n' ' ')
    if [ "$dlls" != "KERNEL32.dll msvcrt.dll " ]; then
        echo "FAIL $image imports: $dlls"
        failed=1
    fi
    # Data directory entry 10: the load configuration's address and size.
    read -r address size < <(awk '/Load Configuration Directory/ { print $3, $4 }' <<<"$dump")
    if [ "$((16#${address:-0}))" = 0 ] || [ "$((16#${size:-0}))" = 0 ]; then
        echo "FAIL $image: no load configuration"
        failed=1
        continue
    fi
    base=$(awk '/^ImageBase/ { print $2 }' <<<"$dump")
    # DependentLoadFlags: the word after CSDVersion, at 0x4e (64-bit) or 0x36 (32-bit).
    case $dump in
    *"file format pei-x86-64"*) offset=0x4e ;;
    *) offset=0x36 ;;
    esac
    start=$((16#$base + 16#$address + offset))
    flags=$("$objdump" -s --start-address=$start --stop-address=$((start + 2)) "$image" |
        awk '/^ [0-9a-f]+ / { print $2; exit }')
    if [ "$flags" != 0008 ]; then
        echo "FAIL $image: DependentLoadFlags bytes '$flags', not 0008"
        failed=1
        continue
    fi
    echo "ok   $image: $dlls; DependentLoadFlags 0x0800"
done
exit $failed
