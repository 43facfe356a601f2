#include "platform/windows/testing/PipeConnection.h"

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

// Every program of the Windows test support runs the host tests over the pipes too.
const bool PipeKindAdded = [] {
    Core::Host::Testing::ConnectionKinds().push_back({"Pipe", &MakePipeConnection});
    return true;
}();

} // namespace
} // namespace Korvane::Pallox::Platform::Windows::Testing
