#!/usr/bin/env bash
# Prepares a 32-bit Wine inside a build folder, without touching the system's packages:
# Debian's libwine:i386 and wine32:i386, of exactly the installed wine64's version, are
# downloaded with apt lists of their own (no foreign architecture added to dpkg) and unpacked
# there. Usage: wine32-prepare.sh DIR
# Afterwards DIR/root/usr/lib/wine/wine is the 32-bit loader; the 32-bit libraries that it
# loads at run time lie in DIR/root/usr/lib/i386-linux-gnu (for LD_LIBRARY_PATH).
#
# Some kernels run no 32-bit (i386) Linux program at all. That is decided once per build folder,
# before anything is fetched, by running the system's 32-bit loader (libc6-i386): such a machine
# gets DIR/.unsupported with the reason, and this script then prints the reason and exits 77,
# the skip code of the windows32 tests. Either outcome is kept; later calls return at once.
set -euo pipefail
dir=$(realpath -m "$1")
root=$dir/root
unsupported() {
    echo "32-bit Wine skipped: $(cat "$dir/.unsupported")"
    exit 77
}
[ -f "$dir/.ready" ] && exit 0
[ -f "$dir/.unsupported" ] && unsupported

mkdir -p "$dir"
exec 9>"$dir.lock"
flock 9
[ -f "$dir/.ready" ] && exit 0
[ -f "$dir/.unsupported" ] && unsupported

# The kernel refuses a 32-bit program with ENOEXEC, which the shell reports as status 126.
# Any other failure of the probe is a fault of this machine's set-up, not a reason to skip.
probe=/lib/ld-linux.so.2
[ -x "$probe" ] || { echo "missing $probe (package libc6-i386)" >&2; exit 1; }
status=0
probe_output=$("$probe" --version 2>&1) || status=$?
if [ "$status" -eq 126 ]; then
    echo "this machine's kernel runs no 32-bit programs ($probe: Exec format error)" >"$dir/.unsupported"
    unsupported
elif [ "$status" -ne 0 ]; then
    echo "$probe --version failed ($status): $probe_output" >&2
    exit 1
fi

version=$(dpkg-query -W -f='${Version}' wine64)
apt_options=(
    -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache"
    -o "APT::Architectures=amd64,i386" -o "APT::Architecture=amd64"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root"
)
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/debs"
echo "Fetching 32-bit Wine $version into $dir"
apt-get "${apt_options[@]}" update -qq
# FreeType and Fontconfig with what they link, so that text is drawn and measured with the
# system's fonts as under the 64-bit Wine (FreeType without any font breaks the desktop window).
(cd "$dir/debs" && apt-get "${apt_options[@]}" download -qq \
    "libwine:i386=$version" "wine32:i386=$version" \
    libfreetype6:i386 libpng16-16:i386 libbrotli1:i386 zlib1g:i386 \
    libfontconfig1:i386 libexpat1:i386)

rm -rf "$root"
for deb in "$dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$root"
done

# The package's own install step, done by hand: zlib1.dll of the MinGW zlib package becomes
# a Wine builtin by the marker at bytes 65-96 of its header. Without it kernel32 does not load.
wine_lib=$root/usr/lib/i386-linux-gnu/wine
for arch in i686:i386 x86_64:x86_64; do
    src=/usr/${arch%%:*}-w64-mingw32/lib/zlib1.dll
    dst=$wine_lib/${arch##*:}-windows/zlib1.dll
    [ -f "$src" ] || { echo "missing $src (package libz-mingw-w64)" >&2; exit 1; }
    mkdir -p "$(dirname "$dst")"
    {
        head -c 64 "$src"
        printf 'Wine builtin DLL'
        head -c 16 /dev/zero
        tail -c +97 "$src"
    } >"$dst"
done

LD_LIBRARY_PATH=$root/usr/lib/i386-linux-gnu:$root/lib/i386-linux-gnu \
    "$root/usr/lib/wine/wine" --version >/dev/null
rm -rf "$dir/debs" "$dir/apt" # only the unpacked tree is used from now on
touch "$dir/.ready"
