#!/usr/bin/env bash
# Makes a delay-load import library that stands in for a system import library: every function
# that IMPORTLIB imports from DLL is then bound on its first call instead of at start-up.
# Usage: delay-import-lib.sh NM DLLTOOL OBJCOPY MACHINE IMPORTLIB DLL OUTPUT
# MACHINE is dlltool's: i386 (decorated stdcall names) or i386:x86-64.
set -euo pipefail
nm=$1 dlltool=$2 objcopy=$3 machine=$4 importlib=$5 dll=$6 output=$7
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
# The i386 linker drops the code section of an import-library member whose function nobody
# calls by name, taking it for an unused "jmp *__imp_" stub. Here that code is also where the
# function's address slot points until the DLL is loaded, so dropping it leaves the slot 0
# and the first call jumps there. Under a name and flags that are not a code section's it is
# kept, and still lands in the program's code section (by its .text$ name).
if [ "$machine" = i386 ]; then
    "$objcopy" --rename-section '.text=.text$delay,alloc,load,readonly,data,contents' "$output"
fi
