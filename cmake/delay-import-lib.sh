#!/usr/bin/env bash
# Makes a delay-load import library that stands in for a system import library: every function
# that IMPORTLIB imports from DLL is then bound on its first call instead of at start-up.
# Usage: delay-import-lib.sh NM DLLTOOL MACHINE IMPORTLIB DLL OUTPUT
# MACHINE is dlltool's: i386 (decorated stdcall names) or i386:x86-64.
set -euo pipefail
nm=$1 dlltool=$2 machine=$3 importlib=$4 dll=$5 output=$6
def="$output.def"
{
    echo "LIBRARY $dll"
    echo "EXPORTS"
    # A function has both its thunk (T name) and its address slot (I __imp_name); data exports
    # have only the slot and are left out.
    "$nm" "$importlib" | awk -v machine="$machine" '
        $2 == "T" { thunk[$3] = 1 }
        $2 == "I" { slot[$3] = 1 }
        END {
            for (name in thunk) {
                if (!(("__imp_" name) in slot))
                    continue
                if (machine == "i386") {
                    if (substr(name, 1, 1) != "_")
                        continue
                    name = substr(name, 2)
                }
                print name
            }
        }' | sort -u
} >"$def"
flags=()
# The 32-bit names carry their stdcall decoration; the DLL exports them without it.
[ "$machine" = i386 ] && flags+=(--kill-at)
rm -f "$output"
"$dlltool" --machine "$machine" "${flags[@]}" --input-def "$def" --dllname "$dll" \
    --output-delaylib "$output"
