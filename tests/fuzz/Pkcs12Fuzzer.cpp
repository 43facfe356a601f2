#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12Limits.h"
#include "core/certificates/Pkcs12Structure.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace Korvane::Pallox::Core::Certificates;

// Any bytes: the PFX decode and the limit checks either succeed or refuse with their own errors.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Pkcs12Structure pfx = DecodePfx(std::span(data, size));
        const Pkcs12Limits limits;
        CheckMacIterations(pfx, limits);
        CheckContentLimits(SummarizePkcs12Contents(pfx), limits);
    } catch (const DerFormatError&) {
    } catch (const Pkcs12LimitExceeded&) {
    }
    return 0;
}
