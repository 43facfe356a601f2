#pragma once

#include "core/base/Text.h"
#include "core/base/TimeProvider.h"
#include "core/json/JsonElement.h"
#include "core/json/StrictJsonReader.h"
#include "remote/BaseAddress.h"
#include "remote/HttpTransport.h"
#include "remote/QueryEscaping.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Remote {

enum class HttpMethod { Get, Post, Put };

using HeaderPairs = std::vector<std::pair<Core::Base::Text, Core::Base::Text>>;

// The client of the web application's signing API: one transport to one base address, fixed headers,
// JSON in and out, one request at a time. Its own failures are SignApiException (Portuguese); transport
// failures, the time limit and undecodable bodies are HttpRequestException; a requested stop is
// OperationCanceledException.
class SignApi {
public:
    static constexpr std::chrono::seconds RequestTimeout{60};
    // The API's answers are small JSON documents (an invitation, a job status). Bodies beyond this are
    // refused as received and as the decoder's output grows, and the tree of one may hold at most one
    // value per 64 of its bytes (MaxJsonValues), so no answer can cost more than about 200 MB.
    static constexpr std::size_t MaxResponseBytes = std::size_t{32} * 1024 * 1024;
    static constexpr std::size_t MaxJsonValues = MaxResponseBytes / 64;
    // How the answers are read: a leading byte-order mark dropped, bytes that are not UTF-8 read as U+FFFD
    // and lone surrogate escapes kept, at most MaxJsonValues values.
    static constexpr Core::Json::JsonReaderSettings AnswerJson{
        .SkipByteOrderMark = true, .Strings = Core::Json::StringDecoding::Lossy, .MaxValues = MaxJsonValues};
    // How much of a body that is not JSON is kept, in UTF-16 code units.
    static constexpr std::size_t NonJsonTextKept = 500;

    // Loads the extra roots (LoadExtraRoots: its errors propagate) and has the factory make the transport
    // for the base address with the 60-second limit. The clock gives the polling deadline and pause.
    SignApi(BaseAddress baseAddress, Core::Base::Text signCode, const std::optional<Core::Base::Text>& caFile,
            const IHttpTransportFactory& transports, std::shared_ptr<Core::Base::TimeProvider> clock);
    SignApi(const SignApi&) = delete;
    SignApi& operator=(const SignApi&) = delete;
    SignApi(SignApi&&) = delete;
    SignApi& operator=(SignApi&&) = delete;
    ~SignApi() = default;

    [[nodiscard]] const Core::Base::Text& SignCode() const noexcept { return signCode_; }

    // Sends one request: path resolved against the base address (a leading "/" replaces its path), the
    // query escaped in order, the body as compact JSON, the extra headers after the default ones (each
    // checked: a name that is no header token or a value with a line break is an ArgumentException naming
    // "headers"). Gives the parsed answer (ReadAnswerJson) for status 200 and 202; any other status is a
    // SignApiException "<METHOD> <path> -> HTTP <status>: <answer as compact JSON, at most 800 characters>".
    // An answer that does not decode, decodes to more than MaxResponseBytes or holds more than
    // MaxJsonValues values is an HttpRequestException that says which.
    [[nodiscard]] std::optional<Core::Json::JsonElement> CallAsync(HttpMethod method, const Core::Base::Text& path,
                                                                   const QueryPairs& query,
                                                                   const std::optional<Core::Json::JsonElement>& body,
                                                                   const HeaderPairs& headers, std::stop_token stop);

    // Asks for the job's status (GET /api/Sign/status/<job id> with the sign code) until its "status" equals
    // expectedStatus, as PollJobStatus does, and gives that answer.
    [[nodiscard]] Core::Json::JsonElement PollAsync(const Core::Base::Text& jobId,
                                                    const Core::Base::Text& expectedStatus,
                                                    std::chrono::milliseconds timeout, const std::stop_token& stop);

    // The member called name, or else name with its first letter upper-cased (ASCII; the API's names
    // are); null when there is none, when its value is JSON null, or when node is no object.
    [[nodiscard]] static const Core::Json::JsonElement* Prop(const Core::Json::JsonElement* node,
                                                             Core::Base::TextView name) noexcept;
    // Prop as text: a string as it is, an integer that fits 64 bits in decimal, true and false as
    // words, any other number as its token; none for a missing member, an object or an array.
    [[nodiscard]] static std::optional<Core::Base::Text> Str(const Core::Json::JsonElement* node,
                                                             Core::Base::TextView name);
    // The JSON of a decoded answer (AnswerJson): none when the text is empty or white space or the JSON
    // literal null; a body that is not JSON gives a string holding its first NonJsonTextKept code units,
    // never half of a surrogate pair. More than MaxJsonValues values is a Core::Json::JsonTooLargeException.
    [[nodiscard]] static std::optional<Core::Json::JsonElement> ReadAnswerJson(std::string_view body);

    // The headers every request carries first, in order, User-Agent last.
    [[nodiscard]] static const std::vector<HttpHeader>& DefaultHeaders();

    // Releases the transport; a request after it is an ObjectDisposedException. A second call does nothing.
    void Dispose() noexcept;

private:
    [[nodiscard]] HttpRequest BuildRequest(HttpMethod method, const Core::Base::Text& path, const QueryPairs& query,
                                           const std::optional<Core::Json::JsonElement>& body,
                                           const HeaderPairs& headers) const;

    BaseAddress baseAddress_;
    Core::Base::Text signCode_;
    std::shared_ptr<Core::Base::TimeProvider> clock_;
    std::unique_ptr<IHttpTransport> transport_;
};

[[nodiscard]] const char* MethodName(HttpMethod method) noexcept;

} // namespace Korvane::Pallox::Remote
