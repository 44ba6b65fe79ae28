#!/usr/bin/env bash
# Points the data directory of a linked PE image at its load configuration, the structure that
# the program defines as _load_config_used (this linker does not do it). The entry's size is
# the structure's own first field.
# Usage: set-load-config.sh NM IMAGE
set -euo pipefail
nm=$1 image=$2
u32() { od -An -t u4 -j "$1" -N 4 "$image" | tr -d ' '; }
u16() { od -An -t u2 -j "$1" -N 2 "$image" | tr -d ' '; }
put32() { # offset value: little-endian
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($2 & 255)) $(($2 >> 8 & 255)) \
        $(($2 >> 16 & 255)) $(($2 >> 24 & 255)))" |
        dd of="$image" bs=1 seek="$1" conv=notrunc status=none
}

address=$("$nm" "$image" | awk '$3 == "_load_config_used" || $3 == "__load_config_used" { print $1 }')
[ -n "$address" ] || { echo "$image: no _load_config_used" >&2; exit 1; }
header=$(u32 60)
optional=$((header + 24))
case $(u16 "$optional") in
267) base=$(u32 $((optional + 28))) directories=$((optional + 96)) ;;                      # PE32
523) base=$(( $(u32 $((optional + 24))) + ($(u32 $((optional + 28))) << 32) ))
     directories=$((optional + 112)) ;;                                                      # PE32+
*) echo "$image: not a PE image" >&2; exit 1 ;;
esac
rva=$((0x$address - base))

# The structure's file offset, from the section that holds it, gives its Size field.
sections=$((optional + $(u16 $((header + 20)))))
count=$(u16 $((header + 6)))
size=
for ((i = 0; i < count; i++)); do
    entry=$((sections + 40 * i))
    virtual=$(u32 $((entry + 12))) length=$(u32 $((entry + 16))) raw=$(u32 $((entry + 20)))
    if ((rva >= virtual && rva < virtual + length)); then
        size=$(u32 $((raw + rva - virtual)))
    fi
done
[ -n "$size" ] || { echo "$image: load configuration not in any section" >&2; exit 1; }
put32 $((directories + 10 * 8)) "$rva"
put32 $((directories + 10 * 8 + 4)) "$size"
