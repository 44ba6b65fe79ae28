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
        # A wineboot cut short (seen on a loaded machine) leaves a prefix without its system
        # DLLs, in which nothing runs: it is made anew.
        local attempt
        for attempt in 1 2 3; do
            "$wine" wineboot -i >/dev/null 2>&1 9>&- || true
            /usr/lib/wine/wineserver -w 9>&- || true
            [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] && break
            echo "wine-env.sh: the prefix $prefix was not made (attempt $attempt)" >&2
            rm -rf "${prefix:?}"/* "$prefix"/.[!.]*
        done
        if [ "$graphics" = null ]; then
            "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 9>&-
        fi
        /usr/lib/wine/wineserver -w 9>&- || true
        touch "$prefix/.ready"
    fi
    exec 9>&-
}
