/*
 * Passes a line to whichever target the sink holds, looking at the plain function first.
 */
#include "core/host/DiagnosticSink.h"

namespace Korvane::Pallox::Core::Host {

void DiagnosticSink::operator()(const std::string& line) const {
    if (function_ != nullptr) {
        function_(line);
    } else if (callable_ != nullptr) {
        (*callable_)(line);
    }
}

} // namespace Korvane::Pallox::Core::Host
