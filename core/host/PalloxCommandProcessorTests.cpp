/*
 * Runs requests through the command processor as JSON bytes and checks the answers, the prompts
 * shown and the lines logged. Prompts are scripted and time comes from a manual clock, so a test
 * must queue its dialog answers before the request that needs them and must move the clock itself
 * to cause a timeout. The fixture owns the prompts, clock, log and processor, and a derived
 * fixture swaps in a seeded certificate store. Certificates opened or listed by one request stay
 * known to later requests on the same processor, which the signing tests depend on.
 */
#include "core/base/ArgumentErrors.h"
#include "core/base/testing/InspectedMemory.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/certificates/testing/TestCertificates.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/prompts/testing/ScriptedPrompts.h"
#include "core/signing/Base64Encoder.h"
#include "tests/support/ExpectedStatus.h"
#include "tests/support/FixtureFiles.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace Korvane::Pallox::Core::Host {
namespace {

using namespace std::chrono_literals;
using Base::ManualTimeProvider;
using Base::Text;
using Prompts::Testing::Answer;
using Prompts::Testing::AnswerPassword;
using Prompts::Testing::ScriptedPrompts;
using Json = nlohmann::json;

// Tests advance the manual clock by exactly this much to make an open prompt time out, so nobody
// waits 120 real seconds.
constexpr auto TimeLimit = 120s;
// The policy built in MakeProcessor accepts this origin, and the signing test expects it again in
// the confirmation and in the signing activity.
constexpr char Origin[] = "https://sign.korvane.example";
constexpr std::u16string_view Password(Tests::FixturePassword);

Text FixtureText(const std::string& name) {
    return Base::Utf16FromUtf8(Tests::FixturePath(name));
}

// Candidates handed out as given; a source that fails makes the listing fail.
class FixedSource final : public Certificates::ICertificateSource {
public:
    std::vector<std::unique_ptr<Certificates::ICertificate>> GetCertificates() override {
        if (Failure) {
            std::rethrow_exception(Failure);
        }
        // The caller takes ownership of the returned pointers, so new objects are built from the
        // DER bytes on each call and the same source can be listed repeatedly.
        std::vector<std::unique_ptr<Certificates::ICertificate>> copies;
        for (const auto& der : Ders) {
            copies.push_back(Certificates::Testing::PlatformUnderTest().CertificateFromDer(der));
        }
        return copies;
    }
    std::vector<std::vector<std::uint8_t>> Ders;
    // When set, it is thrown in place of a result. A test that keeps its shared pointer to the
    // source can set it after the processor was built.
    std::exception_ptr Failure;
};

class ProcessorTest : public ::testing::Test {
protected:
    // MakeProcessor uses clock_ and prompts_ and assigns source_, so this works only because
    // processor_ is declared after them and is therefore initialised last. Moving it up would use
    // members that do not exist yet.
    ProcessorTest() : processor_(MakeProcessor(std::make_shared<FixedSource>())) {}

    std::unique_ptr<PalloxCommandProcessor> MakeProcessor(std::shared_ptr<Certificates::ICertificateSource> source) {
        // Copied before the parameter is moved into the processor below, so the fixture holds the
        // source as well.
        source_ = source;
        PalloxOptions options(TimeLimit, clock_);
        // The callback captures the fixture and writes to logged_, so a processor made here must
        // not outlive the fixture.
        options.Log = [this](const std::string& line) {
            logged_.push_back(line);
        };
        return std::make_unique<PalloxCommandProcessor>(
            std::make_shared<const OriginPolicy>(OriginPolicy::CreateOriginPolicy(false, std::nullopt, false)),
            std::move(source), prompts_, Certificates::Testing::PlatformUnderTest().PlatformPkcs12(), options);
    }

    // Returns without waiting for the answer, which lets a test act while a prompt is open. The
    // payload is copied into shared storage, so the caller's string may go away in the meantime.
    [[nodiscard]] Base::Completion<Protocol::Payload> Start(const std::string& payload, std::stop_token token = {}) {
        return processor_->HandleAsync(std::make_shared<const Protocol::Payload>(payload.begin(), payload.end()),
                                       std::move(token));
    }
    // Blocks until the answer is there. It does not suit a prompt that never answers, because
    // nothing would advance the manual clock while this thread waits.
    [[nodiscard]] Json Request(const std::string& payload) {
        const auto bytes = Start(payload).Get();
        return Json::parse(bytes.begin(), bytes.end());
    }
    // Overwrites any origin given in the arguments. Cases that need a different origin, or none,
    // therefore spell out their JSON by hand.
    [[nodiscard]] static std::string Command(const std::string& command, Json arguments = Json::object()) {
        arguments["origin"] = Origin;
        return Json{{"command", command}, {"arguments", arguments}}.dump();
    }
    // Queues only the file choice. For a file that needs a password, the password answers have to
    // be scripted before this call.
    [[nodiscard]] Json OpenFile(const Text& path, Json arguments = Json::object()) {
        prompts_->ScriptFile(Answer(std::optional<Text>(path)));
        return Request(Command("open-certificate-file", std::move(arguments)));
    }
    // Builds a request with two hashes. Each is 43 letters and one "=", so 44 Base64 characters
    // that decode to 32 bytes, the length of a SHA-256 digest.
    [[nodiscard]] static std::string SignCommand(const std::string& certificateId, const Json& extra = Json::object()) {
        Json arguments = {{"certificateId", certificateId},
                          {"hashFunction", "SHA-256"},
                          {"hashes", Json::array({{{"id", "h1"}, {"hash", std::string(43, 'A') + "="}},
                                                  {{"id", "h2"}, {"hash", std::string(43, 'B') + "="}}})},
                          {"documents", Json::array({"a.pdf", "b.pdf"})}};
        // Replaces whole top-level members: passing an empty "hashes" array removes both default
        // hashes and leaves the other arguments as they are.
        arguments.update(extra);
        return Command("sign", arguments);
    }

    // Shared with the processor, so steps queued here later still reach it, also after a test has
    // replaced processor_.
    std::shared_ptr<ScriptedPrompts> prompts_ = std::make_shared<ScriptedPrompts>();
    // The fixtures are valid from yesterday for ten years.
    std::shared_ptr<ManualTimeProvider> clock_ = std::make_shared<ManualTimeProvider>(std::chrono::system_clock::now());
    std::shared_ptr<Certificates::ICertificateSource> source_;
    std::vector<std::string> logged_;
    // Declared last so that it is destroyed first, while the log and the prompts it works with
    // still exist.
    std::unique_ptr<PalloxCommandProcessor> processor_;
};

// A scratch folder with files the fixtures do not provide.
class ScratchFolder {
public:
    // The test name in the path keeps the folders of different tests apart. It also means that an
    // object can only be created while a test is running, since current_test_info() is null
    // otherwise.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("korvane-processor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path_);
    }
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // This body runs before the members are destroyed, so a file from Locked is still held at this
    // point unless Unlock was called earlier.
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    // The fixture followed by zero bytes up to the length.
    [[nodiscard]] Text PaddedTo(const std::string& fixture, std::size_t length) const {
        auto bytes = Tests::ReadFixture(fixture);
        // Fills up with zeros, provided the length is not below the fixture's size, where it would
        // cut the data instead. At 1,048,576 bytes the file passes the size check and is refused
        // only for its content.
        bytes.resize(length);
        const auto file = path_ / ("padded-" + std::to_string(length) + ".p12");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.u16string();
    }
    // A file there that exists but cannot be read, until Unlock.
    [[nodiscard]] Text Locked() {
        // Kept as a member because the file has to stay unreadable after this method returns,
        // until the request has tried to open it.
        unreadable_ = Certificates::Testing::PlatformUnderTest().MakeUnreadableFile(path_);
        return unreadable_->Path().u16string();
    }
    void Unlock() { unreadable_.reset(); }

private:
    std::filesystem::path path_;
    std::unique_ptr<Certificates::Testing::UnreadableFile> unreadable_;
};

// Runs the whole table against one processor and one set of scripted prompts. A case should queue
// just the steps its request uses up, or a leftover step could answer a later case.
TEST_F(ProcessorTest, EveryRefusalOfTheTablesReachesThePageWithItsCodeAndMessage) {
    ScratchFolder scratch;
    const auto fileStep = [](Text path) {
        return Answer(std::optional<Text>(std::move(path)));
    };
    const auto wrongPassword = [] {
        return AnswerPassword(u"wrong");
    };
    // A case without a script expects to be refused before any dialog is needed.
    struct Case {
        std::string name;
        std::string payload;
        std::function<void(ScriptedPrompts&)> script;
        std::string code;
        std::string message;
        // Set where the message ends in details the table leaves open, such as the parser's own
        // text or a byte offset.
        bool messageIsPrefix = false;
    };
    const auto openFile = Command("open-certificate-file");
    // Some cases carry two faults to fix which check comes first. A numeric origin with the
    // unknown command "nope" gets ERR_ORIGIN_REFUSED, so the origin is judged before the command
    // name. An empty hash list with the unknown id "nobody" gets the error about the hashes, so
    // validation precedes the lookup.
    const Case cases[] = {
        {"null payload", "null", {}, "ERR_INVALID_ARGUMENT", "Empty request."},
        {"no arguments", R"({"command":"status"})", {}, "ERR_INVALID_ARGUMENT", "arguments must be an object."},
        {"array arguments",
         R"({"command":"status","arguments":[]})",
         {},
         "ERR_INVALID_ARGUMENT",
         "arguments must be an object."},
        {"empty payload", "", {}, "ERR_INVALID_ARGUMENT", "Malformed request: ", true},
        {"wrong member type",
         R"({"command":5,"arguments":{}})",
         {},
         "ERR_INVALID_ARGUMENT",
         "Malformed request: ",
         true},
        {"status followed by a NUL byte and more",
         Command("status") + std::string(1, '\0') + "junk",
         {},
         "ERR_INVALID_ARGUMENT",
         "Malformed request: expected the end of input after the value at byte offset ",
         true},
        {"arguments a number beyond a double",
         R"({"command":"status","arguments":1e400})",
         {},
         "ERR_INVALID_ARGUMENT",
         "arguments must be an object."},
        {"refused origin beside a number beyond a double",
         R"({"command":"status","arguments":{"origin":"https://evil.example","x":1e400}})",
         {},
         "ERR_ORIGIN_REFUSED",
         "The requesting origin is not allowed."},
        {"no origin",
         R"({"command":"status","arguments":{}})",
         {},
         "ERR_ORIGIN_REFUSED",
         "The requesting origin is not allowed."},
        {"numeric origin, unknown command",
         R"({"command":"nope","arguments":{"origin":5}})",
         {},
         "ERR_ORIGIN_REFUSED",
         "The requesting origin is not allowed."},
        {"null origin",
         R"({"command":"status","arguments":{"origin":null}})",
         {},
         "ERR_ORIGIN_REFUSED",
         "The requesting origin is not allowed."},
        {"other origin",
         R"({"command":"status","arguments":{"origin":"https://evil.example"}})",
         {},
         "ERR_ORIGIN_REFUSED",
         "The requesting origin is not allowed."},
        {"unknown command", Command("Status"), {}, "ERR_INVALID_ARGUMENT", "Unknown command."},
        {"missing command",
         Json{{"arguments", {{"origin", Origin}}}}.dump(),
         {},
         "ERR_INVALID_ARGUMENT",
         "Unknown command."},
        {"status, capital lang",
         Command("status", {{"lang", "PT"}}),
         {},
         "ERR_INVALID_ARGUMENT",
         "lang must be an ISO 639-1 code."},
        {"listing, long lang",
         Command("list-certificates", {{"lang", "por"}}),
         {},
         "ERR_INVALID_ARGUMENT",
         "lang must be an ISO 639-1 code."},
        {"open, bad lang",
         Command("open-certificate-file", {{"lang", "e1"}}),
         {},
         "ERR_INVALID_ARGUMENT",
         "lang must be an ISO 639-1 code."},
        {"picker unavailable", openFile,
         [](ScriptedPrompts& p) { p.ScriptFile(Prompts::Testing::Unavailable<std::optional<Text>>()); },
         "ERR_NATIVE_UNAVAILABLE", "The dialog thread could not start."},
        {"no file chosen", openFile, [&](ScriptedPrompts& p) { p.ScriptFile(Answer(std::optional<Text>())); },
         "ERR_USER_CANCELLED", "The user cancelled the file dialog."},
        {"empty path", openFile, [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(u"")); }, "ERR_USER_CANCELLED",
         "The user cancelled the file dialog."},
        {"missing file", openFile, [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(FixtureText("absent.p12"))); },
         "ERR_INVALID_ARGUMENT", "The chosen file does not exist."},
        {"too large", openFile, [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(FixtureText("too-large.p12"))); },
         "ERR_INVALID_ARGUMENT", "The certificate file is too large."},
        {"largest file is read", openFile,
         [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(scratch.PaddedTo("password.p12", 1'048'576))); },
         "ERR_INVALID_ARGUMENT", "The file is not a PKCS#12 certificate file."},
        {"locked file", openFile, [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(scratch.Locked())); },
         "ERR_INVALID_ARGUMENT", "The chosen file cannot be read."},
        {"not PKCS#12", openFile, [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(FixtureText("trailing-byte.p12"))); },
         "ERR_INVALID_ARGUMENT", "The file is not a PKCS#12 certificate file."},
        {"beyond the loader limits", openFile,
         [&](ScriptedPrompts& p) {
             p.ScriptFile(fileStep(FixtureText("huge-iteration.p12")));
             // A password is queued for this file, whereas the two MAC cases below queue none: a
             // MAC count above 300000 is refused without asking the user.
             p.ScriptPassword(AnswerPassword(Password));
         },
         "ERR_INVALID_ARGUMENT", "Unsupported PKCS#12 file (exceeds the loader limits): ", true},
        {"MAC beyond the loader limits, no password asked", openFile,
         [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(FixtureText("huge-mac-iteration.p12"))); },
         "ERR_INVALID_ARGUMENT",
         "Unsupported PKCS#12 file (exceeds the loader limits): The MAC iteration count 300001 is above the limit of "
         "300000."},
        {"file exported by NSS, no password asked", openFile,
         [&](ScriptedPrompts& p) { p.ScriptFile(fileStep(FixtureText("nss.p12"))); }, "ERR_INVALID_ARGUMENT",
         "Unsupported PKCS#12 file (exceeds the loader limits): The MAC iteration count 600000 is above the limit of "
         "300000."},
        {"password dialog cancelled", openFile,
         [&](ScriptedPrompts& p) {
             p.ScriptFile(fileStep(FixtureText("password.p12")));
             // No value at all means that the dialog was cancelled. An empty password is
             // different: it is a real answer and counts as an attempt.
             p.ScriptPassword(Answer(std::optional<Base::SecretText>()));
         },
         "ERR_USER_CANCELLED", "The user cancelled the password dialog."},
        {"three wrong passwords", openFile,
         [&](ScriptedPrompts& p) {
             p.ScriptFile(fileStep(FixtureText("password.p12")));
             // Three is the number of attempts allowed, so the third wrong answer ends the request
             // and no fourth dialog is scripted.
             for (int i = 0; i < 3; ++i) {
                 p.ScriptPassword(wrongPassword());
             }
         },
         "ERR_WRONG_PASSWORD", "Wrong certificate password."},
        {"picker fails unexpectedly", openFile,
         [](ScriptedPrompts& p) {
             // A plain runtime_error is not one of the processor's own errors, so the answer names
             // its type and text, and it is the only case here that leaves a log line.
             p.ScriptFile(Prompts::Testing::Fail<std::optional<Text>>(
                 std::make_exception_ptr(std::runtime_error("dialog thread failed"))));
         },
         "ERR_INVALID_ARGUMENT", "Unexpected helper error (runtime_error): dialog thread failed"},
        {"invalid sign arguments", SignCommand(""), {}, "ERR_INVALID_ARGUMENT", "certificateId is required."},
        {"invalid hashes before unknown id",
         SignCommand("nobody", {{"hashes", Json::array()}}),
         {},
         "ERR_INVALID_ARGUMENT",
         "hashes must have between 1 and 50 entries."},
        {"unknown certificate, bad lang",
         SignCommand("nobody", {{"lang", "EN"}}),
         {},
         "ERR_UNKNOWN_CERTIFICATE",
         "Unknown certificateId (it is only valid while the port is open)."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Calling an empty std::function would throw, so cases without a script are skipped here.
        if (test.script) {
            test.script(*prompts_);
        }
        const auto answer = Request(test.payload);
        // Throws when the member is missing, so a request that succeeds by mistake fails the test
        // here.
        const auto& error = answer.at("error");
        EXPECT_EQ(error.at("code"), test.code);
        if (test.messageIsPrefix) {
            EXPECT_THAT(error.at("message").get<std::string>(), ::testing::StartsWith(test.message));
        } else {
            EXPECT_EQ(error.at("message"), test.message);
        }
    }
    scratch.Unlock();
    // Compares the complete log after all cases: ordinary refusals, cancelled dialogs and an
    // unavailable picker must not have written anything.
    EXPECT_THAT(logged_, ::testing::ElementsAre("unexpected runtime_error in 'open-certificate-file': dialog thread "
                                                "failed"));
}

// Reuses one certificate id for all cases, so a refused signature must leave the certificate
// registered. An unexpected exception gets ERR_SIGNING_FAILED here, while the file and list
// commands answer theirs with ERR_INVALID_ARGUMENT.
TEST_F(ProcessorTest, SignRefusalsOfAKnownCertificate) {
    const auto id = OpenFile(FixtureText("no-password.p12"))["certificates"][0]["certificateId"].get<std::string>();
    struct Case {
        std::string name;
        std::string payload;
        // Left empty where the request has to fail before the user is asked to confirm.
        Prompts::Testing::PromptStep<bool> confirmation;
        std::string code;
        std::string message;
    };
    const Case cases[] = {
        {"bad lang", SignCommand(id, {{"lang", "PT"}}), {}, "ERR_INVALID_ARGUMENT", "lang must be an ISO 639-1 code."},
        {"declined", SignCommand(id), Answer(false), "ERR_USER_CANCELLED", "The user cancelled the signature."},
        {"unavailable", SignCommand(id), Prompts::Testing::Unavailable<bool>(), "ERR_NATIVE_UNAVAILABLE",
         "The dialog thread could not start."},
        {"unexpected", SignCommand(id),
         Prompts::Testing::Fail<bool>(std::make_exception_ptr(std::logic_error("no confirmation thread"))),
         "ERR_SIGNING_FAILED", "Unexpected helper error (logic_error): no confirmation thread"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.confirmation) {
            prompts_->ScriptConfirmation(test.confirmation);
        }
        const auto error = Request(test.payload).at("error");
        EXPECT_EQ(error.at("code"), test.code);
        EXPECT_EQ(error.at("message"), test.message);
    }
    // Declining and an unavailable dialog are expected outcomes and stay out of the log.
    EXPECT_THAT(logged_, ::testing::ElementsAre("unexpected logic_error in 'sign': no confirmation thread"));
}

TEST_F(ProcessorTest, StatusAnswersTheStatusRecordWithOrWithoutLanguage) {
    // Compared as raw text and not as parsed JSON, so a change in member order or spacing fails as
    // well.
    const std::string expected = Tests::StatusAnswerBytes;
    const auto plain = Start(Command("status")).Get();
    const auto withLanguage = Start(Command("status", {{"lang", "en"}})).Get();
    EXPECT_EQ(std::string(plain.begin(), plain.end()), expected);
    EXPECT_EQ(std::string(withLanguage.begin(), withLanguage.end()), expected);
}

TEST_F(ProcessorTest, ErrorResponseBytesCarryTheCodeAndMessage) {
    const auto bytes = PalloxCommandProcessor::ErrorResponseBytes(u"ERR_INVALID_ARGUMENT", u"Message too large.");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              R"({"error":{"code":"ERR_INVALID_ARGUMENT","message":"Message too large."}})");
}

// Opens three files in turn: one needs no password and must cause no dialog, one opens with an
// empty password, and one opens at the third attempt.
TEST_F(ProcessorTest, PasswordFilesAreAskedOnlyAsOftenAsNeeded) {
    EXPECT_EQ(OpenFile(FixtureText("no-password.p12"))["certificates"].size(), 1U);
    EXPECT_TRUE(prompts_->PasswordsAsked.empty());

    prompts_->ScriptPassword(AnswerPassword(u""));
    EXPECT_EQ(OpenFile(FixtureText("empty-password.p12"))["certificates"].size(), 1U);
    // First attempt of three, with the flag false. In the later list the flag turns true from the
    // second attempt on, after a wrong password.
    const Prompts::PasswordRequest first{u"empty-password.p12", 1, 3, false, u"pt"};
    EXPECT_EQ(prompts_->PasswordsAsked, std::vector{first});

    // Forgets the request for the earlier file, so that the comparison further down sees only
    // those for password.p12.
    prompts_->PasswordsAsked.clear();
    // Handed to each scripted password to record what its memory holds when it is released.
    Base::Testing::InspectedMemory typed;
    prompts_->ScriptPassword(AnswerPassword(u"wrong", &typed));
    prompts_->ScriptPassword(AnswerPassword(u"also wrong", &typed));
    prompts_->ScriptPassword(AnswerPassword(Password, &typed));
    const auto opened = OpenFile(FixtureText("password.p12"), {{"lang", "en"}});
    // Each typed password is gone once its attempt is over, and leaves only zeros behind.
    const std::vector<std::u16string> wiped = {std::u16string(5, u'\0'), std::u16string(10, u'\0'),
                                               std::u16string(Password.size(), u'\0')};
    // The lengths tie each block to its password, in the order typed: 5 characters for "wrong", 10
    // for "also wrong" with its space, then the right one.
    EXPECT_EQ(typed.Released(), wiped);
    ASSERT_EQ(opened["certificates"].size(), 1U);
    EXPECT_EQ(opened["certificates"][0]["source"], "file");
    EXPECT_EQ(opened["certificates"][0]["certificate"],
              Base::Utf8FromUtf16(Signing::EncodeBase64(Tests::ReadFixture("rsa-nonrep.der"))));
    const std::vector<Prompts::PasswordRequest> asked = {{u"password.p12", 1, 3, false, u"en"},
                                                         {u"password.p12", 2, 3, true, u"en"},
                                                         {u"password.p12", 3, 3, true, u"en"}};
    EXPECT_EQ(prompts_->PasswordsAsked, asked);
    // One entry for each file opened in this test. The first two requests gave no lang and their
    // dialogs were shown in "pt"; the third asked for "en".
    EXPECT_EQ(prompts_->FileLanguages, (std::vector<Text>{u"pt", u"pt", u"en"}));
}

TEST_F(ProcessorTest, AFileWithoutAnAcceptableCertificateListsNothing) {
    // Moves the clock 7300 days on, about ten years past the end of the fixtures' validity. The
    // file still opens, and the expired certificate is left out without an error.
    clock_->Advance(24h * 365 * 20);
    EXPECT_EQ(OpenFile(FixtureText("no-password.p12")), Json::parse(R"({"certificates":[]})"));
}

// The user's store holds the signing certificate, its key in a container of its own.
class StoreProcessorTest : public ProcessorTest {
protected:
    // The base constructor has already made a processor with an empty source. By the time this
    // body runs seeded_ is initialised, so that processor can be replaced with one that reads the
    // seeded store.
    StoreProcessorTest() { processor_ = MakeProcessor(seeded_->Source()); }

    // The seeded certificate's id in a fresh listing.
    [[nodiscard]] std::string ListedId() {
        // Finds the entry by its certificate bytes and not by position, so other certificates in
        // the listing do not matter.
        const auto listed = Request(Command("list-certificates"));
        for (const auto& entry : listed["certificates"]) {
            if (entry["certificate"] == Base::Utf8FromUtf16(Signing::EncodeBase64(seeded_->Der()))) {
                EXPECT_EQ(entry["source"], "store");
                return entry["certificateId"].get<std::string>();
            }
        }
        // Serves as an id that cannot pass: its 12 characters fail the length check of 22, and a
        // sign request with it gets an error.
        return "(not listed)";
    }

    std::unique_ptr<Certificates::Testing::SeededStore> seeded_ =
        Certificates::Testing::PlatformUnderTest().SeedStore(Tests::ReadFixture("password.p12"), Password);
};

TEST_F(StoreProcessorTest, AStoreCertificateKeepsItsIdAndDiffersFromTheSameCertificateFromAFile) {
    const auto first = ListedId();
    EXPECT_EQ(first.size(), 22U);
    // Listing again registers the same certificate a second time, and it must keep its id, or ids
    // from an earlier listing would stop matching.
    EXPECT_EQ(ListedId(), first);
    prompts_->ScriptPassword(AnswerPassword(Password));
    const auto fromFile = OpenFile(FixtureText("password.p12"));
    EXPECT_EQ(fromFile["certificates"][0]["certificate"], Base::Utf8FromUtf16(Signing::EncodeBase64(seeded_->Der())));
    // The certificate bytes are equal, yet the ids differ, so choosing an id also chooses between
    // the store's key and the file's.
    EXPECT_NE(fromFile["certificates"][0]["certificateId"], first);
}

// Two hashes need one confirmation and one activity window, and the signatures come back as h1,
// then h2, the order of the request.
TEST_F(StoreProcessorTest, SignsInRequestOrderUnderOneSigningWindowUntilTheSessionEnds) {
    const auto id = ListedId();
    prompts_->ScriptConfirmation(Answer(true));

    const auto answer = Request(SignCommand(id, {{"lang", "en"}}));

    EXPECT_EQ(answer["signatureAlgorithm"],
              Json::parse(R"({"cryptoAlgorithm":"RSA","hashFunction":"SHA-256","paddingScheme":"PKCS1.5"})"));
    ASSERT_EQ(answer["signatures"].size(), 2U);
    EXPECT_EQ(answer["signatures"][0]["id"], "h1");
    EXPECT_EQ(answer["signatures"][1]["id"], "h2");
    ASSERT_EQ(prompts_->ConfirmationsAsked.size(), 1U);
    EXPECT_EQ(prompts_->ConfirmationsAsked[0].Origin, Base::Utf16FromUtf8(Origin));
    EXPECT_EQ(prompts_->ConfirmationsAsked[0].CertificateSubject, u"Korvane Test Signer");
    EXPECT_EQ(prompts_->ConfirmationsAsked[0].Language, u"en");
    // The 2 is the number of hashes in the request.
    const Prompts::SigningActivityRequest activity{Base::Utf16FromUtf8(Origin), 2, u"en"};
    EXPECT_EQ(prompts_->ActivitiesBegun, std::vector{activity});
    // The window must be closed once signing is done, and not a second time.
    EXPECT_EQ(prompts_->Activities[0]->Disposed, 1);

    // Ends the session but not the ability to answer: the same id, valid a moment ago, is now
    // unknown.
    processor_->Dispose();
    EXPECT_EQ(Request(SignCommand(id))["error"]["code"], "ERR_UNKNOWN_CERTIFICATE");
}

TEST_F(ProcessorTest, OnlyAcceptableCandidatesAreListedAndAFailingSourceIsUnexpected) {
    auto source = std::make_shared<FixedSource>();
    // These bytes are the same certificate that password.p12 yields, but a DER certificate has no
    // private key with it, and the expected listing is empty.
    source->Ders = {Tests::ReadFixture("rsa-nonrep.der")};
    processor_ = MakeProcessor(source);
    EXPECT_EQ(Request(Command("list-certificates")), Json::parse(R"({"certificates":[]})"));

    // The processor shares this source object, so the change takes effect at its next listing.
    source->Failure = std::make_exception_ptr(std::runtime_error("store gone"));
    const auto error = Request(Command("list-certificates"))["error"];
    EXPECT_EQ(error["code"], "ERR_INVALID_ARGUMENT");
    EXPECT_EQ(error["message"], "Unexpected helper error (runtime_error): store gone");
    EXPECT_THAT(logged_, ::testing::ElementsAre("unexpected runtime_error in 'list-certificates': store gone"));
}

TEST_F(ProcessorTest, APromptLeftOpenTimesOutOrEndsCancelledWithoutAnAnswer) {
    prompts_->ScriptFile(Prompts::Testing::NeverAnswer<std::optional<Text>>());
    auto timedOut = Start(Command("open-certificate-file"));
    // Waits until the request has set its timer. If the clock moved first, the timer would start
    // after the jump and Get would never return.
    clock_->WaitForPendingTimers(1);
    clock_->Advance(TimeLimit);
    const auto bytes = timedOut.Get();
    EXPECT_EQ(Json::parse(bytes.begin(), bytes.end())["error"]["code"], "ERR_USER_TIMEOUT");

    std::stop_source host;
    prompts_->ScriptFile(Prompts::Testing::NeverAnswer<std::optional<Text>>());
    auto cancelled = Start(Command("open-certificate-file"), host.get_token());
    // Makes sure the request has reached its prompt, so that the stop interrupts an open dialog
    // and not a request that has yet to begin.
    clock_->WaitForPendingTimers(1);
    host.request_stop();
    // Cancellation by the host comes out of Get as an exception, unlike the timeout above, which
    // is an ordinary error answer.
    EXPECT_THROW((void)cancelled.Get(), Base::OperationCanceledException);
}

// A generous bound, so that a request stuck behind another fails the test instead of hanging it.
bool AnswersSoon(const Base::Completion<Protocol::Payload>& answer) {
    // Uses real time, because the manual clock stands still unless a test moves it.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!answer.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // Asks once more, so an answer that arrives during the last sleep still counts.
    return answer.IsCompleted();
}

TEST_F(ProcessorTest, ARequestStillRunningGoesOnAloneWhileTheNextOneIsServedAtOnce) {
    prompts_->ScriptFile(Prompts::Testing::NeverAnswer<std::optional<Text>>());
    auto running = Start(Command("open-certificate-file"));
    clock_->WaitForPendingTimers(1);

    const auto emptyList = Json::parse(R"({"certificates":[]})");
    auto next = Start(Command("list-certificates"));
    // Checked before Get, which would block forever if the listing had to wait for the open
    // dialog.
    ASSERT_TRUE(AnswersSoon(next));
    const auto listed = next.Get();
    EXPECT_EQ(Json::parse(listed.begin(), listed.end()), emptyList);
    // Shows that the listing was served while the first request was still waiting, and not after
    // it had ended.
    EXPECT_FALSE(running.IsCompleted());

    clock_->Advance(TimeLimit);
    const auto bytes = running.Get();
    EXPECT_EQ(Json::parse(bytes.begin(), bytes.end())["error"]["code"], "ERR_USER_TIMEOUT");
    // The processor has to go on serving requests after one of them has timed out.
    EXPECT_EQ(Request(Command("list-certificates")), emptyList);
}

// Covers requests that are settled from their bytes alone. The sign request belongs here because
// its origin is refused before any signing work starts.
TEST_F(ProcessorTest, ARequestThatNeedsNothingButItsBytesIsAnsweredBeforeHandleAsyncReturns) {
    struct Case {
        std::string payload;
        std::string answer;
    };
    const Case cases[] = {
        {Command("status"), R"({"version":"1.0.0","protocol":"korvane-pallox/1"})"},
        {Command("status", {{"lang", "PT"}}),
         R"({"error":{"code":"ERR_INVALID_ARGUMENT","message":"lang must be an ISO 639-1 code."}})"},
        {Command("rename"), R"({"error":{"code":"ERR_INVALID_ARGUMENT","message":"Unknown command."}})"},
        {"null", R"({"error":{"code":"ERR_INVALID_ARGUMENT","message":"Empty request."}})"},
        {R"({"command":"sign","arguments":{"origin":"https://elsewhere.example"}})",
         R"({"error":{"code":"ERR_ORIGIN_REFUSED","message":"The requesting origin is not allowed."}})"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.payload);
        auto answer = Start(testCase.payload);
        // Checked straight after Start with no waiting, so handing even these requests to another
        // thread could make the test fail.
        ASSERT_TRUE(answer.IsCompleted());
        const auto bytes = answer.Get();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), testCase.answer);
    }
}

TEST(PalloxCommandProcessor, RefusesMissingPartsByName) {
    const auto policy =
        std::make_shared<const OriginPolicy>(OriginPolicy::CreateOriginPolicy(false, std::nullopt, false));
    const auto source = std::make_shared<FixedSource>();
    const auto prompts = std::make_shared<ScriptedPrompts>();
    const auto pkcs12 = Certificates::Testing::PlatformUnderTest().PlatformPkcs12();
    // Returns the parameter named by the exception, or a text that matches no parameter, so a
    // constructor that accepts a null shows up as a plain mismatch.
    const auto paramName = [](const std::function<void()>& make) {
        try {
            make();
        } catch (const Base::ArgumentNullException& failure) {
            return failure.ParamName();
        }
        return std::string("(no failure)");
    };
    // Each line supplies one more part than the line before, which fixes the order of the checks:
    // the first missing part is the one reported.
    EXPECT_EQ(paramName([&] { PalloxCommandProcessor(nullptr, nullptr, nullptr, nullptr); }), "originPolicy");
    EXPECT_EQ(paramName([&] { PalloxCommandProcessor(policy, nullptr, nullptr, nullptr); }), "certificateSource");
    EXPECT_EQ(paramName([&] { PalloxCommandProcessor(policy, source, nullptr, nullptr); }), "prompts");
    EXPECT_EQ(paramName([&] { PalloxCommandProcessor(policy, source, prompts, nullptr); }), "pkcs12Platform");
    EXPECT_NO_THROW(PalloxCommandProcessor(policy, source, prompts, pkcs12));
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
