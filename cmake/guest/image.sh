#!/usr/bin/env bash
# Builds the emulated Debian 12 system in which the 32-bit Windows programs run where this
# machine's kernel runs no 32-bit programs, from Debian's packages alone, once per machine.
# Usage: image.sh          prints the image's folder, building it first when needed
#        image.sh --key    prints the folder it would use, builds nothing
# The image lies in a machine-wide cache, outside any clone: $SETUP_GUEST_CACHE (by default
# /var/cache/setup-guest)/KEY, KEY a hash of this script, the guest's first process and the
# versions of the packages it is made of, so that a change of any of them makes a new one. The
# folder holds vmlinuz, initrd.img and disk.img (ext4, sparse). It is built in a temporary folder
# beside it and renamed when complete, under a lock, so two runs build it once and a half-built
# image is never taken.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
cache=${SETUP_GUEST_CACHE:-/var/cache/setup-guest}
suite=bookworm
# The guest's Wine is the host's (same version, same sources); the fonts are the ones the host's
# Wine measures text with, so the layout tests see the same sizes.
guest_packages=(wine wine32:i386 wine64 libwine:i386 libz-mingw-w64 fonts-dejavu-core
                fonts-dejavu-extra fontconfig-config)
mirror=$(sed -n 's/^URIs: *\([^ ]*\/debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
[ -n "$mirror" ] ||
    mirror=$(awk '$1 == "deb" && $3 == "'$suite'" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
mirror=${mirror:-http://deb.debian.org/debian}

versions() {
    local p
    for p in linux-image-amd64 wine wine64 libz-mingw-w64 fonts-dejavu-core debootstrap; do
        printf '%s %s\n' "$p" "$(apt-cache policy "$p" | sed -n 's/^ *Candidate: //p')"
    done
}
key=$({ cat "$0" "$here/init"; versions; echo "$mirror"; } | sha256sum | cut -c1-16)
image=$cache/$key
if [ "${1:-}" = --key ]; then
    echo "$image"
    exit 0
fi
[ -f "$image/ready" ] && { echo "$image"; exit 0; }

mkdir -p "$cache"
exec 8>"$cache/$key.lock"
flock 8
[ -f "$image/ready" ] && { echo "$image"; exit 0; }

for tool in debootstrap mkfs.ext4 qemu-system-x86_64; do
    command -v "$tool" >/dev/null || { echo "image.sh: $tool missing (scripts/install-deps.sh)" >&2; exit 1; }
done
started=$(date +%s)
work=$(mktemp -d "$cache/$key.building.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
echo "Building the emulated system $key in $work (about 12 minutes, once per machine)" >&2
debootstrap --variant=minbase --include=linux-image-amd64,kmod,busybox,ca-certificates \
    "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; echo "image.sh: debootstrap failed" >&2; exit 1; }

# The host's package sources, so the guest's Wine has the host's version.
rm -f "$root/etc/apt/sources.list"
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null ||
    cp /etc/apt/sources.list "$root/etc/apt/sources.list"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" # no services start in the chroot
chmod +x "$root/usr/sbin/policy-rc.d"
# The chroot's mounts live in a namespace of their own and vanish with it, whatever happens.
unshare --mount --fork bash -euo pipefail -c '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t sysfs sys "$root/sys"
    chroot "$root" dpkg --add-architecture i386
    chroot "$root" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq --no-install-recommends "$@"
    chroot "$root" apt-get clean
' image "$root" "${guest_packages[@]}" >"$work/packages.log" 2>&1 ||
    { tail -20 "$work/packages.log" >&2; echo "image.sh: installing the guest's packages failed" >&2; exit 1; }
rm -rf "$root"/var/lib/apt/lists/* "$root"/usr/share/doc/* "$root"/usr/share/man/* \
    "$root/usr/sbin/policy-rc.d"
install -m 755 "$here/init" "$root/usr/local/sbin/guest-init"

cp "$root"/boot/vmlinuz-* "$work/vmlinuz"
cp "$root"/boot/initrd.img-* "$work/initrd.img"
# Room for Wine prefixes beside the system; the file is sparse. Every boot writes to a snapshot
# of it (qemu -snapshot), never to the image.
mkfs.ext4 -q -L guest -d "$root" "$work/disk.img" 6G
rm -rf "$root"
{ versions; echo "built in $(($(date +%s) - started)) s"; } >"$work/ready"
trap - EXIT
mv "$work" "$image"
echo "Built the emulated system in $(($(date +%s) - started)) s: $image" >&2
echo "$image"
