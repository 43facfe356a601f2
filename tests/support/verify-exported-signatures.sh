#!/usr/bin/env bash
# Checks with openssl, natively, the signatures a Windows test exported into DIR: each must verify against
# its public key (NAME-certificate.der, or cng-public.der as a raw RSA public key) over NAME-hash.bin, and
# must not verify against a changed hash. Usage: verify-exported-signatures.sh DIR
set -euo pipefail
dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

verify() {
  local public=$1 hash=$2 signature=$3
  openssl pkeyutl -verify -pubin -inkey "$public" -pkeyopt digest:sha256 -in "$hash" -sigfile "$signature" >/dev/null
}

check() {
  local label=$1 public=$2 hash=$3 signature=$4
  verify "$public" "$hash" "$signature" || { echo "FAIL: $label does not verify" >&2; exit 1; }
  local last
  last=$(tail -c 1 "$hash" | od -An -tu1 | tr -d ' ')
  { head -c 31 "$hash"; printf "\\$(printf '%03o' $((last ^ 1)))"; } >"$work/changed.bin"
  if verify "$public" "$work/changed.bin" "$signature" 2>/dev/null; then
    echo "FAIL: $label verifies against a changed hash" >&2
    exit 1
  fi
  echo "ok: $label"
}

found=0
if [[ -e "$dir/cng-public.der" ]]; then
  openssl rsa -RSAPublicKey_in -inform DER -in "$dir/cng-public.der" -pubout -out "$work/cng.pem" 2>/dev/null
  check "CNG key" "$work/cng.pem" "$dir/cng-hash.bin" "$dir/cng-signature.bin"
  found=$((found + 1))
fi
for certificate in "$dir"/*-certificate.der; do
  [[ -e "$certificate" ]] || break
  entry=${certificate%-certificate.der}
  openssl x509 -inform DER -in "$certificate" -pubkey -noout >"$work/public.pem"
  check "${entry##*/}" "$work/public.pem" "$entry-hash.bin" "$entry-signature.bin"
  found=$((found + 1))
done
((found > 0)) || { echo "FAIL: no exported signatures in $dir" >&2; exit 1; }
