// Just enough DER to take the public key out of an X.509 certificate, for WebCrypto to verify with.
"use strict";

function derElement(bytes, offset) {
  let length = bytes[offset + 1];
  let start = offset + 2;
  if (length & 0x80) {
    const count = length & 0x7f;
    length = 0;
    for (let index = 0; index < count; index++) {
      length = length * 256 + bytes[start + index];
    }
    start += count;
  }
  if (start + length > bytes.length) {
    throw new Error("truncated DER");
  }
  return { tag: bytes[offset], offset, start, end: start + length };
}

function derChildren(bytes, element) {
  const children = [];
  for (let at = element.start; at < element.end; at = children[children.length - 1].end) {
    children.push(derElement(bytes, at));
  }
  return children;
}

// Certificate ::= SEQUENCE { tbsCertificate, ... }; tbsCertificate ::= SEQUENCE { [0] version OPTIONAL,
// serialNumber, signature, issuer, validity, subject, subjectPublicKeyInfo, ... }
function subjectPublicKeyInfo(der) {
  const tbs = derChildren(der, derElement(der, 0))[0];
  const fields = derChildren(der, tbs);
  const spki = fields[(fields[0].tag === 0xa0 ? 1 : 0) + 5];
  return der.slice(spki.offset, spki.end);
}
