#!/usr/bin/env bash
# Kills unattended installations of Setup.exe under Wine at random moments and starts Setup.exe
# again on the same host folder, which first takes back the run that was killed and then
# installs. Reports how many host folders (with their preference sets) end up matching neither
# the state before a run nor the state after a whole one (goal: 0), how the folders stood just
# after the kills, and the files left behind. Not part of the tests.
# Usage: scripts/kill-runs.sh [kills] [files]   (defaults 40 and 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-40}
files=${2:-300}
build=$root/build/windows
cmake --preset windows -S "$root" >/dev/null
cmake --build "$build" --target Setup >/dev/null
source "$root/cmake/wine-env.sh"
prefix=$build/kill-runs-wineprefix
wine_prefix_ready "$prefix" null
export WINEPREFIX=$prefix

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pack=$work/pack host=$work/host
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

# The pack: the language file, many small templates and two large files, a preference file.
mkdir -p "$pack/data/T" "$host/Preferences/Default"
cp "$build/src/wizard/Setup.exe" "$pack/"
printf '[Setup]\r\nDataDir=data\r\nFiles=big1.dat\r\nLangFiles=big2.dat\r\nTemplates=T\r\nPreferences=frag.ini\r\n' >"$pack/setup.ini"
printf ':German\r\n' >"$pack/data/German.txt.lang"
head -c 20000000 /dev/urandom >"$pack/data/big1.dat"
head -c 20000000 /dev/urandom >"$pack/data/big2.dat"
for ((i = 0; i < files; i++)); do
    mkdir -p "$pack/data/T/d$((i % 20))"
    head -c $((1000 + RANDOM)) /dev/urandom >"$pack/data/T/d$((i % 20))/f$i.tpl"
done
printf '[Preferences]\r\nToolbar=Big\r\n' >"$pack/data/frag.ini"
# The host: an older language file, a file the run replaces, three sets.
printf 'old' >"$host/German.txt.lang"
printf 'old big file' >"$host/big1.dat"
for name in A B C; do
    printf '[General]\r\nName=%s\r\n[Preferences]\nLanguage=French.lang\n' "$name" \
        >"$host/Preferences/Default/$name.ini"
done
cp -a "$host" "$work/before"

install() {
    "$wine" "$pack/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES "/DIR=$(winpath "$host")" /SETS=all \
        "/LOG=$(winpath "$work/log.txt")" >/dev/null 2>&1
}
same() { diff -r --exclude=SetupJournal "$host" "$1" >/dev/null 2>&1; }
state() {
    if same "$work/before"; then echo before; elif same "$work/after"; then echo after; else echo mixed; fi
}

# One whole run gives the state after and its length.
start=$(date +%s%N)
install || true
length_ms=$((($(date +%s%N) - start) / 1000000))
cp -a "$host" "$work/after"
rm -rf "$work/after/SetupJournal"

declare -A after_kill=([before]=0 [after]=0 [mixed]=0)
neither=0 left_total=0
left_names=""
for ((k = 0; k < kills; k++)); do
    rm -rf "$host"
    cp -a "$work/before" "$host"
    "$wine" "$pack/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES "/DIR=$(winpath "$host")" /SETS=all \
        "/LOG=$(winpath "$work/log.txt")" >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v ms=$((RANDOM % (length_ms + 1))) 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    s=$(state)
    after_kill[$s]=$((after_kill[$s] + 1))
    install || true
    if ! same "$work/after"; then
        neither=$((neither + 1))
        cp -a "$host" "$work/../kill-runs-neither-$k" 2>/dev/null || true
    fi
    left=$(cd "$host" && find . -path ./SetupJournal -prune -o -type f -print | sort |
        comm -23 - <(cd "$work/after" && find . -type f | sort))
    if [ -n "$left" ]; then
        left_total=$((left_total + $(printf '%s\n' "$left" | wc -l)))
        left_names="$left_names $(printf '%s ' $left)"
    fi
done
echo "$kills kills of a $length_ms ms run ($files templates, two 20 MB files, three sets)"
echo "just after the kill: ${after_kill[before]} as before, ${after_kill[after]} as after," \
    "${after_kill[mixed]} between (the journal's to take back)"
echo "after the next start: $neither host folders match neither the state before nor after"
echo "files left behind after the next start: $left_total$left_names"
