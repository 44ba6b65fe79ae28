# The environment of Wine and the one-time set-up of a prefix, for cmake/wine-run.sh,
# cmake/wine32-run.sh and scripts/run.sh. Source it; for the 32-bit Wine call wine_use_32bit
# WINEDIR; then call wine_prefix_ready PREFIX [null]. $wine is the loader to run programs with.
wine=/usr/lib/wine/wine64
# No Mono or Gecko prompts; no debugger, so a crashing program ends at once instead of waiting
# in winedbg.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINESERVER=/usr/lib/wine/wineserver

# The 32-bit Wine that wine32-prepare.sh laid out in WINEDIR, in 32-bit prefixes, served by the
# installed wineserver.
wine_use_32bit() {
    local dir
    dir=$(realpath -m "$1")
    wine=$dir/root/usr/lib/wine/wine
    export WINEARCH=win32
    export LD_LIBRARY_PATH=$dir/root/usr/lib/i386-linux-gnu:$dir/root/lib/i386-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
}

# Uses PREFIX, creating it on first use (once, also when several runs start at the same time).
# With "null" its graphics driver is set to null, so windows can be created without a display.
wine_prefix_ready() {
    local prefix graphics=${2:-}
    prefix=$(realpath -m "$1") # Wine takes absolute prefixes only
    export WINEPREFIX="$prefix"
    [ -f "$prefix/.ready" ] && return 0
    mkdir -p "$prefix"
    # Wine's processes must not inherit the lock (9>&-): they may outlive the caller.
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/.ready" ]; then
        # A wineboot cut short (seen on a loaded machine) leaves a prefix without its system
        # DLLs, in which nothing runs: it is made anew.
        local attempt
        for attempt in 1 2 3; do
            "$wine" wineboot -i >/dev/null 2>&1 9>&- || true
            "$WINESERVER" -w 9>&- || true
            [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] && break
            echo "wine-env.sh: the prefix $prefix was not made (attempt $attempt)" >&2
            rm -rf "${prefix:?}"/* "$prefix"/.[!.]*
        done
        [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] ||
            { echo "wine-env.sh: no usable prefix $prefix" >&2; exec 9>&-; return 1; }
        if [ "$graphics" = null ]; then
            "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 9>&-
        fi
        "$WINESERVER" -w 9>&- || true
        touch "$prefix/.ready"
    fi
    exec 9>&-
}
