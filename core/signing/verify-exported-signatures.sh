#!/usr/bin/env bash
# Checks the signatures the key tests exported with openssl, natively: each must verify against its
# public key, and must not verify against a changed hash.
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

openssl rsa -RSAPublicKey_in -inform DER -in "$dir/cng-public.der" -pubout -out "$work/cng.pem" 2>/dev/null
check "CNG key" "$work/cng.pem" "$dir/cng-hash.bin" "$dir/cng-signature.bin"

for certificate in "$dir"/capi-*-certificate.der; do
  kind=${certificate%-certificate.der}
  openssl x509 -inform DER -in "$certificate" -pubkey -noout >"$work/capi.pem"
  check "CryptoAPI key ${kind##*/capi-}" "$work/capi.pem" "$kind-hash.bin" "$kind-signature.bin"
done
