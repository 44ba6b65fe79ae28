# The environment of 64-bit Wine and the one-time set-up of a prefix, for cmake/wine-run.sh and
# scripts/run.sh. Source it, then call wine_prefix_ready PREFIX [null].
wine=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Uses PREFIX, creating it on first use (once, also when several runs start at the same time).
# With "null" its graphics driver is set to null, so windows can be created without a display.
wine_prefix_ready() {
    local prefix=$1 graphics=${2:-}
    export WINEPREFIX="$prefix"
    [ -f "$prefix/.ready" ] && return 0
    mkdir -p "$prefix"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/.ready" ]; then
        "$wine" wineboot -i >/dev/null 2>&1 || true
        if [ "$graphics" = null ]; then
            "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
        fi
        /usr/lib/wine/wineserver -w || true
        touch "$prefix/.ready"
    fi
    exec 9>&-
}
