#!/usr/bin/env bash
# Two builds of the same source give byte-identical shipped programs: the source is copied to
# two folders of different names and lengths, each is configured with the windows32 preset into
# a build folder of its own, and Setup.exe and langpack.exe of the two are compared byte for
# byte. Builds only those two targets; a few minutes.
# Usage: reproducible-build.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() { # source-copy build-folder
    mkdir -p "$1"
    tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
    (cd "$1" && cmake --preset windows32 -B "$2" -DSETUP_TESTS=OFF -DSETUP_WERROR=ON >/dev/null &&
        nice -n 10 cmake --build "$2" --target Setup langpack >/dev/null) ||
        { echo "FAIL the build in $1 failed"; exit 1; }
}
build "$work/first/Setup" "$work/first/Setup/build/windows32"
build "$work/second-copy/of/the/source" "$work/other-build-folder"

failed=0
for program in src/wizard/Setup.exe tools/langpack/langpack.exe; do
    one=$work/first/Setup/build/windows32/$program two=$work/other-build-folder/$program
    if cmp -s "$one" "$two"; then
        echo "same: $program ($(stat -c %s "$one") bytes)"
    else
        echo "FAIL $program differs between the two builds; first differing bytes:"
        cmp -l "$one" "$two" | head -20 || true
        failed=1
    fi
done
exit "$failed"
