// Measures the host over OS pipes: pipelined status requests against a bare framing loop, one sign request
// of 50 hashes against the bare platform sign-plus-verify with the same key, and the memory held while an
// oversized frame is read away. Prints the figures; nothing is asserted.

#include "core/certificates/Pkcs12LoadResult.h"
#include "core/host/NativeMessagingHost.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/host/testing/HostConnection.h"
#include "core/prompts/testing/ScriptedPrompts.h"
#include "core/protocol/NativeMessageFraming.h"
#include "core/signing/Base64Encoder.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CngRsaKey.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"
#include "platform/windows/testing/BareSigning.h"
#include "platform/windows/testing/PipeConnection.h"
#include "tests/support/FixtureFiles.h"

// clang-format off: psapi.h needs windows.h before it.
#include <windows.h>

#include <psapi.h>
// clang-format on

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core;
using Host::Testing::HostConnection;
using Korvane::Pallox::Platform::Windows::Testing::MakePipeConnection;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using Korvane::Pallox::Platform::Windows::Testing::BareCngSignAndVerify;
using Korvane::Pallox::Platform::Windows::Testing::BareCryptoApiSignAndVerify;
constexpr auto Require = Korvane::Pallox::Platform::Windows::Testing::RequireStep;
namespace Windows = Korvane::Pallox::Platform::Windows;
using Hash = std::array<std::uint8_t, 32>;

// DistinctHashes fills each hash with one byte value, so the hashes stay distinct up to a count of
// 255.
constexpr int HashCount = 50;
constexpr std::size_t ChunkSize = 64 * 1024;
// The largest value a 32-bit length can hold, one byte short of 4 GiB. In chunks of 65,536 bytes
// that is 65,535 full chunks and a last one of 65,535 bytes.
constexpr std::uint32_t LargestDeclaredLength = 4'294'967'295U;
constexpr double MiB = 1024.0 * 1024.0;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::uint8_t> CommandFrame(const std::string& command, Json arguments = Json::object()) {
    arguments["origin"] = Base::Utf8FromUtf16(Host::OriginPolicy::Development().front());
    return Host::Testing::Framed(Json{{"command", command}, {"arguments", arguments}}.dump());
}

// The index counts from the start of the connection. With a RunningHost the greeting is answer 0,
// so the first command's answer is at 1, and asking for it waits until two answers are in.
Json AnswerAt(HostConnection& connection, std::size_t index) {
    Require(connection.Answers().WaitForCount(index + 1), "an answer from the host");
    return Json::parse(connection.Answers().Texts().at(index));
}

// Lists no certificates, so the signing run gets its certificate from the file it opens through
// the host and not from the user's store.
class EmptySource final : public Certificates::ICertificateSource {
public:
    std::vector<std::unique_ptr<Certificates::ICertificate>> GetCertificates() override { return {}; }
};

std::shared_ptr<Host::PalloxCommandProcessor> MakeProcessor(std::shared_ptr<Prompts::IUserPrompts> prompts) {
    return std::make_shared<Host::PalloxCommandProcessor>(
        std::make_shared<const Host::OriginPolicy>(Host::OriginPolicy::CreateOriginPolicy(true, std::nullopt, false)),
        std::make_shared<EmptySource>(), std::move(prompts), std::make_shared<const Windows::WindowsPkcs12Platform>());
}

// A host serving one pipe connection on a thread of its own, from its greeting until the input ends.
class RunningHost {
public:
    explicit RunningHost(std::shared_ptr<Prompts::IUserPrompts> prompts)
        : connection_(MakePipeConnection()),
          host_(connection_->HostInput(), connection_->HostOutput(), MakeProcessor(std::move(prompts))),
          thread_([this](std::stop_token token) { Serve(std::move(token)); }) {
        Require(connection_->Answers().WaitForCount(1), "the host's greeting");
    }
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;
    RunningHost(RunningHost&&) = delete;
    RunningHost& operator=(RunningHost&&) = delete;
    ~RunningHost() {
        connection_->EndInput();
        thread_.join();
        static_cast<void>(connection_->Close());
    }

    [[nodiscard]] HostConnection& Connection() noexcept { return *connection_; }

private:
    void Serve(std::stop_token token) noexcept {
        // An exception that left this function would terminate the whole program. A reported
        // failure ends the serving thread only, and the answers it still owed do not come.
        try {
            host_.RunAsync(std::move(token));
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "korvane-pallox: the host failed: %s\n", failure.what());
        }
    }

    // The order of these members matters. The host is built on the connection's two ends, and the
    // thread starts using the host as soon as it is constructed, so it must come last; destruction
    // then runs the other way round.
    std::unique_ptr<HostConnection> connection_;
    Host::NativeMessagingHost host_;
    std::jthread thread_;
};

// A writer thread sends the frame count times; returns when answersAwaited frames have come back.
double SecondsToAnswer(HostConnection& connection, const std::vector<std::uint8_t>& frame, int count,
                       std::size_t answersAwaited) {
    const Clock::time_point start = Clock::now();
    // Sending from a second thread lets the wait for answers begin while requests are still going
    // out. The captured references stay valid because the jthread joins before this function
    // returns, and the elapsed time is taken before that join.
    std::jthread writer([&] {
        for (int i = 0; i < count; ++i) {
            connection.Send(frame);
        }
    });
    Require(connection.Answers().WaitForCount(answersAwaited), "every status answer");
    return SecondsSince(start);
}

double HostStatusPerSecond(int requests) {
    RunningHost host(std::make_shared<Prompts::Testing::ScriptedPrompts>());
    // One more than the requests, because the greeting counts as an answer: 10000 requests wait
    // for 10001. The greeting arrived before the clock started, so it costs no measured time.
    const auto seconds =
        SecondsToAnswer(host.Connection(), CommandFrame("status"), requests, static_cast<std::size_t>(requests) + 1);
    return requests / seconds;
}

// The same frames read and answered by nothing but the framing code.
void AnswerWithStatus(HostConnection& connection, int requests) {
    // The answer is built once, before the loop, so each round costs one framed read and one
    // framed write. The read uses the host's own length limit to keep the two loops comparable.
    const Protocol::Payload answer = Host::PalloxCommandProcessor::StatusResponse();
    for (int i = 0; i < requests; ++i) {
        const Protocol::Frame frame = Protocol::NativeMessageFraming::Read(connection.HostInput(), {},
                                                                           Host::NativeMessagingHost::MaxRequestLength);
        if (frame.Kind != Protocol::FrameKind::Message) {
            return;
        }
        Protocol::NativeMessageFraming::Write(connection.HostOutput(), answer, {});
    }
}

double BareStatusPerSecond(int requests) {
    const auto connection = MakePipeConnection();
    std::jthread loop([&] { AnswerWithStatus(*connection, requests); });
    const auto seconds =
        SecondsToAnswer(*connection, CommandFrame("status"), requests, static_cast<std::size_t>(requests));
    loop.join();
    static_cast<void>(connection->Close());
    return requests / seconds;
}

// Both figures are rates, so a ratio below 1 means the host is slower: 20000 against 40000
// requests per second prints 0.500. The signing report divides times instead, and there a slower
// host gives a ratio above 1.
void ReportThroughput(int requests) {
    const double bare = BareStatusPerSecond(requests);
    const double host = HostStatusPerSecond(requests);
    std::printf("status throughput, %d pipelined requests over OS pipes\n", requests);
    std::printf("  host: %.0f requests/s, bare framing loop: %.0f requests/s, ratio host/bare: %.3f\n", host, bare,
                host / bare);
}

std::vector<Hash> DistinctHashes() {
    std::vector<Hash> hashes(HashCount);
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        // The first hash is 32 bytes of 1 and the last 32 bytes of 50.
        hashes[i].fill(static_cast<std::uint8_t>(i + 1));
    }
    return hashes;
}

std::vector<std::uint8_t> SignFrame(const std::string& certificateId, const std::vector<Hash>& hashes) {
    Json entries = Json::array();
    Json documents = Json::array();
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        entries.push_back(
            {{"id", "h" + std::to_string(i)}, {"hash", Base::Utf8FromUtf16(Signing::EncodeBase64(hashes[i]))}});
        documents.push_back("document-" + std::to_string(i) + ".pdf");
    }
    return CommandFrame(
        "sign",
        {{"certificateId", certificateId}, {"hashFunction", "SHA-256"}, {"hashes", entries}, {"documents", documents}});
}

double HostSignMilliseconds(const std::vector<Hash>& hashes) {
    auto prompts = std::make_shared<Prompts::Testing::ScriptedPrompts>();
    prompts->ScriptFile(Prompts::Testing::Answer(
        std::optional<Base::Text>(Base::Utf16FromUtf8(Korvane::Pallox::Tests::FixturePath("password.p12")))));
    prompts->ScriptPassword(Prompts::Testing::AnswerPassword(Korvane::Pallox::Tests::FixturePassword));
    prompts->ScriptConfirmation(Prompts::Testing::Answer(true));
    RunningHost host(prompts);
    host.Connection().Send(CommandFrame("open-certificate-file"));
    const Json opened = AnswerAt(host.Connection(), 1);
    Require(opened.contains("certificates"), "open password.p12 through the host");
    const auto frame = SignFrame(opened["certificates"][0]["certificateId"].get<std::string>(), hashes);
    const Clock::time_point start = Clock::now();
    host.Connection().Send(frame);
    const Json signed_ = AnswerAt(host.Connection(), 2);
    const double milliseconds = 1000.0 * SecondsSince(start);
    Require(signed_.contains("signatures") && signed_["signatures"].size() == hashes.size(), "sign through the host");
    return milliseconds;
}

// The certificate's CryptoAPI key, reopened in the provider that hashes SHA-256, with its public key.
struct BareCryptoApiKey {
    Korvane::Pallox::Platform::Win32::UniqueCryptProvider Provider;
    DWORD KeySpec = 0;
    Korvane::Pallox::Platform::Win32::UniqueCryptKey PublicKey;
};

// Asks twice, first without a buffer to learn the size and then for the name itself. The size
// includes the terminating zero, so the string is cut at the first one: a size of 4 for "abc"
// leaves 3 characters.
std::string ContainerName(HCRYPTPROV provider) {
    DWORD size = 0;
    Require(CryptGetProvParam(provider, PP_CONTAINER, nullptr, &size, 0) != FALSE, "CryptGetProvParam");
    std::string name(size, '\0');
    Require(CryptGetProvParam(provider, PP_CONTAINER, reinterpret_cast<BYTE*>(name.data()), &size, 0) != FALSE,
            "CryptGetProvParam");
    name.resize(name.find('\0'));
    return name;
}

BareCryptoApiKey OpenBareCryptoApiKey(PCCERT_CONTEXT certificate) {
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE handle = 0;
    DWORD keySpec = 0;
    BOOL callerFrees = FALSE;
    // No flag admits a CNG key here, so the handle that comes back is a CryptoAPI provider and can
    // be asked for its container name.
    Require(CryptAcquireCertificatePrivateKey(certificate, CRYPT_ACQUIRE_CACHE_FLAG, nullptr, &handle, &keySpec,
                                              &callerFrees) != FALSE,
            "CryptAcquireCertificatePrivateKey");
    // The context caches the provider and frees it with itself.
    Require(callerFrees == FALSE, "a cached key");
    // Signing takes a single key spec, so when both bits are reported (1 | 2 = 3) the exchange key
    // is used.
    BareCryptoApiKey key{{}, keySpec == (AT_KEYEXCHANGE | AT_SIGNATURE) ? AT_KEYEXCHANGE : keySpec, {}};
    // Opens the existing container a second time, by name, under the provider named here. The ANSI
    // function is used because the container name was read as ANSI text.
    Require(CryptAcquireContextA(key.Provider.put(), ContainerName(handle).c_str(), MS_ENH_RSA_AES_PROV_A, PROV_RSA_AES,
                                 0) != FALSE,
            "CryptAcquireContext");
    // The public key is taken from the certificate, so the bare verification checks each signature
    // against the certificate and not against the container's own copy.
    Require(CryptImportPublicKeyInfo(key.Provider.get(), X509_ASN_ENCODING,
                                     &certificate->pCertInfo->SubjectPublicKeyInfo, key.PublicKey.put()) != FALSE,
            "CryptImportPublicKeyInfo");
    return key;
}

// Returns the total for all the hashes, not the time for one, so it compares directly with the
// single host request that signs them all.
double MillisecondsFor(const std::vector<Hash>& hashes, const std::function<void(const Hash&)>& signAndVerify) {
    const Clock::time_point start = Clock::now();
    for (const Hash& hash : hashes) {
        signAndVerify(hash);
    }
    return 1000.0 * SecondsSince(start);
}

// Returns the milliseconds and whether the key was a CNG one.
std::pair<double, bool> BareSignMilliseconds(const std::vector<Hash>& hashes) {
    const Base::SecretText password(std::u16string_view(Korvane::Pallox::Tests::FixturePassword));
    const auto loaded = Certificates::Pkcs12LoadResult::Load(Korvane::Pallox::Tests::ReadFixture("password.p12"),
                                                             &password, std::nullopt, Windows::WindowsPkcs12Platform());
    Require(loaded.Status() == Certificates::Pkcs12LoadStatus::Ok && !loaded.Certificates().empty(),
            "load password.p12");
    const auto& certificate = dynamic_cast<const Windows::CryptoApiCertificate&>(*loaded.Certificates().front());
    const std::unique_ptr<Certificates::IPrivateKey> key = certificate.OpenRsaPrivateKey(Certificates::NoPromptWindow);
    Require(key != nullptr, "open the certificate's key");
    if (const auto* cng = dynamic_cast<const Windows::CngRsaKey*>(key.get()); cng != nullptr) {
        return {MillisecondsFor(hashes, [&](const Hash& hash) { BareCngSignAndVerify(cng->Handle(), hash); }), true};
    }
    const BareCryptoApiKey bare = OpenBareCryptoApiKey(certificate.Context());
    return {MillisecondsFor(hashes,
                            [&](const Hash& hash) {
                                BareCryptoApiSignAndVerify(bare.Provider.get(), bare.KeySpec, bare.PublicKey.get(),
                                                           hash);
                            }),
            false};
}

void ReportSigning() {
    const std::vector<Hash> hashes = DistinctHashes();
    const double host = HostSignMilliseconds(hashes);
    const auto [bare, cng] = BareSignMilliseconds(hashes);
    std::printf("signing %d hashes with password.p12 (RSA-2048, %s key)\n", HashCount, cng ? "CNG" : "CryptoAPI");
    std::printf("  host sign request: %.1f ms, bare sign+verify: %.1f ms, ratio host/bare: %.3f\n", host, bare,
                host / bare);
}

// The counters cover the whole process, so the sending side is included with the host.
// PeakWorkingSetSize is the highest value since the process began and never falls, while
// PagefileUsage is the amount at this moment.
PROCESS_MEMORY_COUNTERS MemoryNow() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    Require(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != FALSE, "GetProcessMemoryInfo");
    return counters;
}

void PrintMemory(const char* when, const PROCESS_MEMORY_COUNTERS& counters) {
    std::printf("  %s: PeakWorkingSetSize %.1f MiB, PagefileUsage %.1f MiB\n", when,
                static_cast<double>(counters.PeakWorkingSetSize) / MiB,
                static_cast<double>(counters.PagefileUsage) / MiB);
}

// Sends the header and then generated payload bytes until all are out or the time budget is spent.
std::uint64_t SendOversizedPayload(HostConnection& connection, std::chrono::seconds budget) {
    connection.Send(Host::Testing::Header(LargestDeclaredLength));
    std::vector<std::uint8_t> chunk(ChunkSize);
    const Clock::time_point start = Clock::now();
    std::uint64_t sent = 0;
    // The budget is checked between chunks, so a send that blocks on a full pipe can run past it.
    while (sent < LargestDeclaredLength && Clock::now() - start < budget) {
        // The minimum is taken in 64 bits and shortens the last chunk to the 65,535 bytes still
        // due, so the payload ends exactly at the declared length.
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize, LargestDeclaredLength - sent));
        // Only the first byte differs from chunk to chunk; it holds the low 8 bits of the chunk's
        // number and is 0 again at chunk 256.
        chunk.front() = static_cast<std::uint8_t>(sent / ChunkSize);
        connection.Send(std::span(chunk).first(size));
        sent += size;
    }
    return sent;
}

void ReportDrain(std::chrono::seconds budget) {
    RunningHost host(std::make_shared<Prompts::Testing::ScriptedPrompts>());
    const PROCESS_MEMORY_COUNTERS before = MemoryNow();
    const Clock::time_point start = Clock::now();
    std::uint64_t sent = 0;
    // The temporary thread is joined at once, so its writes to the count are complete and visible
    // to the code below without an atomic.
    std::jthread([&] {
        sent = SendOversizedPayload(host.Connection(), budget);
        // While the declared length is not reached, the host would take any further bytes as
        // payload, so a status request sent then would never be seen as one.
        if (sent == LargestDeclaredLength) {
            host.Connection().Send(CommandFrame("status"));
        }
    }).join();
    const bool complete = sent == LargestDeclaredLength;
    std::string last = "(not sent)";
    if (complete) {
        // The greeting is answer 0 and the reply to the oversized frame answer 1, which puts the
        // status answer at 2. Its arrival shows that the host found the start of the next frame
        // after draining.
        last = AnswerAt(host.Connection(), 2).dump();
    }
    // Taken after the status answer has come, so on a complete run the rate includes the time the
    // host needed to read the rest of the payload.
    const double seconds = SecondsSince(start);
    const PROCESS_MEMORY_COUNTERS after = MemoryNow();
    std::printf("draining a frame that declares %u bytes, in %zu KiB chunks\n", LargestDeclaredLength,
                ChunkSize / 1024);
    std::printf("  %llu bytes written in %.1f s (%.1f MiB/s)%s\n", static_cast<unsigned long long>(sent), seconds,
                static_cast<double>(sent) / MiB / seconds,
                complete ? "" : ": stopped at the time budget, the figures are for the bytes that did pass");
    std::printf("  answer to the status request after it: %s\n", last.c_str());
    PrintMemory("before", before);
    PrintMemory("after ", after);
}

} // namespace

// The first argument is the number of status requests and the second the drain budget in seconds;
// the signing run always uses its fixed number of hashes.
int main(int argc, char** argv) {
    const int requests = argc > 1 ? std::atoi(argv[1]) : 10000;
    const auto budget = std::chrono::seconds(argc > 2 ? std::atoi(argv[2]) : 60);
    ReportThroughput(requests);
    ReportSigning();
    // Runs last, so the peak printed before the drain already contains that of the two earlier
    // reports. A higher peak afterwards is growth during the drain.
    ReportDrain(budget);
    return 0;
}
