/*
 * Exercises CertificateSession through its public methods: how ids are given out and looked up,
 * who owns a certificate after success, duplicate or refusal, and what survives Dispose. Several
 * tests look at a unique_ptr after passing it with std::move. That is deliberate, since Add takes
 * a reference and the pointer's state afterwards is part of its contract.
 */
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CertificateSession.h"
#include "core/certificates/testing/TestCertificates.h"
#include "tests/support/FixtureFiles.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Testing::PlatformUnderTest;

// Distinct certificates made cheaply: the same DER with other bytes at the end of its signature.
std::unique_ptr<ICertificate> Variant(unsigned number) {
    auto der = Tests::ReadFixture("rsa-nonrep.der");
    der[der.size() - 1] = static_cast<std::uint8_t>(number & 0xFFU);
    der[der.size() - 2] = static_cast<std::uint8_t>(number >> 8U);
    return Testing::PlatformUnderTest().CertificateFromDer(der);
}

TEST(CertificateSession, TheSameCertificateKeepsItsIdPerOrigin) {
    CertificateSession session;
    auto first = PlatformUnderTest().FixtureCertificate("rsa-nonrep");
    auto second = PlatformUnderTest().FixtureCertificate("rsa-nonrep");
    auto fromFile = PlatformUnderTest().FixtureCertificate("rsa-nonrep");

    const auto id = session.Add(std::move(first), CertificateOrigin::Store);
    EXPECT_EQ(session.Add(std::move(second), CertificateOrigin::Store), id);
    // std::move is only a cast here. The pointer is empty because Add resets it on finding the
    // duplicate.
    EXPECT_FALSE(second) << "the duplicate is released at once"; // NOLINT(bugprone-use-after-move)
    const auto fileId = session.Add(std::move(fromFile), CertificateOrigin::File);
    // The origin is part of the key, so the same thumbprint from a file gets an entry and id of
    // its own.
    EXPECT_NE(fileId, id);

    const auto entry = session.TryGet(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Id, id);
    EXPECT_EQ(entry->Origin, CertificateOrigin::Store);
    EXPECT_EQ(session.TryGet(fileId)->Origin, CertificateOrigin::File);
}

TEST(CertificateSession, LookupsAreExact) {
    CertificateSession session;
    const auto id = session.Add(PlatformUnderTest().FixtureCertificate("rsa-nonrep"), CertificateOrigin::Store);
    Base::Text otherCase = id;
    for (char16_t& unit : otherCase) {
        // Upper-cases ASCII letters only, which lie 32 below their lower-case forms.
        unit = (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - 32) : unit;
    }
    EXPECT_EQ(session.TryGet(std::nullopt), nullptr);
    EXPECT_EQ(session.TryGet(u"unknown"), nullptr);
    // The id is random and might hold no lower-case letter; the changed text would then equal the
    // id and rightly be found.
    if (otherCase != id) {
        EXPECT_EQ(session.TryGet(otherCase), nullptr);
    }
}

TEST(CertificateSession, IdsAreFreshUrlSafeAnd22Long) {
    std::set<Base::Text> seen;
    for (int i = 0; i < 50; ++i) {
        const auto id = CertificateSession::NewId();
        // Stops the test at a wrong length, where the checks below would say little.
        ASSERT_EQ(id.size(), 22U);
        for (const char16_t unit : id) {
            const bool allowed = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                                 (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'_';
            EXPECT_TRUE(allowed) << static_cast<int>(unit);
        }
        // The insertion reports false when the id was already in the set, so a repeat fails the
        // test.
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(CertificateSession, AFullSessionRefusesNewcomersButKnowsItsOwn) {
    CertificateSession session;
    const auto firstId = session.Add(Variant(0), CertificateOrigin::Store);
    // Together with variant 0 this makes exactly 256 entries, numbered 0 to 255, and the newcomer
    // below is number 256.
    for (unsigned i = 1; i < CertificateSession::MaxCertificates; ++i) {
        session.Add(Variant(i), CertificateOrigin::Store);
    }
    auto newcomer = Variant(CertificateSession::MaxCertificates);
    try {
        session.Add(std::move(newcomer), CertificateOrigin::Store);
        FAIL() << "accepted";
    } catch (const Base::PalloxException& error) {
        EXPECT_EQ(error.Code(), "ERR_INVALID_ARGUMENT");
        EXPECT_EQ(error.Message(), "Too many certificates in this session.");
    }
    EXPECT_TRUE(newcomer) << "the caller still owns a refused certificate"; // NOLINT(bugprone-use-after-move)
    // A fresh object with the DER of variant 0 still gets its id, because Add searches for known
    // certificates before it looks at the limit.
    EXPECT_EQ(session.Add(Variant(0), CertificateOrigin::Store), firstId);
}

TEST(CertificateSession, DisposeLetsGoOfEveryCertificate) {
    CertificateSession session;
    const auto kept = session.Add(PlatformUnderTest().FixtureCertificate("rsa-nonrep"), CertificateOrigin::Store);
    const auto released = session.Add(PlatformUnderTest().FixtureCertificate("rsa-noku"), CertificateOrigin::File);
    const std::shared_ptr<const SessionCertificate> inUse = session.TryGet(kept);
    // A weak reference does not keep the entry alive, so it can show that the session held the
    // last owning one. The entry in inUse is held by a shared reference and must outlive Dispose.
    const std::weak_ptr<const SessionCertificate> other = session.TryGet(released);

    session.Dispose();
    EXPECT_TRUE(other.expired());
    EXPECT_EQ(session.TryGet(kept), nullptr);
    // A signing still holding its entry keeps a usable certificate until it lets go.
    ASSERT_TRUE(inUse->Certificate);
    EXPECT_FALSE(inUse->Certificate->RawData().empty());

    // The second call finds the session already disposed and does nothing.
    session.Dispose();
    auto late = PlatformUnderTest().FixtureCertificate("rsa-digsig");
    EXPECT_THROW(session.Add(std::move(late), CertificateOrigin::Store), Base::ObjectDisposedException);
    EXPECT_TRUE(late); // NOLINT(bugprone-use-after-move)
}

TEST(CertificateSession, ANullCertificateIsAnArgumentError) {
    CertificateSession session;
    try {
        // The null pointer becomes an empty unique_ptr, which Add must refuse before asking it for
        // a thumbprint.
        session.Add(nullptr, CertificateOrigin::Store);
        FAIL() << "accepted";
    } catch (const Base::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "certificate");
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
