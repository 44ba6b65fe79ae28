#!/usr/bin/env bash
# Runs programs in the emulated system of cmake/guest/image.sh: a Debian 12 under qemu's full
# system emulation (no acceleration on these machines), booted once for a batch of jobs.
#
#   run.sh start SESSION            boots a guest that serves SESSION (a new folder); prints nothing
#   run.sh wine SESSION PREFIX SECONDS PROGRAM [ARGS...]
#                                   runs a 32-bit Windows program under the guest's Wine, in a
#                                   32-bit prefix named after the host folder PREFIX but lying on the
#                                   guest's own disk; prints its output, exits with its exit code
#   run.sh stop SESSION             powers the guest off
#   run.sh bake IMAGEDIR JOB SECONDS  boots the image writable and runs the bash script JOB in it
#                                   (cmake/guest/prepare.sh finishes the image so)
#
# SESSION "-" in `wine` boots a guest for that one program. The project folder is shared with the
# guest at its own path, so Z:\ paths of the build folder name the same files there; Wine's
# prefixes and temporary folders are on the guest's disk, a snapshot thrown away at power-off,
# since file times read through the share are not those written. Every job has a timeout
# (SECONDS). A boot that fails or stalls is tried once more, then reported with the console's
# last lines; a guest that stops or stalls during a job fails that job, naming the cause.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
project=$(realpath "$here/../..")
boot_seconds=${SETUP_GUEST_BOOT_SECONDS:-300}
# A plain x86-64 processor, which is all the guest needs: under qemu 7.2's "max" the guest
# kernel oopses on every Wine process unless SMAP is taken off.
cpu=${SETUP_GUEST_CPU:-qemu64,+ssse3,+sse4.1,+sse4.2,+popcnt}

die() {
    echo "guest: $*" >&2
    exit 1
}

console_tail() {
    [ -f "$1/console.log" ] && tail -15 "$1/console.log" | tr -d '\r' | sed 's/^/  console: /' >&2
    return 0
}

# Boots the guest for SESSION once; returns 1, after saying why, when it is not ready in time.
boot_once() {
    local session=$1 image=$2 waited=0 pid snapshot=-snapshot
    [ "${3:-}" != writable ] || snapshot=
    rm -f "$session/ready" "$session/boot-failed" "$session/stop" "$session/console.log"
    mkdir -p "$session/jobs"
    printf 'work=%q\n' "$project" >"$session/settings"
    # -snapshot keeps the image as built; only prepare.sh boots it writable, to finish it.
    qemu-system-x86_64 -accel tcg,thread=multi -smp 2 -m 3072 -cpu "$cpu" \
        -nodefaults -display none -no-reboot $snapshot \
        -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
        -append "root=/dev/vda rw init=/usr/local/sbin/guest-init console=ttyS0 quiet panic=-1" \
        -drive "file=$image/disk.img,format=raw,if=virtio" \
        -virtfs "local,path=$session,mount_tag=ctl,security_model=none,id=ctl" \
        -virtfs "local,path=$project,mount_tag=work,security_model=none,id=work" \
        -serial "file:$session/console.log" \
        </dev/null >"$session/qemu.log" 2>&1 &
    pid=$!
    echo "$pid" >"$session/qemu.pid"
    while [ ! -e "$session/ready" ]; do
        if [ -e "$session/boot-failed" ]; then
            echo "guest: the boot failed: $(cat "$session/boot-failed")" >&2
            break
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "guest: qemu ended during the boot: $(tail -3 "$session/qemu.log")" >&2
            break
        fi
        if [ "$waited" -ge "$boot_seconds" ]; then
            echo "guest: not ready after ${boot_seconds} s (a stalled boot)" >&2
            break
        fi
        sleep 1
        waited=$((waited + 1))
    done
    [ -e "$session/ready" ] && { echo "$waited" >"$session/boot-seconds"; return 0; }
    console_tail "$session"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}

start() {
    local session=$1 image
    image=$("$here/prepare.sh")
    mkdir -p "$session"
    session=$(realpath "$session")
    boot_once "$session" "$image" && return 0
    echo "guest: trying the boot once more" >&2
    boot_once "$session" "$image" && return 0
    die "the emulated system did not boot twice; see $session/console.log"
}

# Boots the image in IMAGEDIR writable, runs the job file JOB in it (SECONDS at most) and powers
# it off, so that what the job leaves on the guest's disk stays in the image.
bake() {
    local image=$1 job=$2 seconds=$3 session status=0
    session=$(mktemp -d "${TMPDIR:-/tmp}/setup-guest-bake.XXXXXX")
    boot_once "$session" "$image" writable ||
        { echo "guest: trying the boot once more" >&2; boot_once "$session" "$image" writable; } ||
        { rm -rf "$session"; die "the image $image did not boot twice"; }
    (cd "$project" && guest_job "$session" "$seconds" "$job" bash "$job") || status=$?
    stop "$session"
    rm -rf "$session"
    return "$status"
}

stop() {
    local session=$1 pid waited=0
    [ -f "$session/qemu.pid" ] || return 0
    pid=$(cat "$session/qemu.pid")
    : >"$session/stop"
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 60 ]; do
        sleep 1
        waited=$((waited + 1))
    done
    kill "$pid" 2>/dev/null || true
    rm -f "$session/qemu.pid"
}

alive() {
    [ -f "$1/qemu.pid" ] && [ -e "$1/ready" ] && kill -0 "$(cat "$1/qemu.pid")" 2>/dev/null
}

show_output() {
    [ ! -f "$1.out" ] || cat "$1.out"
    [ ! -f "$1.err" ] || cat "$1.err" >&2
}

# Writes a job that runs COMMAND in the guest, in the current folder, and waits for its end; the
# messages call it LABEL.
guest_job() {
    local session=$1 seconds=$2 label=$3 id job waited=0 limit status
    shift 3
    session=$(realpath "$session")
    id=$(date +%s%N).$$
    job=$session/jobs/$id
    {
        echo "# timeout $seconds"
        echo "set -e"
        printf 'cd %q\n' "$PWD"
        # The variables that the tests and Wine read, as the host has them.
        env | grep -E '^(GTEST_[A-Z_]*|SETUP_[A-Z0-9_]*|LANG|LC_[A-Z]*|TZ|SOURCE_DATE_EPOCH)=' |
            while IFS= read -r pair; do
            printf 'export %q\n' "$pair"
        done
        printf 'exec'
        printf ' %q' "$@"
        echo
    } >"$job.tmp"
    mv "$job.tmp" "$job.job"
    # The guest's own timeout ends the job; past it (and its grace) the guest is taken as stalled.
    limit=$((seconds + 60))
    while [ ! -e "$job.rc" ]; do
        if ! kill -0 "$(cat "$session/qemu.pid")" 2>/dev/null; then
            show_output "$job"
            console_tail "$session"
            die "the emulated system stopped while running $label"
        fi
        if [ "$waited" -ge "$limit" ]; then
            show_output "$job"
            console_tail "$session"
            die "the emulated system gave no answer for $label within ${limit} s (stalled)"
        fi
        sleep 1
        waited=$((waited + 1))
    done
    show_output "$job"
    status=$(cat "$job.rc")
    rm -f "$job.out" "$job.err" "$job.rc" "$job.running"
    [ "$status" -ne 124 ] || echo "guest: $label did not end within its ${seconds} s" >&2
    return "$status"
}

# Runs PROGRAM under the guest's 32-bit Wine, in the prefix named after the host folder PREFIX.
wine_job() {
    local session=$1 prefix=$2 seconds=$3
    shift 3
    guest_job "$session" "$seconds" "$1" "$project/cmake/guest/wine-job.sh" "$(basename "$prefix")" "$@"
}

command=${1:-}
shift || true
case $command in
    start) start "$1" ;;
    stop) stop "$1" ;;
    bake) bake "$@" ;;
    wine)
        session=$1
        shift
        if [ "$session" = - ]; then
            session=$(mktemp -d "${TMPDIR:-/tmp}/setup-guest.XXXXXX")
            trap 'stop "$session"; rm -rf "$session"' EXIT
            start "$session"
        elif ! alive "$session"; then
            die "no emulated system serves $session"
        fi
        status=0
        wine_job "$session" "$@" || status=$?
        exit "$status"
        ;;
    *)
        sed -n '2,19s/^# \{0,1\}//p' "$0" >&2
        exit 2
        ;;
esac
