#!/usr/bin/env bash
# The Windows langpack.exe of this build gives the native langpack's bytes: the files it writes
# and what it prints, with the exit code, for scramble, unscramble, check (text and JSON),
# export-po and import-po of the demo pack.
# Usage: langpack-match.sh SOURCE_DIR WORK_DIR NATIVE_LANGPACK RUNNER... LANGPACK_EXE
# RUNNER is the preset's Wine runner (cmake's emulator). WORK_DIR must lie in the project folder,
# which the emulated system shares. Exits 77 when the native langpack is not built or the runner
# skips.
set -euo pipefail
source_dir=$1
work=$2
native=$(realpath -m "$3")
shift 3
runner=("$@")
if [ ! -x "$native" ]; then
    echo "the native langpack is not built ($native): build the native preset first"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export SOURCE_DATE_EPOCH=1700000000 # PO-Revision-Date

# The demo pack as scripts/run.sh lays it out, its language file in Windows-1252; each tool
# scrambles that file into its own copy of the pack.
for side in native windows; do
    mkdir "$side"
    cp -r "$source_dir/demo/pack" "$side/pack"
    rm "$side/pack/data/German.txt"
    iconv -f UTF-8 -t CP1252 "$source_dir/demo/pack/data/German.txt" >"$side/German.txt"
done

# Runs one command with both tools, each in its own folder with the same files, and compares
# what they printed and their exit codes. The Windows program's standard streams are in text
# mode, so its lines end in CR LF there; that alone may differ.
failed=0
same() {
    local name=$1 side status part
    shift
    for side in native windows; do
        status=0
        if [ "$side" = native ]; then
            (cd native && "$native" "$@" >"../$name.native.out" 2>"../$name.native.err") || status=$?
        else
            (cd windows && "${runner[@]}" "$@" >"../$name.raw.out" 2>"../$name.raw.err") || status=$?
            # langpack never exits 77: that is the runner's word that no 32-bit Wine runs here.
            [ "$status" -ne 77 ] || { cat "$name.raw.out" "$name.raw.err"; exit 77; }
            sed 's/\r$//' "$name.raw.out" >"$name.windows.out"
            sed 's/\r$//' "$name.raw.err" >"$name.windows.err"
        fi
        echo "$status" >"$name.$side.rc"
    done
    for part in rc out err; do
        if ! cmp -s "$name.native.$part" "$name.windows.$part"; then
            echo "FAIL $name ($*): the $part differs"
            diff "$name.native.$part" "$name.windows.$part" | head -20 || true
            failed=1
        fi
    done
}
# A file that each tool wrote in its folder: present, and the same bytes.
same_file() {
    if [ ! -f "native/$1" ] || ! cmp "native/$1" "windows/$1"; then
        echo "FAIL $1: not written alike"
        failed=1
    fi
}

same scramble scramble German.txt pack/data/German.lang
same_file pack/data/German.lang
cp native/pack/data/German.lang native/German.lang
cp windows/pack/data/German.lang windows/German.lang
same unscramble unscramble German.lang Back.txt
same_file Back.txt
cmp -s native/Back.txt native/German.txt || { echo "FAIL the unscrambled file is not the input"; failed=1; }
same check check pack
same check-json check --json pack
same export-po export-po German.lang German.po
same_file German.po
# A translator's change: the first translated text given anew.
python3 - native/German.po windows/German.po <<'PY'
import re, sys
for name in sys.argv[1:]:
    text = open(name, encoding="utf-8").read()
    entries = text.split("\n\n")
    for i, entry in enumerate(entries[1:], 1):
        if "msgctxt" in entry and re.search(r'^msgstr "[^"]', entry, re.M):
            entries[i] = re.sub(r'^msgstr .*', 'msgstr "Neu übersetzt"', entry, count=1, flags=re.M)
            break
    open(name, "w", encoding="utf-8").write("\n\n".join(entries))
PY
same import-po import-po German.po German.lang New.lang
same_file New.lang
cmp -s native/New.lang native/German.lang && { echo "FAIL import-po changed nothing"; failed=1; }

[ "$failed" -eq 0 ] && echo "langpack.exe and the native langpack agree on every step"
exit "$failed"
