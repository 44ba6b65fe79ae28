#!/usr/bin/env bash
# A fuzzing campaign: every libFuzzer target in turn for MINUTES each (10 by default; a
# fraction such as 0.5 is fine), started from its corpus kept in fuzz/corpus/<target> and with
# its dictionary fuzz/dict/<name>.dict where there is one. Prints per target the executions,
# their rate per second and per second of processor time, and the findings, then a total;
# exits 1 when any target found something.
#
#   scripts/fuzz.sh [minutes]
#
# New inputs go to build/fuzz/corpus-<target> (the kept corpus stays as it is: add an input
# there by hand when it is worth keeping); a finding is written to
# build/fuzz/findings/<target>/ and its log to build/fuzz/<target>.campaign.log.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
if ! seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); if (m !~ /^[0-9]*\.?[0-9]+$/ || s < 1) exit 1; print s }'); then
    echo "usage: scripts/fuzz.sh [minutes]   (minutes per target, at least one second)" >&2
    exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

total_runs=0
total_findings=0
report=()
for fuzzer in build/fuzz/fuzz/*_fuzz; do
    [ -x "$fuzzer" ] || continue
    target=$(basename "$fuzzer")
    kept="fuzz/corpus/$target"
    work="build/fuzz/corpus-$target"
    findings="build/fuzz/findings/$target"
    log="build/fuzz/$target.campaign.log"
    mkdir -p "$work" "$findings"
    args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/")
    dict="fuzz/dict/${target%_fuzz}.dict"
    [ -f "$dict" ] && args+=(-dict="$dict")
    dirs=("$work")
    [ -d "$kept" ] && dirs+=("$kept")

    echo "fuzz $target: ${seconds}s, corpus $kept${dict:+, dictionary $dict}" >&2
    started=$(mktemp)
    status=0
    # The processor time as well: on a shared machine the wall-clock rate says little.
    TIMEFORMAT='%U %S'
    { time { "$fuzzer" "${args[@]}" "${dirs[@]}" >"$log" 2>&1 && status=0 || status=$?; }; } \
        2>"$log.time"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    runs=${runs:-0}
    cpu_rate=$(awk -v runs="$runs" '{ s = $1 + $2; print (s > 0 ? int(runs / s) : runs) }' "$log.time")
    # A crash, a leak, a timeout or a broken property leaves a file in the findings folder.
    found=$(find "$findings" -type f -newer "$started" | wc -l)
    rm -f "$started"
    if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then
        found=1 # the fuzzer failed without writing an input (it could not start, say)
    fi
    line=$(printf '%-22s %12d executions  %7d/s  %7d per CPU second  %d finding(s)' \
        "$target" "$runs" $((runs / seconds)) "$cpu_rate" "$found")
    report+=("$line")
    echo "$line"
    if [ "$found" -ne 0 ]; then
        grep -m 5 -E 'ERROR|property violated|SUMMARY|Test unit written' "$log" || tail -n 20 "$log"
    fi
    total_runs=$((total_runs + runs))
    total_findings=$((total_findings + found))
done

echo
printf '%s\n' "${report[@]}"
echo "total: $total_runs executions, $total_findings finding(s)"
[ "$total_findings" -eq 0 ]
