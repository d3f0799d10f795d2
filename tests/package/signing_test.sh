#!/usr/bin/env bash
# The release built signed, and every PE file in it verified: a throwaway
# certificate authority and code-signing certificate are made here with openssl
# (no network, no time stamp); the second build of packages_reproducible is
# configured with them (MAROVEX_SIGN_PKCS12, MAROVEX_SIGN_PASSWORD_FILE) and
# builds the packages again. Then `osslsigncode verify` against the throwaway
# authority must pass for the installer, both exes in the zip, both exes the
# signed installer installs under Wine (in a prefix of this test's own) and the
# uninstaller it writes; a file changed by one byte must fail; SHA256SUMS must
# name the signed files; and a signing that fails (a wrong password) must fail
# the build and leave no unsigned exe in the stage.
#   signing_test.sh SOURCE_DIR SECOND_BUILD_DIR WORK_DIR PACKAGE_NAME
set -euo pipefail
source_dir=$1
build=$2
work=$3
name=$4
session=$source_dir/cmake/wine-session.sh
started=$(date +%s)

"$session" stop "$work" 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work/ca" "$work/home"
work=$(cd "$work" && pwd)
ca=$work/ca

# The throwaway authority and the publisher's certificate it issues.
cat >"$ca/openssl.cnf" <<'EOF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Marovex Test Root Authority
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[publisher]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
(
  cd "$ca"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout authority.key -out authority.pem -days 2 \
    -config openssl.cnf -extensions authority
  openssl req -newkey rsa:2048 -nodes -keyout publisher.key -out publisher.csr \
    -subj "/CN=Marovex Test Publisher/O=Marovex"
  openssl x509 -req -in publisher.csr -CA authority.pem -CAkey authority.key -CAcreateserial \
    -out publisher.pem -days 2 -extfile openssl.cnf -extensions publisher
  printf 'throwaway password\n' >password.txt
  openssl pkcs12 -export -out publisher.p12 -inkey publisher.key -in publisher.pem \
    -certfile authority.pem -passout file:password.txt
  printf 'not the password\n' >wrong-password.txt
) >"$work/openssl.log" 2>&1 || { cat "$work/openssl.log"; exit 1; }

failed=0
fail() { echo "FAILED: $*"; failed=1; }
verify() {  # FILE WHAT
  if osslsigncode verify -CAfile "$ca/authority.pem" -in "$1" >"$work/verify.log" 2>&1; then
    echo "verified: $2"
  else
    fail "not verified: $2"
    cat "$work/verify.log"
  fi
}
refused() {  # FILE WHAT
  if osslsigncode verify -CAfile "$ca/authority.pem" -in "$1" >"$work/verify.log" 2>&1; then
    fail "verified though changed: $2"
  else
    echo "refused: $2"
  fi
}

# A signing that fails fails the build and leaves no unsigned exe behind.
cmake "$build" -DMAROVEX_SIGN_PKCS12="$ca/publisher.p12" \
  -DMAROVEX_SIGN_PASSWORD_FILE="$ca/wrong-password.txt" >"$work/configure-wrong.log" 2>&1 ||
  { cat "$work/configure-wrong.log"; exit 1; }
if cmake --build "$build" --target stage >"$work/build-wrong.log" 2>&1; then
  fail "the build passed with a wrong password"
else
  echo "a wrong password fails the build"
fi
for exe in Marovex.exe marovex-check.exe; do
  [ ! -e "$build/stage/$exe" ] || fail "stage/$exe left behind by a failed signing"
done

# The signed release.
cmake "$build" -DMAROVEX_SIGN_PKCS12="$ca/publisher.p12" \
  -DMAROVEX_SIGN_PASSWORD_FILE="$ca/password.txt" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$build" --target stage >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
if grep -r -q -F "throwaway password" "$build" "$work/build.log" "$work/cpack.log"; then
  fail "the password is in the build tree or the build's output"
fi
packages=$work/packages

verify "$packages/$name.exe" "the installer"
mkdir -p "$work/unzipped"
python3 -m zipfile -e "$packages/$name.zip" "$work/unzipped"
for exe in Marovex.exe marovex-check.exe; do
  verify "$work/unzipped/$name/$exe" "$exe in the zip"
done
if (cd "$packages" && sha256sum --quiet -c SHA256SUMS); then
  echo "SHA256SUMS names the signed packages"
else
  fail "SHA256SUMS does not match the signed packages"
fi

# One byte changed after signing: in the launcher's code, in the installer's data.
changed() {  # FILE COPY
  cp "$1" "$2"
  python3 - "$2" <<'EOF'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[len(data) // 3] ^= 0x01
open(path, "wb").write(data)
EOF
}
changed "$work/unzipped/$name/Marovex.exe" "$work/Marovex-changed.exe"
refused "$work/Marovex-changed.exe" "Marovex.exe changed by one byte"
changed "$packages/$name.exe" "$work/installer-changed.exe"
refused "$work/installer-changed.exe" "the installer changed by one byte"

# Installed by the signed installer under Wine, in a prefix of this test's own.
export HOME=$work/home
trap '"$session" stop "$work"' EXIT
session_env=$("$session" start "$work")
overrides=$(echo "$session_env" | sed -n 's/^WINEDLLOVERRIDES=//p')
prefix=$(echo "$session_env" | sed -n 's/^WINEPREFIX=//p')
# shellcheck disable=SC2046
if env $session_env WINEDLLOVERRIDES="$overrides;winemenubuilder.exe=d" \
     wine "$packages/$name.exe" /S '/D=C:\SignedSuite' </dev/null; then
  installed="$prefix/drive_c/SignedSuite"
  for exe in Marovex.exe marovex-check.exe Uninstall.exe; do
    if [ -f "$installed/$exe" ]; then
      verify "$installed/$exe" "$exe installed under Wine"
    else
      fail "not installed: $exe"
    fi
  done
  # The uninstaller the installer wrote carries the release's time, as the
  # installer and the launcher do.
  times=$(python3 -c '
import struct, sys
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    print(struct.unpack_from("<I", data, struct.unpack_from("<I", data, 0x3C)[0] + 8)[0])
' "$installed/Uninstall.exe" "$packages/$name.exe" "$installed/Marovex.exe")
  if [ "$(echo "$times" | sort -u | wc -l)" = 1 ]; then
    echo "the uninstaller, the installer and the launcher carry one time"
  else
    fail "PE time stamps differ (uninstaller, installer, launcher): $(echo $times)"
  fi
else
  fail "the signed installer failed under Wine"
fi

echo "signed build and verification: $(( $(date +%s) - started )) s"
exit $failed
