/*
 * Checks what Default returns and when two settings objects count as equal. Each unequal case
 * differs from one base object in a single member, so the name of a failing case points at the
 * member concerned.
 */
#include "core/base/SystemTimeProvider.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/host/PalloxOptions.h"
#include "core/protocol/PalloxProtocol.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Host {
namespace {

using namespace std::chrono_literals;

// Gives the comparison a sink function other than WriteDiagnosticLine; it is compared but never
// called.
void OtherLine(const std::string& /*line*/) {}

TEST(PalloxOptions, DefaultIsTheDefaultTimeLimitTheSystemClockAndTheStandardErrorSink) {
    const PalloxOptions& options = PalloxOptions::Default();
    EXPECT_EQ(&options, &PalloxOptions::Default());
    EXPECT_EQ(options,
              PalloxOptions(Protocol::PalloxProtocol::DefaultInteractionTimeout, Base::SystemTimeProvider::Shared()));
    EXPECT_EQ(options.InteractionTimeout, 120s);
    EXPECT_FALSE(options.Pkcs12Limits.has_value());
    EXPECT_EQ(options.Log, PalloxOptions::LogSink(WriteDiagnosticLine));
}

TEST(PalloxOptions, EqualWhenEveryMemberIsEqualTheClockByIdentity) {
    const auto clock = std::make_shared<Base::ManualTimeProvider>();
    const PalloxOptions base(30s, clock);
    std::vector<std::string> lines;
    PalloxOptions collecting = base;
    // A capturing lambda has no equality of its own, which is why the test also checks below that
    // a copied sink still equals its source.
    collecting.Log = [&lines](const std::string& line) {
        lines.push_back(line);
    };

    const auto with = [&](const std::function<void(PalloxOptions&)>& change) {
        PalloxOptions options = base;
        change(options);
        return options;
    };
    struct Case {
        const char* name;
        PalloxOptions options;
        bool equal;
    };
    // The clock is compared by pointer, so a second ManualTimeProvider differs even when it shows
    // the same time. An empty optional never equals a filled one, so limits spelled out with
    // default values differ from no limits.
    const Case cases[] = {
        {"the same values", PalloxOptions(30s, clock), true},
        {"another time limit", PalloxOptions(31s, clock), false},
        {"another clock of the same time", PalloxOptions(30s, std::make_shared<Base::ManualTimeProvider>()), false},
        {"limits of the defaults' values", with([](auto& o) { o.Pkcs12Limits = Certificates::Pkcs12Limits{}; }), false},
        {"another sink function", with([](auto& o) { o.Log = OtherLine; }), false},
        {"no sink", with([](auto& o) { o.Log = {}; }), false},
        {"a sink of its own", collecting, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.options == base, c.equal);
    }

    const PalloxOptions copy = collecting;
    EXPECT_EQ(copy, collecting);
    // The copied sink still holds the reference to lines, so calling it through the copy fills the
    // test's own vector.
    copy.Log("one line");
    EXPECT_EQ(lines, std::vector<std::string>{"one line"});
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
