#pragma once

#include "core/host/testing/HostConnection.h"

#include <cstddef>
#include <memory>

namespace Korvane::Pallox::Platform::Windows::Testing {

// Two anonymous OS pipes with the Windows handle streams; after failAfterFrames frames the test closes its
// end of the output pipe, so the host's next write fails as it would if the browser had gone.
[[nodiscard]] std::unique_ptr<Core::Host::Testing::HostConnection>
MakePipeConnection(std::size_t failAfterFrames = Core::Host::Testing::NeverFail);

} // namespace Korvane::Pallox::Platform::Windows::Testing
