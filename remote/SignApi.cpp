#include "remote/SignApi.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/LossyUtf8.h"
#include "core/base/UnicodeWhiteSpace.h"
#include "core/json/JsonFormatException.h"
#include "core/json/JsonStrings.h"
#include "core/json/JsonWriter.h"
#include "core/protocol/PalloxProtocol.h"
#include "remote/ConsoleSafeText.h"
#include "remote/ContentDecoding.h"
#include "remote/ExtraRoots.h"
#include "remote/HttpRequestException.h"
#include "remote/JobPolling.h"
#include "remote/SignApiException.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Base::Utf8FromUtf16;
using Core::Json::JsonElement;
using Core::Json::ToCompactJson;

// Counted in bytes of the compact JSON quoted in a refusal.
constexpr std::size_t StatusTextKept = 800;

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::int64_t> AsInt64(const std::string& token) {
    if (token.find_first_of(".eE") != std::string::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

Text AsciiText(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

Text Cut(Text text) {
    if (text.size() <= SignApi::NonJsonTextKept) {
        return text;
    }
    std::size_t kept = SignApi::NonJsonTextKept;
    if (Core::Json::IsHighSurrogate(text[kept - 1])) {
        --kept;
    }
    text.resize(kept);
    return text;
}

// RFC 9110 token characters.
bool IsHeaderName(std::string_view name) noexcept {
    constexpr std::string_view Symbols = "!#$%&'*+-.^_`|~";
    // The empty name needs its own test, because all_of is true for an empty range.
    return !name.empty() && std::all_of(name.begin(), name.end(), [Symbols](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               Symbols.find(c) != std::string_view::npos;
    });
}

bool IsHeaderValue(std::string_view value) noexcept {
    // The length is given because the literal holds a NUL, at which a conversion from a plain C
    // string would stop. A line break in a value would end the header and begin another.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

HttpHeader CheckedHeader(const Text& name, const Text& value) {
    HttpHeader header{Utf8FromUtf16(name), Utf8FromUtf16(value)};
    if (!IsHeaderName(header.first) || !IsHeaderValue(header.second)) {
        throw Core::Base::ArgumentException("The header '" + header.first + "' cannot be sent.", "headers");
    }
    return header;
}

std::string StatusRefusal(const std::string& description, int status, const std::optional<JsonElement>& node) {
    std::string answer = node ? ToCompactJson(*node) : std::string();
    if (answer.size() > StatusTextKept) {
        answer.resize(StatusTextKept);
    }
    return description + " -> HTTP " + std::to_string(status) + ": " + ConsoleSafeUtf8(answer);
}

// The answer's body decoded and parsed, each step bounded; what fails is a network error that names it.
std::optional<JsonElement> ReadAnswer(const std::string& description, const std::string& contentEncoding,
                                      std::vector<std::uint8_t> body) {
    std::vector<std::uint8_t> content;
    try {
        content = DecodeContent(contentEncoding, std::move(body), SignApi::MaxResponseBytes);
    } catch (const ContentTooLargeException&) {
        throw HttpRequestException(description + ": a resposta descodificada excede o limite de " +
                                   std::to_string(SignApi::MaxResponseBytes) + " bytes");
    } catch (const ContentDecodingException& failure) {
        throw HttpRequestException(description + ": a resposta declara Content-Encoding '" +
                                   ConsoleSafeUtf8(contentEncoding) + "' e não se descodifica (" +
                                   ConsoleSafeUtf8(failure.what()) + ")");
    }
    try {
        return SignApi::ReadAnswerJson(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
    } catch (const Core::Json::JsonTooLargeException&) {
        throw HttpRequestException(description + ": a resposta tem mais de " + std::to_string(SignApi::MaxJsonValues) +
                                   " valores JSON");
    }
}

} // namespace

const JsonElement* SignApi::Prop(const JsonElement* node, Core::Base::TextView name) noexcept {
    if (node == nullptr || !node->IsObject()) {
        return nullptr;
    }
    std::string utf8 = Core::Json::JsonStringOf(name);
    const JsonElement* value = node->Find(utf8);
    if (value == nullptr && !utf8.empty() && utf8[0] >= 'a' && utf8[0] <= 'z') {
        utf8[0] = static_cast<char>(utf8[0] - 'a' + 'A');
        value = node->Find(utf8);
    }
    return value == nullptr || value->IsNull() ? nullptr : value;
}

std::optional<Text> SignApi::Str(const JsonElement* node, Core::Base::TextView name) {
    const JsonElement* value = Prop(node, name);
    if (value == nullptr || !value->IsValue()) {
        return std::nullopt;
    }
    if (value->IsString()) {
        return value->Utf16();
    }
    if (value->GetKind() == JsonElement::Kind::Number) {
        if (const auto integer = AsInt64(value->Scalar())) {
            return AsciiText(std::to_string(*integer));
        }
        return AsciiText(value->Scalar());
    }
    return Text(value->GetKind() == JsonElement::Kind::True ? u"true" : u"false");
}

std::optional<JsonElement> SignApi::ReadAnswerJson(std::string_view body) {
    try {
        JsonElement value =
            Core::Json::ParseStrictJson({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, AnswerJson);
        return value.IsNull() ? std::nullopt : std::optional(std::move(value));
    } catch (const Core::Json::JsonFormatException&) {
        if (body.starts_with(Utf8ByteOrderMark)) {
            body.remove_prefix(Utf8ByteOrderMark.size());
        }
        Text text = Core::Base::DecodeUtf8Lossy(body);
        if (Core::Base::IsOnlyWhiteSpace(text)) {
            return std::nullopt;
        }
        return JsonElement::String(Cut(std::move(text)));
    }
}

const char* MethodName(HttpMethod method) noexcept {
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    }
    return "GET";
}

const std::vector<HttpHeader>& SignApi::DefaultHeaders() {
    // Built on the first call and shared afterwards; BuildRequest copies the list before adding to
    // it.
    static const std::vector<HttpHeader> headers{
        {"X-Sign-Session", "1"},
        {"X-Language", "1"},
        {"X-TimeZone-OffSet", "0"},
        {"X-TimeZone", "UTC"},
        {"User-Agent", "korvane-pallox/" + Utf8FromUtf16(Core::Protocol::PalloxProtocol::Version()) + " (cli)"},
    };
    return headers;
}

SignApi::SignApi(BaseAddress baseAddress, Text signCode, const std::optional<Text>& caFile,
                 const IHttpTransportFactory& transports, std::shared_ptr<Core::Base::TimeProvider> clock)
    : baseAddress_(std::move(baseAddress)), signCode_(std::move(signCode)), clock_(std::move(clock)) {
    if (!clock_) {
        throw Core::Base::ArgumentNullException("clock");
    }
    HttpTransportSettings settings;
    settings.Address = baseAddress_;
    settings.ExtraRoots = LoadExtraRoots(caFile);
    settings.RequestTimeout = RequestTimeout;
    settings.MaxResponseBytes = MaxResponseBytes;
    transport_ = transports.Create(settings);
}

HttpRequest SignApi::BuildRequest(HttpMethod method, const Text& path, const QueryPairs& query,
                                  const std::optional<JsonElement>& body, const HeaderPairs& headers) const {
    HttpRequest request;
    request.Method = MethodName(method);
    const std::string resolvedPath = ResolveRequestPath(baseAddress_, path);
    request.Target = resolvedPath + QueryString(query);
    request.Description = request.Method + " " + Utf8FromUtf16(path);
    request.Headers = DefaultHeaders();
    for (const auto& [name, value] : headers) {
        request.Headers.push_back(CheckedHeader(name, value));
    }
    request.Headers.emplace_back("Accept-Encoding", std::string(AcceptedContentEncodings));
    if (body) {
        const std::string json = ToCompactJson(*body);
        request.Body.emplace(json.begin(), json.end());
        request.Headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    }
    return request;
}

std::optional<JsonElement> SignApi::CallAsync(HttpMethod method, const Text& path, const QueryPairs& query,
                                              const std::optional<JsonElement>& body, const HeaderPairs& headers,
                                              std::stop_token stop) {
    if (!transport_) {
        throw Core::Base::ObjectDisposedException("SignApi");
    }
    const HttpRequest request = BuildRequest(method, path, query, body, headers);
    HttpResponse response = transport_->Send(request, std::move(stop));
    std::optional<JsonElement> node =
        ReadAnswer(request.Description, response.ContentEncoding, std::move(response.Body));
    if (response.StatusCode != 200 && response.StatusCode != 202) {
        throw SignApiException(StatusRefusal(request.Description, response.StatusCode, node));
    }
    return node;
}

Core::Json::JsonElement SignApi::PollAsync(const Text& jobId, const Text& expectedStatus,
                                           std::chrono::milliseconds timeout, const std::stop_token& stop) {
    const Text path = u"/api/Sign/status/" + AsciiText(EscapeDataString(jobId));
    return PollJobStatus(
        [&] {
            return CallAsync(HttpMethod::Get, path, {{u"signCode", signCode_}}, std::nullopt, {}, stop);
        },
        expectedStatus, timeout, *clock_, stop);
}

void SignApi::Dispose() noexcept {
    // Resetting an empty pointer does nothing, so a second call is harmless.
    transport_.reset();
}

} // namespace Korvane::Pallox::Remote
