#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the run need, when missing.
set -euo pipefail
packages=(
    cmake ninja-build g++ clang python3 libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64
    libc6-i386 libz-mingw-w64 fontconfig-config # for the 32-bit Wine of cmake/wine32-prepare.sh
    libinih-dev libsimpleini-dev
    gettext # msgfmt and msgcat judge the PO files that langpack writes
    xvfb xauth imagemagick python3-pil xdotool # xdotool: scripts/run.sh walks the wizard by keyboard
    qemu-system-x86 debootstrap # the emulated system of cmake/guest, where the kernel runs no i386
    osslsigncode openssl # scripts/sign.sh and its test
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
