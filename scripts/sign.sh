#!/usr/bin/env bash
# Signs the shipped programs, Setup.exe and langpack.exe, with the distributor's Authenticode
# certificate (SHA-256), then verifies each signature on its own: osslsigncode's signing reports
# success without checking what it made. Signing is the last change to a program: run it after
# the build, which sets the load configuration and strips the programs.
#
# Usage: scripts/sign.sh [options] CERT KEY       certificate (with its chain) and private key,
#                                                  PEM or DER
#        scripts/sign.sh [options] BUNDLE.p12     a PKCS#12 file (.p12 or .pfx); its password
#                                                  on standard input
# Options:
#   --ca FILE          the root certificates to verify against (default: the system's)
#   --timestamp URL    an RFC 3161 time-stamping server; the signature then stays valid after
#                      the certificate has expired
#   --build DIR        the build folder of the programs (default: the project's build/windows32)
#
# A program whose signature does not verify is left unsigned, and the script fails.
set -euo pipefail

fail() { echo "sign.sh: $*" >&2; exit 1; }
usage() { sed -n '7,16p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

ca=/etc/ssl/certs/ca-certificates.crt
timestamp=
build=$(dirname "$0")/../build/windows32
args=()
while [ $# -gt 0 ]; do
    case $1 in
    --ca) [ $# -ge 2 ] || usage; ca=$2; shift 2 ;;
    --timestamp) [ $# -ge 2 ] || usage; timestamp=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "sign.sh: unknown option $1" >&2; usage ;;
    *) args+=("$1"); shift ;;
    esac
done
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/install-deps.sh)"
[ -f "$ca" ] || fail "no root certificates in $ca"

credentials=()
case ${#args[@]}:${args[0]:-} in
2:*)
    [ -f "${args[0]}" ] || fail "no certificate ${args[0]}"
    [ -f "${args[1]}" ] || fail "no key ${args[1]}"
    credentials=(-certs "${args[0]}" -key "${args[1]}")
    ;;
1:*.[pP]12 | 1:*.[pP][fF][xX])
    [ -f "${args[0]}" ] || fail "no PKCS#12 file ${args[0]}"
    # Read once, for both programs; handed over in a pipe, never on a command line.
    IFS= read -r password || [ -n "${password:-}" ] || fail "no password on standard input"
    credentials=(-pkcs12 "${args[0]}")
    ;;
*) usage ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=("$build/src/wizard/Setup.exe" "$build/tools/langpack/langpack.exe")
for program in "${programs[@]}"; do
    [ -f "$program" ] || fail "no $program: build the windows32 preset first"
done
for program in "${programs[@]}"; do
    signed=$work/$(basename "$program")
    sign=(osslsigncode sign "${credentials[@]}" -h sha256 -in "$program" -out "$signed")
    [ -z "$timestamp" ] || sign+=(-ts "$timestamp")
    if [ -n "${password+set}" ]; then
        "${sign[@]}" -readpass <(printf '%s' "$password") >"$work/log" 2>&1 ||
            { cat "$work/log" >&2; fail "signing $program failed"; }
    else
        "${sign[@]}" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "signing $program failed"; }
    fi
    osslsigncode verify -in "$signed" -CAfile "$ca" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "the signature of $program does not verify against $ca; left unsigned"; }
    cp "$signed" "$program"
    echo "signed and verified: $program"
done
