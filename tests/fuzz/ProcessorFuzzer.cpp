// The whole command processor: every command with arbitrary payloads, the user's answers scripted by the
// input, a store of fake certificates and the PKCS#12 file the input carries. Every answer must be one
// object of the protocol: the status, a certificate list, a signature result, or an error with a known
// code. And it must mean what the request and the user's answers call for, each request read by the
// independent JSON reader (nlohmann), hashes and signatures by the plain base64 model: only the
// production origin of the build's settings is served; a signature result only after the user said yes,
// for hashes of 32 bytes, never with the key that signs wrongly (which ends ERR_SIGNING_FAILED), each
// signature checked by the fake key's rule or, for a certificate of the file, by OpenSSL against its public
// key (SignatureVerifies). Anything else, or a request that fails instead of answering, stops the fuzzer.
//
// Input: [n][n script bytes][2-byte little-endian length m][m bytes of the certificate file][payloads,
// each ended by 0xFF]. In a payload "@0" to "@9" stand for the certificate ids answered so far.
#include "BuildConfig.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/certificates/testing/FakeCertificate.h"
#include "core/certificates/testing/OpenSslPkcs12Platform.h"
#include "core/certificates/testing/OpenSslTestPlatform.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/prompts/PromptUnavailableException.h"
#include "tests/fuzz/support/Base64Model.h"
#include "tests/support/ExpectedStatus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core;
using Certificates::Testing::FakeCertificate;
using Certificates::Testing::FakeCertificateData;
using Certificates::Testing::FakeKeyBehaviour;
using Json = nlohmann::json;

// Payloads after the eighth in one input are left unread, which bounds the work a single input can
// cause.
constexpr std::size_t MaxRequests = 8;
// 0xFF does not occur in valid UTF-8, so using it as the terminator still lets a payload hold any
// well-formed JSON text.
constexpr std::uint8_t PayloadEnd = 0xFF;

[[noreturn]] void Fail(const std::string& why, const Protocol::Payload& answer) {
    // The bytes carry no closing zero, so the precision bounds what is printed; a zero byte among
    // them cuts the output short.
    std::fprintf(stderr, "korvane-pallox: %s: %.*s\n", why.c_str(), static_cast<int>(answer.size()),
                 reinterpret_cast<const char*>(answer.data()));
    std::abort();
}

// The user's answers, one script byte per question; an exhausted script answers with zeros.
class ScriptedAnswers final : public Prompts::IUserPrompts {
public:
    ScriptedAnswers(std::span<const std::uint8_t> script, Base::Text file) : script_(script), file_(std::move(file)) {}

    Base::Completion<bool> ConfirmSignAsync(const Prompts::SignConfirmationRequest& /*request*/,
                                            std::stop_token /*token*/) override {
        switch (Next() % 4) {
        case 0:
            ++yesGiven_;
            return Base::Completion<bool>::FromResult(true);
        case 1:
            return Base::Completion<bool>::FromResult(false);
        case 2:
            return Unavailable<bool>();
        default:
            return Broken<bool>();
        }
    }
    Base::Completion<std::optional<Base::Text>>
    ChooseCertificateFileAsync(const std::optional<Base::Text>& /*language*/, std::stop_token /*token*/) override {
        using Answer = Base::Completion<std::optional<Base::Text>>;
        switch (Next() % 5) {
        case 0:
            return Answer::FromResult(std::nullopt);
        case 1:
            return Answer::FromResult(Base::Text());
        case 2:
            return Answer::FromResult(u"/nonexistent/korvane.p12");
        case 3:
            return Unavailable<std::optional<Base::Text>>();
        default:
            return Answer::FromResult(file_);
        }
    }
    Base::Completion<std::optional<Base::SecretText>> RequestPasswordAsync(const Prompts::PasswordRequest& /*request*/,
                                                                           std::stop_token /*token*/) override {
        using Answer = Base::Completion<std::optional<Base::SecretText>>;
        switch (Next() % 4) {
        case 0:
            return Answer::FromResult(std::nullopt);
        case 1:
            return Answer::FromResult(Base::SecretText());
        case 2:
            return Answer::FromResult(Base::SecretText(std::u16string_view(u"Korvane-Test-1")));
        default:
            return Broken<std::optional<Base::SecretText>>();
        }
    }

    // How often the user has said yes to a confirmation so far.
    [[nodiscard]] int YesGiven() const noexcept { return yesGiven_; }

private:
    std::uint8_t Next() noexcept {
        const std::scoped_lock lock(mutex_);
        return next_ < script_.size() ? script_[next_++] : 0;
    }
    template <typename T> static Base::Completion<T> Unavailable() {
        return Base::Completion<T>::FromException(
            std::make_exception_ptr(Prompts::PromptUnavailableException("The dialog thread could not start.")));
    }
    template <typename T> static Base::Completion<T> Broken() {
        return Base::Completion<T>::FromException(std::make_exception_ptr(std::runtime_error("dialog failed")));
    }

    std::mutex mutex_;
    std::atomic<int> yesGiven_ = 0;
    std::span<const std::uint8_t> script_;
    std::size_t next_ = 0;
    Base::Text file_;
};

std::unique_ptr<Certificates::ICertificate> Fake(std::uint8_t number, std::optional<FakeKeyBehaviour> key,
                                                 bool expired = false, std::optional<std::uint8_t> usage = 0x40) {
    const auto now = std::chrono::system_clock::now();
    const auto year = std::chrono::hours(24 * 365);
    FakeCertificateData data{std::vector<std::uint8_t>(16U + number, number),
                             u"Fuzz \u202E" + Base::Text(1, static_cast<char16_t>(u'A' + number)),
                             u"Fuzz CA",
                             {now - year, expired ? now - year / 2 : now + year},
                             usage,
                             true,
                             key,
                             {}};
    return std::make_unique<FakeCertificate>(std::move(data));
}

// The user's store: a usable certificate, the three ways its key can fail, and three the filter refuses.
class FakeStore final : public Certificates::ICertificateSource {
public:
    // Builds new objects on each call and hands them to the caller. Entries 0 to 3 differ in how
    // the key behaves; 4 has no key, 5 is expired and 6 has another usage value, so those three
    // depart from entry 0 in one respect each.
    std::vector<std::unique_ptr<Certificates::ICertificate>> GetCertificates() override {
        std::vector<std::unique_ptr<Certificates::ICertificate>> listed;
        listed.push_back(Fake(0, FakeKeyBehaviour::Signs));
        listed.push_back(Fake(1, FakeKeyBehaviour::CannotOpen));
        listed.push_back(Fake(2, FakeKeyBehaviour::PinCancelled));
        listed.push_back(Fake(3, FakeKeyBehaviour::SignsWrongly));
        listed.push_back(Fake(4, std::nullopt));
        listed.push_back(Fake(5, FakeKeyBehaviour::Signs, true));
        listed.push_back(Fake(6, FakeKeyBehaviour::Signs, false, 0x80));
        return listed;
    }
};

// An error answer with a code missing from this set stops the fuzzer, so a code added to the
// protocol has to be added here too.
const std::set<std::string>& ErrorCodes() {
    static const std::set<std::string> codes = {
        "ERR_INVALID_ARGUMENT", "ERR_ORIGIN_REFUSED",     "ERR_UNKNOWN_CERTIFICATE",
        "ERR_NO_PRIVATE_KEY",   "ERR_WRONG_PASSWORD",     "ERR_USER_CANCELLED",
        "ERR_USER_TIMEOUT",     "ERR_NATIVE_UNAVAILABLE", "ERR_SIGNING_FAILED"};
    return codes;
}

// Keys in an object are unique, so equal sizes plus every key being in names means the two sets
// match. After a true result the named members can be read without testing for them again.
bool HasExactly(const Json& object, std::set<std::string> names) {
    if (!object.is_object() || object.size() != names.size()) {
        return false;
    }
    return std::ranges::all_of(object.items(), [&](const auto& item) { return names.contains(item.key()); });
}

bool IsStringMember(const Json& object, const char* name) {
    // The order matters: operator[] on a const Json requires the key to exist, so contains has to
    // come first.
    return object.contains(name) && object[name].is_string();
}

bool IsError(const Json& answer) {
    // The inner object is read only once the outer test has shown that "error" is there.
    if (!HasExactly(answer, {"error"}) || !HasExactly(answer["error"], {"code", "message"})) {
        return false;
    }
    const Json& error = answer["error"];
    return IsStringMember(error, "code") && IsStringMember(error, "message") &&
           ErrorCodes().contains(error["code"].get<std::string>());
}

// What the answers so far have told: the certificate ids in order, and the encoding each one stands for.
struct Listed {
    std::vector<std::string> Ids;
    std::map<std::string, std::vector<std::uint8_t>> Encodings;
};

// The bytes of a base64 string as the plain model reads them; none for anything else.
std::optional<std::vector<std::uint8_t>> Base64Bytes(const Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    auto reading = Korvane::Pallox::Tests::Fuzz::ReadBase64(Base::Utf16FromUtf8(value.get<std::string>()));
    if (!reading) {
        return std::nullopt;
    }
    return std::move(reading->Bytes);
}

bool IsCertificateList(const Json& answer, Listed& listed) {
    if (!HasExactly(answer, {"certificates"}) || !answer["certificates"].is_array()) {
        return false;
    }
    for (const Json& entry : answer["certificates"]) {
        if (!HasExactly(entry, {"certificateId", "certificate", "source"}) || !IsStringMember(entry, "certificateId") ||
            !IsStringMember(entry, "certificate") || !IsStringMember(entry, "source") ||
            entry["certificateId"].get<std::string>().size() != 22 ||
            (entry["source"] != "store" && entry["source"] != "file")) {
            return false;
        }
        const auto id = entry["certificateId"].get<std::string>();
        listed.Ids.push_back(id);
        listed.Encodings[id] = Base64Bytes(entry["certificate"]).value_or(std::vector<std::uint8_t>());
    }
    return true;
}

bool IsSignResult(const Json& answer) {
    // The nested pairs build a JSON object, and the comparison is by value, so member order is
    // irrelevant while an extra or absent member makes it unequal.
    if (!HasExactly(answer, {"signatureAlgorithm", "signatures"}) || !answer["signatures"].is_array() ||
        answer["signatureAlgorithm"] !=
            Json{{"cryptoAlgorithm", "RSA"}, {"hashFunction", "SHA-256"}, {"paddingScheme", "PKCS1.5"}}) {
        return false;
    }
    return std::ranges::all_of(answer["signatures"], [](const Json& entry) {
        return HasExactly(entry, {"id", "signature"}) && IsStringMember(entry, "id") &&
               IsStringMember(entry, "signature");
    });
}

const Json* Member(const Json& object, const char* name) {
    return object.is_object() && object.contains(name) ? &object[name] : nullptr;
}

const std::string& ProductionOrigin() {
    static const std::string origin = Base::Utf8FromUtf16(Korvane::Pallox::BuildConfig::ProductionOrigin);
    return origin;
}

// The store's fakes are encoded as 16 + n bytes of n; number 3 is the key that signs wrongly.
bool IsFakeEncoding(const std::vector<std::uint8_t>& der) {
    return der.size() >= 16 && std::ranges::all_of(der, [&](std::uint8_t byte) { return byte == der.size() - 16; });
}
bool IsWronglySigning(const std::vector<std::uint8_t>& der) {
    return IsFakeEncoding(der) && der.size() == 16U + 3U;
}

// The fake key's rule: the hash backwards, then its bytes inverted.
std::vector<std::uint8_t> FakeSignature(const std::vector<std::uint8_t>& hash) {
    std::vector<std::uint8_t> signature(hash.rbegin(), hash.rend());
    for (const std::uint8_t byte : hash) {
        signature.push_back(static_cast<std::uint8_t>(~byte));
    }
    return signature;
}

// One signature per hash, in order and under its id, each hash 32 bytes, each signature one that verifies.
void CheckSignatures(const Json& arguments, const Json& answer, const std::vector<std::uint8_t>& der,
                     const Protocol::Payload& raw) {
    const Json* hashes = Member(arguments, "hashes");
    const Json& signatures = answer["signatures"];
    if (hashes == nullptr || !hashes->is_array() || hashes->size() != signatures.size()) {
        Fail("a signature result without one signature per hash", raw);
    }
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        const Json* id = Member((*hashes)[i], "id");
        const Json* text = Member((*hashes)[i], "hash");
        const auto hash = text == nullptr ? std::nullopt : Base64Bytes(*text);
        if (!hash || hash->size() != 32) {
            Fail("a signature for a hash that is not 32 bytes", raw);
        }
        if (id == nullptr || signatures[i]["id"] != *id) {
            Fail("a signature out of the hashes' order or under another id", raw);
        }
        const auto signature = Base64Bytes(signatures[i]["signature"]);
        const bool verifies =
            signature &&
            (IsFakeEncoding(der) ? *signature == FakeSignature(*hash)
                                 : Certificates::Testing::OpenSslTestPlatform().SignatureVerifies(
                                       der, std::span<const std::uint8_t, 32>(hash->data(), 32), *signature));
        if (!verifies) {
            Fail("a signature that does not verify", raw);
        }
    }
}

// What the answer must mean for the request (as the independent reader reads it) and the user's answers.
void CheckMeaning(const Json& request, const Json& answer, const Listed& listed, bool saidYes,
                  const Protocol::Payload& raw) {
    if (request.is_discarded()) {
        return;
    }
    const Json* arguments = Member(request, "arguments");
    const Json* origin = arguments == nullptr ? nullptr : Member(*arguments, "origin");
    const bool error = IsError(answer);
    const std::string code = error ? answer["error"]["code"].get<std::string>() : std::string();
    if ((origin == nullptr || *origin != ProductionOrigin()) && code != "ERR_ORIGIN_REFUSED" &&
        code != "ERR_INVALID_ARGUMENT") {
        Fail("a request from an origin other than the production one was not refused", raw);
    }
    const Json* command = Member(request, "command");
    const Json* id = arguments == nullptr ? nullptr : Member(*arguments, "certificateId");
    if (command == nullptr || *command != "sign" || id == nullptr || !id->is_string()) {
        if (IsSignResult(answer)) {
            Fail("a signature result for a request that is no sign request", raw);
        }
        return;
    }
    const auto encoding = listed.Encodings.find(id->get<std::string>());
    const bool wrongKey = encoding != listed.Encodings.end() && IsWronglySigning(encoding->second);
    if (IsSignResult(answer)) {
        if (!saidYes) {
            Fail("a signature result without the user's yes", raw);
        }
        if (encoding == listed.Encodings.end() || wrongKey) {
            Fail("a signature result for a certificate never listed or from the key that signs wrongly", raw);
        }
        CheckSignatures(*arguments, answer, encoding->second, raw);
    } else if (wrongKey && saidYes && code != "ERR_SIGNING_FAILED") {
        Fail("the key that signs wrongly did not end in ERR_SIGNING_FAILED", raw);
    }
}

void Check(const Protocol::Payload& payload, const Protocol::Payload& answer, Listed& listed, bool saidYes) {
    Json parsed;
    try {
        parsed = Json::parse(answer.begin(), answer.end());
    } catch (const Json::exception&) {
        Fail("an answer that is not JSON", answer);
    }
    const bool status = std::ranges::equal(answer, std::string_view(Korvane::Pallox::Tests::StatusAnswerBytes));
    if (!status && !IsError(parsed) && !IsCertificateList(parsed, listed) && !IsSignResult(parsed)) {
        Fail("an answer that is no object of the protocol", answer);
    }
    CheckMeaning(Json::parse(payload.begin(), payload.end(), nullptr, false), parsed, listed, saidYes, answer);
}

// The payload with "@k" replaced by the k-th certificate id answered so far.
Protocol::Payload WithIds(std::span<const std::uint8_t> payload, const std::vector<std::string>& ids) {
    Protocol::Payload result;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // With two ids known, "@1" becomes the second id, while "@5" stays as its two characters.
        // Inserted ids are not scanned again.
        if (payload[i] == '@' && i + 1 < payload.size() && payload[i + 1] >= '0' && payload[i + 1] <= '9' &&
            static_cast<std::size_t>(payload[i + 1] - '0') < ids.size()) {
            const std::string& id = ids[static_cast<std::size_t>(payload[i + 1] - '0')];
            result.insert(result.end(), id.begin(), id.end());
            // Steps over the digit; the loop's own increment steps over the "@".
            ++i;
        } else {
            result.push_back(payload[i]);
        }
    }
    return result;
}

// The process id keeps fuzzers running side by side from overwriting each other's file; within a
// process the same path serves all inputs.
const std::filesystem::path& CertificateFilePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvane-fuzz-" + std::to_string(getpid()) + ".p12");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.size() < 3) {
        return 0;
    }
    const std::size_t scriptLength = std::min<std::size_t>(input[0], input.size() - 1);
    const auto script = input.subspan(1, scriptLength);
    input = input.subspan(1 + scriptLength);
    if (input.size() < 2) {
        return 0;
    }
    const std::size_t fileLength = std::min<std::size_t>(input[0] | (std::size_t{input[1]} << 8U), input.size() - 2);
    const auto file = input.subspan(2, fileLength);
    input = input.subspan(2 + fileLength);
    std::ofstream(CertificateFilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    Host::PalloxOptions options(std::chrono::seconds(120),
                                std::make_shared<Base::ManualTimeProvider>(std::chrono::system_clock::now()));
    options.Log = [](const std::string& /*line*/) {
    };
    const auto answers = std::make_shared<ScriptedAnswers>(script, CertificateFilePath().u16string());
    Host::PalloxCommandProcessor processor(
        std::make_shared<const Host::OriginPolicy>(Host::OriginPolicy::CreateOriginPolicy(false, std::nullopt, false)),
        std::make_shared<FakeStore>(), answers, std::make_shared<const Certificates::Testing::OpenSslPkcs12Platform>(),
        options);

    Listed listed;
    for (std::size_t request = 0; request < MaxRequests && !input.empty(); ++request) {
        const auto end = std::ranges::find(input, PayloadEnd);
        const auto payload = WithIds(input.first(static_cast<std::size_t>(end - input.begin())), listed.Ids);
        input = input.subspan(std::min<std::size_t>(input.size(), static_cast<std::size_t>(end - input.begin()) + 1));
        Protocol::Payload answer;
        const int yesBefore = answers->YesGiven();
        try {
            answer = processor.HandleAsync(std::make_shared<const Protocol::Payload>(payload), {}).Get();
        } catch (const std::exception& failure) {
            Fail(std::string("a request failed instead of answering: ") + failure.what(), payload);
        }
        Check(payload, answer, listed, answers->YesGiven() > yesBefore);
    }
    processor.Dispose();
    return 0;
}
