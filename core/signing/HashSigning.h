#pragma once

#include "core/signing/DigestInfo.h"
#include "core/signing/HashDecoding.h"
#include "core/signing/Sha256Signing.h"
#include "core/signing/SignRequestValidation.h"

namespace Korvane::Pallox::Core::Signing {

// The pure rules of a sign request, and the signing of one SHA-256 hash with its check, under one name:
// HashSigning::ValidateSignRequest, DecodeHash, TryExtractSha256 and SignSha256. Each rule has a header
// and a source of its own.
class HashSigning final : public SignRequestValidation, public HashDecoding, public DigestInfo, public Sha256Signing {};

} // namespace Korvane::Pallox::Core::Signing
