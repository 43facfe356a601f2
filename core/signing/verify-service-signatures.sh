#!/usr/bin/env bash
# Checks with openssl, natively, each signature the signing-service tests exported: it must verify
# against its certificate's public key over its hash.
set -euo pipefail
dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=0
for certificate in "$dir"/service-*-certificate.der; do
  [ -e "$certificate" ] || break
  entry=${certificate%-certificate.der}
  openssl x509 -inform DER -in "$certificate" -pubkey -noout >"$work/public.pem"
  openssl pkeyutl -verify -pubin -inkey "$work/public.pem" -pkeyopt digest:sha256 \
    -in "$entry-hash.bin" -sigfile "$entry-signature.bin" >/dev/null ||
    { echo "FAIL: ${entry##*/} does not verify" >&2; exit 1; }
  echo "ok: ${entry##*/}"
  found=$((found + 1))
done
[ "$found" -gt 0 ] || { echo "FAIL: no exported signatures in $dir" >&2; exit 1; }
