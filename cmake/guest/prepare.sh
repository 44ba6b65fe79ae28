#!/usr/bin/env bash
# Makes the emulated system ready to boot and prints its image's folder: the image of
# cmake/guest/image.sh (built once per machine), with the Wine prefix template of
# prefix-template.sh made in it. The template is made by booting the image writable once (a few
# minutes under emulation), on a copy of its disk that replaces the disk when complete; the
# folder's file "template" holds the hash of what made it, so a change of those scripts makes it
# anew, without a new image. A template that cannot be made is said, not fatal: each boot then
# makes its own, as wine-job.sh does without one.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# image.sh names the folder on its last line (mkfs may have said more before).
image=$("$here/image.sh" | tail -n 1)
key=$(cat "$here/prefix-template.sh" "$here/../wine-env.sh" | sha256sum | cut -c1-16)
made() { [ "$(cat "$image/template" 2>/dev/null)" = "$key" ]; }
made && { echo "$image"; exit 0; }

exec 8>"$image.template.lock"
flock 8
made && { echo "$image"; exit 0; }
started=$(date +%s)
work=$image.template.$$
rm -rf "$work"
mkdir "$work"
trap 'rm -rf "$work"' EXIT
ln "$image/vmlinuz" "$image/initrd.img" "$work/"
cp --sparse=always "$image/disk.img" "$work/disk.img"
echo "Making the Wine prefix template in the emulated system (a few minutes, once per image)" >&2
if "$here/run.sh" bake "$work" "$here/prefix-template.sh" 1800 >"$work/bake.log" 2>&1; then
    mv "$work/disk.img" "$image/disk.img"
    echo "$key" >"$image/template"
    echo "Made the prefix template in $(($(date +%s) - started)) s" >&2
else
    sed 's/^/  /' "$work/bake.log" >&2
    echo "prepare.sh: the prefix template was not made; each boot makes its own" >&2
fi
echo "$image"
