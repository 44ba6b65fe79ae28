#!/bin/bash
# Inside the emulated system, when cmake/guest/prepare.sh finishes its image: makes the 32-bit
# Wine prefix that wine-job.sh copies for every job. Wine's first start in a new prefix takes
# minutes under emulation; made once in the image, it costs nothing at each boot.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../wine-env.sh"
wine=/usr/lib/wine/wine
export WINEARCH=win32
template=/var/guest/prefix-template
mkdir -p /var/guest
rm -rf "$template"
wine_prefix_ready "$template" null
"$WINESERVER" -k 2>/dev/null || true
"$WINESERVER" -w 2>/dev/null || true
test -f "$template/.ready"
sync
