/*
 * Checks a PKCS#12 file against one password and the limits, then rebuilds it for the platform's
 * import. The order keeps costs bounded: each iteration count is compared with its limit before
 * the loader derives a key with it, and the MAC is verified before the contents are walked. A
 * wrong password comes back as an empty optional, while other failures leave as refusals made by
 * the ThrowPkcs12 helpers.
 */
#include "core/certificates/Pkcs12ImportPreparation.h"

#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12EncryptionScheme.h"
#include "core/certificates/Pkcs12Mac.h"
#include "core/certificates/Pkcs12Rebuild.h"
#include "core/certificates/Pkcs12Refusals.h"
#include "core/certificates/Pkcs12Structure.h"

#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {
namespace {

// The MAC key of the given password once its iteration count is known to be within the limits.
std::optional<Pkcs12MacKey> MacKey(const Pkcs12Structure& pfx, const Base::SecretText* password,
                                   const Pkcs12Limits& limits, const IPkcs12Crypto& crypto) {
    if (pfx.Mode != Pkcs12IntegrityMode::Password) {
        return std::nullopt;
    }
    try {
        // Must come before the key is made, since the work of making it grows with this count.
        CheckMacIterations(pfx, limits);
        return std::optional<Pkcs12MacKey>(std::in_place, *pfx.MacData, password, crypto);
    } catch (const Pkcs12LimitExceeded& error) {
        ThrowPkcs12LimitExceeded(error);
    } catch (const std::invalid_argument& error) {
        ThrowPkcs12Unsupported(error);
    }
}

Pkcs12PreparedImport Rebuild(const Pkcs12Structure& pfx, const Base::SecretText* password, const Pkcs12Limits& limits,
                             const IPkcs12Crypto& crypto, const std::optional<Pkcs12MacKey>& macKey) {
    // The arena has to outlive the walk and the bags. The result may leave the function because
    // its file is a buffer of its own.
    WipedBufferArena arena;
    Pkcs12ContentWalk walk(pfx.AuthenticatedSafe, arena);
    CheckContentLimits(walk.Summary(), limits);
    walk.DecryptContents(password, crypto);
    // Decryption can reveal more keys, certificates and iteration counts. A shrouded key with
    // 300001 iterations inside encrypted contents passes the first check unseen and is caught
    // here.
    CheckContentLimits(walk.Summary(), limits);
    const auto bags = walk.Bags();
    Pkcs12PreparedImport prepared{{}, macKey.has_value(), walk.Summary().PrivateKeys, walk.Summary().Certificates};
    if (macKey) {
        // Reuses the key that verified the original MAC, so the password is not run through the
        // derivation again.
        const Pkcs12RebuiltMac mac{*pfx.MacData, *macKey};
        prepared.File = RebuildPkcs12(bags, &mac);
    } else {
        // Without a password MAC, which includes public-key integrity, the rebuilt file carries
        // none.
        prepared.File = RebuildPkcs12(bags, nullptr);
    }
    return prepared;
}

} // namespace

std::optional<Pkcs12PreparedImport> PreparePkcs12Import(std::span<const std::uint8_t> data,
                                                        const Base::SecretText* password, const Pkcs12Limits& limits,
                                                        const IPkcs12Crypto& crypto) {
    const Pkcs12Structure pfx = DecodePkcs12(data);
    const std::optional<Pkcs12MacKey> macKey = MacKey(pfx, password, limits, crypto);
    // Without a MAC key nothing is decided here, and the password is tested only by decrypting the
    // contents.
    if (macKey && !macKey->Verifies(pfx.AuthenticatedSafe, pfx.MacData->Mac)) {
        return std::nullopt;
    }
    try {
        return Rebuild(pfx, password, limits, crypto, macKey);
    } catch (const Pkcs12LimitExceeded& error) {
        ThrowPkcs12LimitExceeded(error);
    } catch (const Pkcs12UnsupportedScheme& error) {
        // This handler and the next must stay ahead of the runtime_error one, which is their base.
        // Otherwise a file without a MAC that uses an unsupported cipher would be reported as a
        // wrong password.
        ThrowPkcs12Unsupported(error);
    } catch (const Pkcs12CryptoUnavailable& error) {
        ThrowPkcs12Unsupported(error);
    } catch (const std::runtime_error& error) {
        // With nothing to have checked the password against, contents that do not decrypt or do not read
        // are taken as a wrong password.
        if (!macKey) {
            return std::nullopt;
        }
        ThrowPkcs12Unsupported(error);
    }
}

bool Pkcs12MacVerifiesWithoutPassword(std::span<const std::uint8_t> data, const Pkcs12Limits& limits,
                                      const IPkcs12Crypto& crypto) {
    const Pkcs12Structure pfx = DecodePkcs12(data);
    if (pfx.Mode != Pkcs12IntegrityMode::Password) {
        return false;
    }
    try {
        CheckMacIterations(pfx, limits);
    } catch (const Pkcs12LimitExceeded& error) {
        ThrowPkcs12LimitExceeded(error);
    }
    if (pfx.MacData->Digest == Pkcs12MacDigest::Unsupported) {
        return false;
    }
    // The absent and the empty password lead to different MAC keys, so each is tried; the second
    // is computed only if the first does not verify.
    const Base::SecretText empty;
    return Pkcs12MacVerifies(pfx, nullptr, crypto) || Pkcs12MacVerifies(pfx, &empty, crypto);
}

} // namespace Korvane::Pallox::Core::Certificates
