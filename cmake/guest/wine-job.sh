#!/bin/bash
# Inside the emulated system: runs a 32-bit Windows program (a file) under Debian's 32-bit Wine in
# the prefix /var/guest/prefix/NAME, on the guest's own disk. Usage: wine-job.sh NAME PROGRAM [ARGS...]
# Making a prefix takes minutes under emulation, so the first one of a boot is made once as a
# template and each prefix is a copy of it; each keeps its wineserver (and Wine's services) running
# for the jobs after it, which then start in seconds instead of a minute.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../wine-env.sh"
wine=/usr/lib/wine/wine
export WINEARCH=win32
name=$1
shift
template=/var/guest/prefix-template
prefix=/var/guest/prefix/$name
mkdir -p /var/guest/prefix
if [ ! -f "$prefix/.ready" ]; then
    exec 7>/var/guest/prefix.lock
    flock 7
    if [ ! -f "$prefix/.ready" ]; then
        [ -f "$template/.ready" ] || wine_prefix_ready "$template" null 7>&-
        rm -rf "$prefix"
        cp -a "$template" "$prefix"
    fi
    exec 7>&-
fi
export WINEPREFIX=$prefix
"$WINESERVER" -p 2>/dev/null || true # already running for this prefix: it says so and ends

# The program runs from a copy at the same path under /var/guest/run, on the guest's disk. A read
# through the 9p share returns at most its message size (512 KB under virtio) and Wine takes a
# short read of a section for its end, so a program with a larger code section ran zeros (a fault
# in its first instruction); and a test that works in its own program's folder gets file times
# that hold. Programs that it starts by their Z:\ paths still come from the share.
if [ -f "$1" ]; then
    copy=/var/guest/run$(realpath "$1")
    mkdir -p "$(dirname "$copy")"
    cp "$1" "$copy"
    shift
    set -- "$copy" "$@"
fi
exec "$wine" "$@"
