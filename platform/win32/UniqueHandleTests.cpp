#include "platform/win32/ScopeGuard.h"
#include "platform/win32/UniqueHandle.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvane::Pallox::Platform::Win32 {
namespace {

// Handles are small numbers here, 0 owning nothing, and every release is written down.
std::vector<int> released;

void Release(int handle) {
    released.push_back(handle);
}

using UniqueNumber = UniqueHandle<HandleTraits<int, &Release>>;
// A kind whose empty value is not zero, as for file handles.
using UniqueMinusOne = UniqueHandle<HandleTraits<int, &Release, -1>>;

class UniqueHandleTest : public ::testing::Test {
protected:
    void SetUp() override { released.clear(); }
};

TEST_F(UniqueHandleTest, ReleasesItsHandleOnceWhenItGoes) {
    {
        const UniqueNumber owner(7);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.get(), 7);
    }
    {
        const UniqueNumber empty;
        EXPECT_FALSE(empty);
    }
    EXPECT_EQ(released, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, MovingHandsTheHandleOverAndReleasesWhatTheTargetHeld) {
    UniqueNumber source(1);
    UniqueNumber target(2);
    target = std::move(source);
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_FALSE(source); // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
    EXPECT_EQ(target.get(), 1);
    UniqueNumber third(std::move(target));
    EXPECT_EQ(third.get(), 1);
    EXPECT_EQ(released, std::vector<int>{2});
}

TEST_F(UniqueHandleTest, ResetReleaseAndPutGiveTheHandleUpAsTheySay) {
    UniqueNumber owner(3);
    owner.reset(4);
    EXPECT_EQ(released, std::vector<int>{3});
    EXPECT_EQ(owner.release(), 4);
    EXPECT_FALSE(owner);
    owner.reset(5);
    *owner.put() = 6;
    EXPECT_EQ(owner.get(), 6);
    owner.reset();
    EXPECT_EQ(released, (std::vector<int>{3, 5, 6}));
}

TEST_F(UniqueHandleTest, AnEmptyValueOtherThanZeroIsNeverReleased) {
    {
        const UniqueMinusOne empty;
        EXPECT_FALSE(empty);
        EXPECT_EQ(empty.get(), -1);
        const UniqueMinusOne zero(0);
        EXPECT_TRUE(zero);
    }
    EXPECT_EQ(released, std::vector<int>{0});
}

TEST(ScopeGuard, RunsOnEveryWayOutUnlessDismissed) {
    int runs = 0;
    {
        const ScopeGuard guard([&runs]() noexcept { ++runs; });
    }
    try {
        const ScopeGuard guard([&runs]() noexcept { ++runs; });
        throw 1;
    } catch (int) {
        EXPECT_EQ(runs, 2);
    }
    {
        ScopeGuard guard([&runs]() noexcept { ++runs; });
        guard.Dismiss();
    }
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Win32
