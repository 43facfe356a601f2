#include "platform/win32/MultithreadedApartment.h"

#include "platform/win32/Ole32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/ScopeGuard.h"

namespace Korvane::Pallox::Platform::Win32 {

namespace {

// A slim reader/writer lock needs no constructor, so the join is safe from any thread at any time.
SRWLOCK joinLock = SRWLOCK_INIT;
bool joined = false;

} // namespace

void JoinMultithreadedApartment() {
    AcquireSRWLockExclusive(&joinLock);
    const ScopeGuard unlock([] { ReleaseSRWLockExclusive(&joinLock); });
    if (joined) {
        return;
    }
    // The cookie is never handed back: the apartment lasts as long as the process.
    CO_MTA_USAGE_COOKIE cookie = nullptr;
    ThrowIfFailed(Ole32Methods::CoIncrementMTAUsage(&cookie), "CoIncrementMTAUsage");
    joined = true;
}

} // namespace Korvane::Pallox::Platform::Win32
