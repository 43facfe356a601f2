/*
 * Checks which texts count as https origins and which origins a policy lets through. The syntax
 * tests call IsHttpsOrigin directly; the policy tests build a policy for one mode and probe it
 * with EnsureAllowed. The build-time lists are read through Production and Development instead of
 * being spelled out, so other configured origins need no change here while the lists keep their
 * sizes and form.
 */
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/OriginPolicy.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Host {
namespace {

using Base::Text;

// Failures are recorded without stopping, so a caller's loop goes on to its remaining origins. An
// exception of another type is not caught and fails the whole test.
void ExpectRefused(const OriginPolicy& policy, const std::optional<Text>& origin) {
    try {
        policy.EnsureAllowed(origin);
        ADD_FAILURE() << "allowed: " << Base::Utf8FromUtf16(origin.value_or(u"(none)"));
    } catch (const Base::PalloxException& refusal) {
        EXPECT_EQ(refusal.Code(), "ERR_ORIGIN_REFUSED");
        EXPECT_EQ(refusal.Message(), "The requesting origin is not allowed.");
    }
}

TEST(OriginPolicy, RecognisesOnlyCanonicalHttpsOrigins) {
    // The text is optional because a missing origin is a case of its own, apart from the empty
    // one.
    struct Case {
        std::optional<Text> text;
        bool accepted;
    };
    // Refused spellings include those with a shorter or normal form: port 443 is the https
    // default, and 08443 and 00 have leading zeros, while a plain 0 passes. A host whose last
    // label is a number must be a full dotted IPv4 address, so 127.1 and host.123 fail. A label
    // may have 63 characters and a host 253: dots at 63, 127 and 191 give labels of 63, 63, 63 and
    // 61, which with three dots make 253. The 254 case lengthens just the last label to 62, so the
    // total alone refuses it.
    const Case cases[] = {
        {u"https://sign.korvane.example", true},
        {u"https://localhost", true},
        {u"https://localhost:8443", true},
        {u"https://a:1", true},
        {u"https://localhost:0", true},
        {u"https://a:65535", true},
        {u"https://xn--exmple-cua.example", true},
        {u"https://dev_box.korvane.example", true},
        {u"https://a-b.c9", true},
        {u"https://example.com.", true},
        {u"https://192.168.0.10", true},
        {u"https://0.0.0.0:8443", true},
        {std::nullopt, false},
        {u"", false},
        {u"https://", false},
        {u"https://.", false},
        {u"http://localhost", false},
        {u"HTTPS://localhost", false},
        {u"https://LocalHost", false},
        {u"https://localhost/", false},
        {u"https://localhost/path", false},
        {u"https://localhost?q", false},
        {u"https://localhost#f", false},
        {u"https://user@localhost", false},
        {u"https://localhost:443", false},
        {u"https://localhost:00", false},
        {u"https://localhost:08443", false},
        {u"https://localhost:65536", false},
        {u"https://localhost:", false},
        {u"https://localhost:84a3", false},
        {u"https://[::1]", false},
        {u"https://ex\u00E4mple.com", false},
        {u"https://ex%41mple.com", false},
        {u"https://-a.com", false},
        {u"https://a-.com", false},
        {u"https://a..com", false},
        {u".https://a.com", false},
        {u" https://a.com", false},
        {u"https://a.com ", false},
        {u"https://192.168.000.010", false},
        {u"https://256.1.1.1", false},
        {u"https://127.1", false},
        {u"https://1.2.3.4.5", false},
        {u"https://1.2.3.4.", false},
        {u"https://0x7f.0.0.1", false},
        {u"https://a.0x1f", false},
        {u"https://host.123", false},
        {u"https://" + Text(63, u'a') + u".com", true},
        {u"https://" + Text(64, u'a') + u".com", false},
        {u"https://" + Text(253, u'a').replace(63, 1, u".").replace(127, 1, u".").replace(191, 1, u"."), true},
        {u"https://" + Text(254, u'a').replace(63, 1, u".").replace(127, 1, u".").replace(191, 1, u"."), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OriginPolicy::IsHttpsOrigin(c.text), c.accepted) << Base::Utf8FromUtf16(c.text.value_or(u"(none)"));
    }
}

TEST(OriginPolicy, BuildTimeListsAreCanonicalOriginsWithoutPort) {
    // The size is asserted because the tests below call front() on this list, which needs at least
    // one element.
    ASSERT_EQ(OriginPolicy::Production().size(), 1U);
    ASSERT_EQ(OriginPolicy::Development().size(), 3U);
    for (const auto* list : {&OriginPolicy::Production(), &OriginPolicy::Development()}) {
        for (const Text& origin : *list) {
            EXPECT_TRUE(OriginPolicy::IsHttpsOrigin(origin)) << Base::Utf8FromUtf16(origin);
            // The colon of "https:" is at index 5, so a search from 6 finds only a port's colon.
            // The variant with ":443" added below relies on there being none.
            EXPECT_EQ(origin.find(u':', 6), Text::npos) << Base::Utf8FromUtf16(origin);
        }
    }
}

TEST(OriginPolicy, ProductionPolicyAllowsExactlyTheProductionOrigin) {
    const auto policy = OriginPolicy::CreateOriginPolicy(false, std::nullopt, false);
    const Text production = OriginPolicy::Production().front();
    EXPECT_NO_THROW(policy.EnsureAllowed(production));

    Text upperHost = production;
    std::transform(upperHost.begin() + 8, upperHost.end(), upperHost.begin() + 8,
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; });
    // A browser would treat these as the same site, but the policy compares text and must refuse
    // each.
    for (const Text& variant : {production + u"/", production + u":443", upperHost}) {
        ExpectRefused(policy, variant);
    }
    ExpectRefused(policy, std::nullopt);
    ExpectRefused(policy, u"");
    // This also proves that the production origin is not among the development ones.
    for (const Text& development : OriginPolicy::Development()) {
        ExpectRefused(policy, development);
    }
}

TEST(OriginPolicy, DevelopmentPolicyAllowsOnlyTheDevelopmentOrigins) {
    const auto policy = OriginPolicy::CreateOriginPolicy(true, std::nullopt, false);
    for (const Text& development : OriginPolicy::Development()) {
        EXPECT_NO_THROW(policy.EnsureAllowed(development));
    }
    // Development mode replaces the production list; it does not extend it.
    ExpectRefused(policy, OriginPolicy::Production().front());
}

TEST(OriginPolicy, AllowedExtraOriginsAreAdded) {
    // The first origin is repeated on purpose: a duplicate must neither fail nor change the
    // result.
    const std::vector<Text> extras{u"https://localhost:8443", u"https://review.korvane.example",
                                   u"https://localhost:8443"};
    const auto policy = OriginPolicy::CreateOriginPolicy(false, extras, true);
    EXPECT_NO_THROW(policy.EnsureAllowed(u"https://localhost:8443"));
    EXPECT_NO_THROW(policy.EnsureAllowed(u"https://review.korvane.example"));
    EXPECT_NO_THROW(policy.EnsureAllowed(OriginPolicy::Production().front()));
    // The port is part of the comparison, so allowing localhost on 8443 does not allow it without
    // a port.
    ExpectRefused(policy, u"https://localhost");
}

TEST(OriginPolicy, BadExtraOriginStopsTheBuild) {
    struct Case {
        Text origin;
        std::string message;
    };
    // The message quotes the origin as UTF-8, so U+00E9 appears as the two bytes C3 A9.
    const Case cases[] = {
        {u"https://localhost:8443/", "'https://localhost:8443/' is not an https origin (scheme://host[:port], no "
                                     "trailing slash)."},
        {u"", "'' is not an https origin (scheme://host[:port], no trailing slash)."},
        {u"https://\u00E9.example", "'https://\xC3\xA9.example' is not an https origin (scheme://host[:port], no "
                                    "trailing slash)."},
    };
    // A valid extra comes before the bad one, which shows that one bad entry is enough to stop the
    // whole build.
    for (const auto& c : cases) {
        try {
            (void)OriginPolicy::CreateOriginPolicy(false, std::vector<Text>{u"https://localhost:8443", c.origin}, true);
            ADD_FAILURE() << c.message;
        } catch (const Base::ArgumentException& error) {
            EXPECT_EQ(error.ParamName(), "extraOrigins");
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(OriginPolicy, ExtraOriginsAreIgnoredUnlessAllowed) {
    // The second entry would throw if it were checked, so a policy that gets built shows that the
    // extras were not looked at.
    const std::vector<Text> extras{u"https://localhost:8443", u"not an origin"};
    const auto policy = OriginPolicy::CreateOriginPolicy(false, extras, false);
    ExpectRefused(policy, u"https://localhost:8443");
    EXPECT_NO_THROW(policy.EnsureAllowed(OriginPolicy::Production().front()));
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
