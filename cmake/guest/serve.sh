#!/bin/bash
# The job loop of the emulated system, started by its first process (cmake/guest/init) with the
# control folder CTL. Runs every job that appears in CTL/jobs until CTL/stop appears, then powers
# the system off. A job is CTL/jobs/ID.job, a bash script whose first line is
# "# timeout SECONDS"; its standard output and error go to ID.out and ID.err while it runs, and
# ID.rc appears last, with its exit code (124 when the timeout ended it).
ctl=$1
off() {
    sync
    echo o >/proc/sysrq-trigger
    sleep 60
}
# Wine's prefixes and the temporary folders live on the guest's own disk, whose file times hold.
mkdir -p /var/guest/tmp
export TMPDIR=/var/guest/tmp
: >"$ctl/ready"
echo "guest: ready" >/dev/console

run_job() {
    local id=$1 seconds status=0
    seconds=$(sed -n '1s/^# timeout \([0-9]*\)$/\1/p' "$ctl/jobs/$id.running")
    setsid timeout -k 10 "${seconds:-600}" bash "$ctl/jobs/$id.running" \
        >"$ctl/jobs/$id.out" 2>"$ctl/jobs/$id.err" </dev/null || status=$?
    echo "$status" >"$ctl/jobs/$id.rc.tmp"
    mv "$ctl/jobs/$id.rc.tmp" "$ctl/jobs/$id.rc"
}
while [ ! -e "$ctl/stop" ]; do
    for job in "$ctl"/jobs/*.job; do
        [ -e "$job" ] || continue
        id=$(basename "$job" .job)
        mv "$job" "$ctl/jobs/$id.running" 2>/dev/null || continue
        run_job "$id" &
    done
    sleep 1 # each round forks, which costs under emulation
done
wait
off
