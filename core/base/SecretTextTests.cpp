#include "core/base/SecretText.h"
#include "core/base/testing/InspectedMemory.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Base {
namespace {

using Testing::InspectedMemory;

std::u16string UnitsOf(const SecretText& secret) {
    return {secret.Units().begin(), secret.Units().end()};
}

TEST(SecretText, AWipeZeroesEveryUnitInPlaceAndKeepsTheLength) {
    SecretText secret(std::u16string_view(u"s3cr\u00E9t"));
    secret.Wipe();
    EXPECT_EQ(UnitsOf(secret), std::u16string(6, u'\0'));
}

// What the memory holds once a secret is gone or replaced: zeros only, never the units.
TEST(SecretText, LeavesOnlyZerosInTheMemoryItGivesBack) {
    InspectedMemory memory;
    { const SecretText destroyed(std::u16string_view(u"first"), &memory); }
    EXPECT_EQ(memory.Released(), std::vector<std::u16string>{std::u16string(5, u'\0')});

    {
        SecretText target(std::u16string_view(u"old"), &memory);
        SecretText source(std::u16string_view(u"new!"), &memory);
        target = std::move(source);
        EXPECT_EQ(UnitsOf(target), u"new!");
        EXPECT_TRUE(source.Empty()); // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
        EXPECT_EQ(memory.Released().back(), std::u16string(3, u'\0')) << "the replaced units";
    }
    EXPECT_EQ(memory.Released().back(), std::u16string(4, u'\0')) << "the moved units";

    // Between two memories the units are copied over; the source's copy is wiped all the same.
    InspectedMemory other;
    {
        SecretText target(std::u16string_view(u"x"), &memory);
        SecretText source(std::u16string_view(u"elsewhere"), &other);
        target = std::move(source);
        EXPECT_EQ(UnitsOf(target), u"elsewhere");
    }
    EXPECT_EQ(other.Released(), std::vector<std::u16string>{std::u16string(9, u'\0')});
    for (const auto& released : memory.Released()) {
        EXPECT_EQ(released, std::u16string(released.size(), u'\0'));
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
