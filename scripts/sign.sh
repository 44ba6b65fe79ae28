#!/usr/bin/env bash
# Signs the shipped programs, Setup.exe and langpack.exe, or the bundles given with --file, with
# the distributor's Authenticode certificate (SHA-256), then verifies each signature on its own:
# osslsigncode's signing reports success without checking what it made. Signing is the last
# change to a program: run it after the build, which sets the load configuration and strips the
# programs, and after langpack bundle, whose pack the signature of a bundle then covers.
#
# Usage: scripts/sign.sh [options] CERT KEY       certificate (with its chain) and private key,
#                                                  PEM or DER
#        scripts/sign.sh [options] KEYS.p12       a PKCS#12 file (.p12 or .pfx); its password
#                                                  on standard input
# Options:
#   --ca FILE          the root certificates to verify against (default: the system's)
#   --timestamp URL    an RFC 3161 time-stamping server; the signature then stays valid after
#                      the certificate has expired
#   --build DIR        the build folder of the programs (default: the project's build/windows32)
#   --file FILE        sign FILE (a bundle that langpack bundle wrote) instead of the build's
#                      programs; may be given more than once
#
# A program whose signature does not verify is left unsigned, and the script fails.
set -euo pipefail

fail() { echo "sign.sh: $*" >&2; exit 1; }
usage() { sed -n '8,19p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

ca=/etc/ssl/certs/ca-certificates.crt
timestamp=
build=$(dirname "$0")/../build/windows32
files=()
args=()
while [ $# -gt 0 ]; do
    case $1 in
    --ca) [ $# -ge 2 ] || usage; ca=$2; shift 2 ;;
    --timestamp) [ $# -ge 2 ] || usage; timestamp=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    --file) [ $# -ge 2 ] || usage; files+=("$2"); shift 2 ;;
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
if [ ${#files[@]} -gt 0 ]; then
    programs=("${files[@]}")
    for program in "${programs[@]}"; do
        [ -f "$program" ] || fail "no $program"
    done
else
    programs=("$build/src/wizard/Setup.exe" "$build/tools/langpack/langpack.exe")
    for program in "${programs[@]}"; do
        [ -f "$program" ] || fail "no $program: build the windows32 preset first"
    done
fi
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
