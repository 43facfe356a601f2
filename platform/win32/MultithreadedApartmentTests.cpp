#include "platform/win32/MultithreadedApartment.h"
#include "platform/win32/UniqueHandles.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <thread>

namespace Korvane::Pallox::Platform::Win32 {
namespace {

struct ApartmentSeen {
    HRESULT Result = E_FAIL;
    APTTYPE Type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER Qualifier = APTTYPEQUALIFIER_NONE;
};

ApartmentSeen Seen() {
    ApartmentSeen seen;
    seen.Result = CoGetApartmentType(&seen.Type, &seen.Qualifier);
    return seen;
}

// What a thread started now finds, having entered a single-threaded apartment of its own or none.
ApartmentSeen SeenOnANewThread(bool ownApartment) {
    ApartmentSeen seen;
    std::thread([&] {
        const UniqueComApartment apartment = ownApartment ? EnterSingleThreadedApartment() : UniqueComApartment();
        seen = Seen();
    }).join();
    return seen;
}

// The only test of this program that touches COM: the process starts outside every apartment.
TEST(MultithreadedApartment, OnceJoinedEveryThreadWithoutAnApartmentOfItsOwnFindsItAndTheOthersKeepTheirs) {
    EXPECT_EQ(SeenOnANewThread(false).Result, CO_E_NOTINITIALIZED);

    JoinMultithreadedApartment();
    // A later command's join changes nothing.
    JoinMultithreadedApartment();

    for (const ApartmentSeen& seen : {Seen(), SeenOnANewThread(false)}) {
        EXPECT_EQ(seen.Result, S_OK);
        EXPECT_EQ(seen.Type, APTTYPE_MTA);
        EXPECT_EQ(seen.Qualifier, APTTYPEQUALIFIER_IMPLICIT_MTA);
    }
    const ApartmentSeen dialogThread = SeenOnANewThread(true);
    EXPECT_EQ(dialogThread.Result, S_OK);
    EXPECT_TRUE(dialogThread.Type == APTTYPE_STA || dialogThread.Type == APTTYPE_MAINSTA) << dialogThread.Type;
}

} // namespace
} // namespace Korvane::Pallox::Platform::Win32
