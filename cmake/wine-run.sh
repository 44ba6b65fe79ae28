#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of the build's own.
# The first call creates the prefix and sets its graphics driver to null, so
# windows can be created without a display. Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
prefix=$1
shift
source "$(dirname "$0")/wine-env.sh"
wine_prefix_ready "$prefix" null
exec "$wine" "$@"
