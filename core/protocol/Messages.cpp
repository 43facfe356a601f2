/*
 * Builds the one shared SignatureAlgorithm on first use and returns it by reference.
 */
#include "core/protocol/Messages.h"

namespace Korvane::Pallox::Core::Protocol {

const SignatureAlgorithm& SignatureAlgorithm::Default() {
    static const SignatureAlgorithm instance{u"RSA", u"SHA-256", u"PKCS1.5"};
    return instance;
}

} // namespace Korvane::Pallox::Core::Protocol
