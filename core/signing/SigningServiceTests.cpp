#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/certificates/CryptographicException.h"
#include "core/certificates/testing/FakeCertificate.h"
#include "core/certificates/testing/TestCertificates.h"
#include "core/prompts/testing/ScriptedPrompts.h"
#include "core/signing/Base64Decoder.h"
#include "core/signing/SigningService.h"

#include <cstdlib>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Signing {
namespace {

using namespace std::chrono_literals;
using Base::ManualTimeProvider;
using Base::PalloxException;
using Base::Text;
using Certificates::CertificateOrigin;
using Certificates::SessionCertificate;
using Prompts::Testing::Answer;
using Prompts::Testing::ScriptedPrompts;

// Given to the service as its limit and used again as the step of the clock, so the timeout test
// lands exactly on the limit.
constexpr auto TimeLimit = 120s;

// Each hash differs in both id and content, so a swapped or repeated signature can be noticed: i =
// 2 gives the id "hash-2" and 32 bytes of value 2. There are as many documents as hashes.
ValidatedSignRequest ThreeHashRequest() {
    ValidatedSignRequest request{u"cert-1", {}, {u"a.pdf", u"b.pdf", u"c.pdf"}};
    for (std::uint8_t i = 1; i <= 3; ++i) {
        ValidatedHash hash{u"hash-" + Text(1, static_cast<char16_t>(u'0' + i)), {}};
        hash.Hash.fill(i);
        request.Hashes.push_back(hash);
    }
    return request;
}

// A certificate whose key lives apart from it, as the user's store keeps it.
class KeyedCertificate {
public:
    explicit KeyedCertificate(const std::string& purpose)
        : pair_(Certificates::Testing::PlatformUnderTest().NewSigningKeyPair("service-" + purpose)) {}

    // Every entry has the id "cert-1", the one ThreeHashRequest names. With withKey false the
    // service finds no private key for the certificate.
    [[nodiscard]] std::shared_ptr<const SessionCertificate> Entry(CertificateOrigin origin, bool withKey = true) const {
        return std::make_shared<const SessionCertificate>(
            SessionCertificate{u"cert-1", pair_->Certificate(withKey), origin});
    }

private:
    // Owned here, so destroying this object takes the key away even while an entry made from it is
    // still held.
    std::unique_ptr<Certificates::Testing::SigningKeyPair> pair_;
};

class SigningServiceTest : public ::testing::Test {
protected:
    // Makes a new service per call, but all of them share the fixture's prompts and clock, so a
    // test can read afterwards what a finished run asked for.
    [[nodiscard]] SigningService Service() const { return {prompts_, TimeLimit, clock_}; }

    [[nodiscard]] Protocol::SignResult Run(const std::shared_ptr<const SessionCertificate>& certificate,
                                           const ValidatedSignRequest& request, std::stop_token token = {}) const {
        return Service().ConfirmAndSignAsync(u"https://sign.korvane.example", certificate, request, u"en", token);
    }

    // Compares code and message exactly. A run that returns normally is a failure too, and an
    // exception of another type passes through and fails the test in the framework.
    static void ExpectRefusal(const std::function<void()>& run, const std::string& code, const std::string& message) {
        try {
            run();
            ADD_FAILURE() << "no failure";
        } catch (const PalloxException& failure) {
            EXPECT_EQ(failure.Code(), code);
            EXPECT_EQ(failure.Message(), message);
        }
    }

    std::shared_ptr<ScriptedPrompts> prompts_ = std::make_shared<ScriptedPrompts>();
    std::shared_ptr<ManualTimeProvider> clock_ = std::make_shared<ManualTimeProvider>();
};

// Does nothing unless the environment variable is set, so an ordinary run leaves no files behind.
// The stream is a temporary, so the file is flushed and closed by the end of the statement.
void Export(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const char* directory = std::getenv("KORVANE_SIGNATURE_EXPORT_DIR");
    if (directory != nullptr) {
        std::ofstream(std::string(directory) + "/" + fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST_F(SigningServiceTest, AFileCertificateSignsEveryHashInOrderWithoutASigningWindow) {
    const KeyedCertificate keyed("file");
    const auto certificate = keyed.Entry(CertificateOrigin::File);
    const auto request = ThreeHashRequest();
    prompts_->ScriptConfirmation(Answer(true));

    const auto result = Run(certificate, request);

    ASSERT_EQ(prompts_->ConfirmationsAsked.size(), 1U);
    const Prompts::SignConfirmationRequest expected{u"https://sign.korvane.example", u"Teste de assinatura",
                                                    u"Teste de assinatura", request.Documents, u"en"};
    EXPECT_EQ(prompts_->ConfirmationsAsked[0], expected);
    EXPECT_TRUE(prompts_->ActivitiesBegun.empty());
    EXPECT_EQ(result.Algorithm, Protocol::SignatureAlgorithm::Default());
    ASSERT_EQ(result.Signatures.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.Signatures[i].Id, request.Hashes[i].Id);
        std::vector<std::uint8_t> signature(256);
        ASSERT_EQ(DecodeBase64(result.Signatures[i].Signature, signature), 256U);
        EXPECT_TRUE(Certificates::Testing::PlatformUnderTest().SignatureVerifies(certificate->Certificate->RawData(),
                                                                                 request.Hashes[i].Hash, signature));
        const auto index = std::to_string(i + 1);
        Export("service-" + index + "-certificate.der", certificate->Certificate->RawData());
        Export("service-" + index + "-hash.bin", request.Hashes[i].Hash);
        Export("service-" + index + "-signature.bin", signature);
    }
}

TEST_F(SigningServiceTest, AStoreCertificateSignsAllHashesUnderOneActivityClosedAfterwards) {
    const KeyedCertificate keyed("store");
    const auto certificate = keyed.Entry(CertificateOrigin::Store);
    const auto request = ThreeHashRequest();
    prompts_->ScriptConfirmation(Answer(true));

    const auto result = Run(certificate, request);

    ASSERT_EQ(result.Signatures.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        std::vector<std::uint8_t> signature(256);
        ASSERT_EQ(DecodeBase64(result.Signatures[i].Signature, signature), 256U);
        EXPECT_TRUE(Certificates::Testing::PlatformUnderTest().SignatureVerifies(certificate->Certificate->RawData(),
                                                                                 request.Hashes[i].Hash, signature));
    }

    const Prompts::SigningActivityRequest expected{u"https://sign.korvane.example", 3, u"en"};
    EXPECT_EQ(prompts_->ActivitiesBegun, std::vector{expected});
    EXPECT_EQ(prompts_->Activities[0]->Attached, 1);
    EXPECT_EQ(prompts_->Activities[0]->Disposed, 1);
}

TEST_F(SigningServiceTest, TheKeyOpensWithTheSigningWindowAsTheOwnerOfItsPrompts) {
    const Certificates::KeyPromptWindow signingWindow{0x2A0B4};
    prompts_->ActivityWindow = signingWindow;
    const struct {
        CertificateOrigin Origin;
        Certificates::KeyPromptWindow Expected;
    } cases[] = {{CertificateOrigin::Store, signingWindow}, {CertificateOrigin::File, Certificates::NoPromptWindow}};
    for (const auto& c : cases) {
        Certificates::Testing::FakeCertificateData data;
        data.Key = Certificates::Testing::FakeKeyBehaviour::Signs;
        auto fake = std::make_unique<Certificates::Testing::FakeCertificate>(std::move(data));
        const auto& opened = fake->KeyOpenings();
        const auto certificate =
            std::make_shared<const SessionCertificate>(SessionCertificate{u"cert-1", std::move(fake), c.Origin});
        prompts_->ScriptConfirmation(Answer(true));

        EXPECT_EQ(Run(certificate, ThreeHashRequest()).Signatures.size(), 3U);
        EXPECT_EQ(opened, std::vector{c.Expected}) << static_cast<int>(c.Origin);
    }
}

TEST_F(SigningServiceTest, AKeyThatCannotSignStillClosesTheActivity) {
    const KeyedCertificate keyed("no-key");
    prompts_->ScriptConfirmation(Answer(true));

    ExpectRefusal([&] { (void)Run(keyed.Entry(CertificateOrigin::Store, false), ThreeHashRequest()); },
                  "ERR_NO_PRIVATE_KEY", "The certificate has no accessible RSA private key.");
    ASSERT_EQ(prompts_->Activities.size(), 1U);
    // The activity is begun before the missing key is noticed: nothing is ever attached to it, yet
    // it must still be disposed.
    EXPECT_EQ(prompts_->Activities[0]->Attached, 0);
    EXPECT_EQ(prompts_->Activities[0]->Disposed, 1);
}

TEST_F(SigningServiceTest, ASignatureThatDoesNotVerifyIsAFailureAndNothingIsAnswered) {
    const auto certificate = std::make_shared<const SessionCertificate>(SessionCertificate{
        u"cert-1",
        std::make_unique<Certificates::Testing::FakeCertificate>(
            Certificates::Testing::FakeCertificateData{{0x30, 0x00},
                                                       u"Teste de assinatura",
                                                       u"Teste de assinatura",
                                                       {},
                                                       0x40,
                                                       true,
                                                       Certificates::Testing::FakeKeyBehaviour::SignsWrongly,
                                                       {}}),
        CertificateOrigin::File});
    prompts_->ScriptConfirmation(Answer(true));

    ExpectRefusal([&] { (void)Run(certificate, ThreeHashRequest()); }, "ERR_SIGNING_FAILED",
                  "The produced signature does not verify against the certificate's public key.");
}

TEST_F(SigningServiceTest, AKeyThatCannotBeOpenedIsNotAccessible) {
    // An optional, so that the key pair can be destroyed in the middle of the test while the
    // certificate stays alive through its shared pointer.
    std::optional<KeyedCertificate> keyed(std::in_place, "vanished");
    const auto certificate = keyed->Entry(CertificateOrigin::File);
    keyed.reset();
    prompts_->ScriptConfirmation(Answer(true));
    try {
        (void)Run(certificate, ThreeHashRequest());
        FAIL() << "a deleted key signed";
    } catch (const PalloxException& failure) {
        EXPECT_EQ(failure.Code(), "ERR_NO_PRIVATE_KEY");
        try {
            // Rethrown to reach the inner exception by its type. The expected message is built
            // from the inner one, so the test does not depend on the system's wording of the
            // error.
            std::rethrow_exception(failure.Inner());
        } catch (const Certificates::CryptographicException& inner) {
            EXPECT_EQ(failure.Message(), "The certificate's private key is not accessible: " + inner.Message());
        }
    }
}

TEST_F(SigningServiceTest, AConfirmationThatIsNotAYesSignsNothing) {
    const KeyedCertificate keyed("declined");
    const auto certificate = keyed.Entry(CertificateOrigin::Store);
    struct Case {
        Prompts::Testing::PromptStep<bool> step;
        std::string code;
        std::string message;
    };
    // A "no" and a window that never opened both end without a signature, but with different
    // codes, so a caller can tell them apart.
    const Case cases[] = {
        {Answer(false), "ERR_USER_CANCELLED", "The user cancelled the signature."},
        {Prompts::Testing::Unavailable<bool>(), "ERR_NATIVE_UNAVAILABLE", "The dialog thread could not start."},
    };
    for (const auto& [step, code, message] : cases) {
        prompts_->ScriptConfirmation(step);
        ExpectRefusal([&] { (void)Run(certificate, ThreeHashRequest()); }, code, message);
    }
    // A store certificate would begin an activity once confirmed, so an empty list shows that both
    // runs stopped at the confirmation.
    EXPECT_TRUE(prompts_->ActivitiesBegun.empty());
}

TEST_F(SigningServiceTest, AConfirmationLeftOpenTimesOutOnTheClock) {
    const KeyedCertificate keyed("timeout");
    const auto certificate = keyed.Entry(CertificateOrigin::Store);
    prompts_->ScriptConfirmation(Prompts::Testing::NeverAnswer<bool>());
    // Runs on another thread, because the call blocks until this thread moves the clock.
    auto run = std::async(std::launch::async, [&] { return Run(certificate, ThreeHashRequest()); });
    // The timer must be pending before the clock moves. Advancing earlier would pass the limit
    // with no timer there to fire, and the run would go on waiting.
    clock_->WaitForPendingTimers(1);
    clock_->Advance(TimeLimit);
    // The worker's exception is stored in the future and rethrown here by get().
    ExpectRefusal([&] { (void)run.get(); }, "ERR_USER_TIMEOUT",
                  "No answer in the native window within the time limit.");
    EXPECT_TRUE(prompts_->ActivitiesBegun.empty());
}

TEST_F(SigningServiceTest, CancellingDuringOrRightAfterTheConfirmationSignsNothing) {
    const KeyedCertificate keyed("cancel");
    const auto certificate = keyed.Entry(CertificateOrigin::Store);

    std::stop_source whileOpen;
    std::promise<void> asked;
    prompts_->ScriptConfirmation([&](std::stop_token) {
        asked.set_value();
        return Base::Promise<bool>().GetCompletion();
    });
    auto run =
        std::async(std::launch::async, [&] { return Run(certificate, ThreeHashRequest(), whileOpen.get_token()); });
    asked.get_future().wait();
    whileOpen.request_stop();
    EXPECT_THROW((void)run.get(), Base::OperationCanceledException);

    std::stop_source afterYes;
    prompts_->ScriptConfirmation([&](std::stop_token) {
        afterYes.request_stop();
        return Base::Completion<bool>::FromResult(true);
    });
    EXPECT_THROW((void)Run(certificate, ThreeHashRequest(), afterYes.get_token()), Base::OperationCanceledException);
    EXPECT_TRUE(prompts_->ActivitiesBegun.empty());
}

TEST_F(SigningServiceTest, RefusesMissingArgumentsByName) {
    const auto paramName = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const Base::ArgumentNullException& failure) {
            return failure.ParamName();
        }
        return std::string("(no failure)");
    };
    EXPECT_EQ(paramName([&] { SigningService(nullptr, TimeLimit, clock_); }), "prompts");
    EXPECT_EQ(paramName([&] { SigningService(prompts_, TimeLimit, nullptr); }), "timeProvider");
    EXPECT_EQ(paramName([&] { (void)Run(nullptr, ThreeHashRequest()); }), "certificate");
}

} // namespace
} // namespace Korvane::Pallox::Core::Signing
