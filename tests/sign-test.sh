#!/usr/bin/env bash
# scripts/sign.sh with a throwaway certificate chain (a root CA and a code-signing certificate
# that it issued): both ways of giving the key sign copies of the programs; each signature
# verifies against that root and the signed programs keep their import table and load
# configuration; a copy with one byte changed fails verification; a chain that does not lead to
# the given root makes sign.sh fail and leaves the program unsigned. A bundle that langpack makes
# (run through RUNNER, the build's Wine) signs the same way: the signature covers its pack, so a
# byte changed in the pack fails verification, and the signed bundle still installs its pack.
# Usage: sign-test.sh SOURCE_DIR OBJDUMP SETUP_EXE LANGPACK_EXE RUNNER...
set -euo pipefail
source_dir=$(realpath "$1") objdump=$2 setup=$(realpath "$3") langpack=$(realpath "$4")
shift 4
runner=("$@")
sign=$source_dir/scripts/sign.sh

# In the build folder (ctest's working folder), which the emulated system shares, unlike /tmp.
work=$(mktemp -d "$PWD/sign-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL $*"; failed=1; }

# The chain: root CA, and a leaf for code signing issued by it; a second root issues nothing.
certificate() { # name subject [issuer-name] extensions
    openssl req -new -newkey rsa:2048 -nodes -keyout "$1.key" -subj "$2" -out "$1.csr" 2>/dev/null
    printf '%s\n' "$4" >"$1.ext"
    if [ -z "$3" ]; then
        openssl x509 -req -in "$1.csr" -signkey "$1.key" -days 2 -extfile "$1.ext" -out "$1.pem" 2>/dev/null
    else
        openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial -days 2 \
            -extfile "$1.ext" -out "$1.pem" 2>/dev/null
    fi
}
ca_ext='basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash'
certificate root "/CN=Throwaway Test Root" "" "$ca_ext"
certificate other "/CN=Unrelated Test Root" "" "$ca_ext"
certificate leaf "/CN=Throwaway Pack Distributor" root 'basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid'
openssl pkcs12 -export -in leaf.pem -inkey leaf.key -certfile root.pem -passout pass:s3cret \
    -out leaf.p12 2>/dev/null

# A build folder of copies: sign.sh finds the programs where the build puts them.
copies() { # folder
    mkdir -p "$1/src/wizard" "$1/tools/langpack"
    cp "$setup" "$1/src/wizard/Setup.exe"
    cp "$langpack" "$1/tools/langpack/langpack.exe"
}
programs() { echo "$1/src/wizard/Setup.exe" "$1/tools/langpack/langpack.exe"; }
verifies() { osslsigncode verify -in "$1" -CAfile root.pem >/dev/null 2>&1; }

copies pem
if ! "$sign" --ca root.pem --build pem leaf.pem leaf.key >sign.log 2>&1; then
    cat sign.log; fail "sign.sh with CERT KEY"
fi
copies p12
if ! echo s3cret | "$sign" --ca root.pem --build p12 leaf.p12 >sign.log 2>&1; then
    cat sign.log; fail "sign.sh with a PKCS#12 file"
fi
for program in $(programs pem) $(programs p12); do
    if ! verifies "$program"; then
        fail "$program: signature does not verify against the root"
        continue
    fi
    osslsigncode verify -in "$program" -CAfile root.pem 2>&1 | grep -q "Message digest algorithm *: SHA256" ||
        fail "$program: not signed with SHA-256"
    "$source_dir/tests/import-table.sh" "$objdump" "$program" >/dev/null ||
        fail "$program: import table or load configuration lost in signing"
    # One byte changed in the middle of the code.
    cp "$program" changed.exe
    size=$(stat -c %s changed.exe)
    offset=$((size / 3))
    byte=$(od -An -tu1 -j "$offset" -N 1 changed.exe | tr -d ' ')
    printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
        dd of=changed.exe bs=1 seek="$offset" conv=notrunc status=none
    cmp -s "$program" changed.exe && fail "the byte was not changed"
    verifies changed.exe && fail "$program with one byte changed still verifies"
done

# A bundle of a small pack, signed; changed in its pack, it no longer verifies.
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
mkdir -p pack/data host
printf '[Setup]\r\nDataDir=data\r\n' >pack/setup.ini
printf ':Deutsch\r\n:Anna\r\n' >German.txt
status=0
"${runner[@]}" "$langpack" scramble "$(winpath German.txt)" "$(winpath pack/data/German.lang)" \
    >runner.log 2>&1 || status=$?
if [ "$status" = 77 ]; then
    echo "sign_test: bundle part skipped: $(tail -n 1 runner.log)"
elif [ "$status" != 0 ]; then
    cat runner.log; fail "langpack scramble through ${runner[*]}"
elif ! "${runner[@]}" "$langpack" bundle "$(winpath pack)" "$(winpath bundle.exe)" \
    --setup "$(winpath "$setup")" >bundle.log 2>&1; then
    cat bundle.log; fail "langpack bundle"
else
    cp bundle.exe unsigned-bundle.exe
    if ! "$sign" --ca root.pem --file bundle.exe leaf.pem leaf.key >sign.log 2>&1; then
        cat sign.log; fail "sign.sh --file bundle.exe"
    fi
    verifies bundle.exe || fail "the signed bundle does not verify against the root"
    cmp -s unsigned-bundle.exe bundle.exe && fail "the bundle was not signed"
    # Its pack's last byte (the table's digest) lies right before the certificate table.
    unsigned_size=$(stat -c %s unsigned-bundle.exe)
    for offset in $((unsigned_size - 1)) $((unsigned_size - 200)); do
        cp bundle.exe changed.exe
        byte=$(od -An -tu1 -j "$offset" -N 1 changed.exe | tr -d ' ')
        printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
            dd of=changed.exe bs=1 seek="$offset" conv=notrunc status=none
        verifies changed.exe && fail "the bundle with its pack's byte $offset changed still verifies"
    done
    # The signed bundle finds its pack behind the image, before the signature, and installs it.
    status=0
    "${runner[@]}" "$PWD/bundle.exe" /VERYSILENT /SUPPRESSMSGBOXES "/DIR=$(winpath host)" \
        "/LOG=$(winpath install.log)" >runner.log 2>&1 || status=$?
    [ "$status" = 0 ] || { cat runner.log install.log; fail "the signed bundle exited with $status"; }
    cmp -s pack/data/German.lang host/German.lang ||
        fail "the signed bundle did not install its language file"
fi

# The wrong password, and a chain that does not lead to the root given: failures, unsigned.
copies wrong
if echo wrong | "$sign" --ca root.pem --build wrong leaf.p12 >sign.log 2>&1; then
    fail "sign.sh accepted a wrong password"
fi
if "$sign" --ca other.pem --build wrong leaf.pem leaf.key >sign.log 2>&1; then
    fail "sign.sh reported success for a signature that does not verify"
fi
for program in $(programs wrong); do
    osslsigncode verify -in "$program" -CAfile root.pem >/dev/null 2>&1 &&
        fail "$program was signed although sign.sh failed"
done
cmp -s "$setup" wrong/src/wizard/Setup.exe || fail "a failed signing changed Setup.exe"

[ "$failed" = 0 ] && echo "sign_test: passed"
exit "$failed"
