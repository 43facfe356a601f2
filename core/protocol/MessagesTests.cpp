/*
 * Checks that the list and sign answers compare by value, down to the nested entries and their
 * order.
 */
#include "core/protocol/Messages.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Protocol {
namespace {

TEST(Messages, ListAndSignAnswersAreEqualByEveryMemberAndElement) {
    const CertificateListResult list{{{u"1", u"MIIC", u"store"}, {u"2", u"MIID", u"file"}}};
    EXPECT_EQ(list, (CertificateListResult{{{u"1", u"MIIC", u"store"}, {u"2", u"MIID", u"file"}}}));
    // Differs only in the last member of the last entry, so a comparison that stopped early would
    // miss it.
    EXPECT_NE(list, (CertificateListResult{{{u"1", u"MIIC", u"store"}, {u"2", u"MIID", u"store"}}}));
    // Same entries in swapped order, which must count as different.
    EXPECT_NE(list, (CertificateListResult{{{u"2", u"MIID", u"file"}, {u"1", u"MIIC", u"store"}}}));
    EXPECT_NE(list, CertificateListResult{});

    const SignResult result{SignatureAlgorithm::Default(), {{u"h1", u"AA=="}}};
    EXPECT_EQ(result, (SignResult{{u"RSA", u"SHA-256", u"PKCS1.5"}, {{u"h1", u"AA=="}}}));
    EXPECT_NE(result, (SignResult{{u"RSA", u"SHA-256", u"PKCS1.5"}, {{u"h1", u"AB=="}}}));
    // Differs only inside the nested algorithm.
    EXPECT_NE(result, (SignResult{{u"RSA", u"SHA-1", u"PKCS1.5"}, {{u"h1", u"AA=="}}}));
    EXPECT_NE(result, (SignResult{SignatureAlgorithm::Default(), {}}));
}

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
