#include "core/protocol/PalloxProtocol.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Protocol {
namespace {

TEST(PalloxProtocol, VersionDropsBuildMetadata) {
    struct Case {
        std::optional<std::string_view> informational;
        Base::Text version;
    };
    const Case cases[] = {
        {"2.3.1+4f2a9c", u"2.3.1"},    {"2.3.1", u"2.3.1"},      {"+4f2a9c", u""},
        {"2.3.1+a+b", u"2.3.1"},       {std::nullopt, u"0.0.0"}, {"", u"0.0.0"},
        {"2.3.1-rc.1", u"2.3.1-rc.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionFromInformational(c.informational), c.version) << c.informational.value_or("(none)");
    }
}

TEST(PalloxProtocol, VersionComesFromTheBuild) {
    // Follows the build's configured version and must change with it.
    EXPECT_EQ(PalloxProtocol::Version(), u"1.0.0");
}

TEST(PalloxProtocol, FixedValues) {
    EXPECT_EQ(PalloxProtocol::DefaultInteractionTimeout, std::chrono::seconds{120});
    EXPECT_EQ(PalloxProtocol::ProtocolId, u"korvane-pallox/1");
}

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
