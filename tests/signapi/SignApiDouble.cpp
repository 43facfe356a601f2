/*
 * Lets the tests steer a sign API test server and read back what it recorded. The constructor
 * takes the ports from the environment, and the address methods turn them into base addresses for
 * the client under test. All the other methods of the double go through Control, which makes one
 * blocking WinHTTP request per call to the control port. The setters drop the answer, while
 * Connections and Requests parse it as JSON and throw when it is not of the expected kind.
 */
#include "tests/signapi/SignApiDouble.h"

#include "core/json/StrictJsonReader.h"
#include "core/signing/Base64Decoder.h"
#include "remote/SignApi.h"
#include "remote/windows/WinHttpHandles.h"

#include <cstdlib>
#include <stdexcept>

namespace Korvane::Pallox::Tests {

namespace {

using Remote::UniqueInternetHandle;

// The null check must precede std::stoi, which cannot build its string from a null pointer. A
// value that does not start with a number makes std::stoi throw instead.
std::uint16_t PortFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        throw std::runtime_error(std::string(name) + " is not set; run the test through ctest");
    }
    return static_cast<std::uint16_t>(std::stoi(value));
}

// A member the record lacks reads as an empty string, so a caller cannot tell it from one that is
// present and empty.
std::string Utf8(const Core::Json::JsonElement* node) {
    return node == nullptr ? std::string() : node->Scalar();
}

// Decoding yields three bytes for four characters, so a buffer as long as the text is large
// enough. For "QUJD" it holds four bytes, of which the first three, "ABC", are returned.
std::string Base64Decoded(const std::string& base64) {
    std::vector<std::uint8_t> bytes(base64.size());
    const auto written = Core::Signing::DecodeBase64(Core::Base::Text(base64.begin(), base64.end()), bytes);
    if (!written) {
        throw std::runtime_error("the test server recorded a body that is not base64");
    }
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*written)};
}

// Reads GetLastError itself, so it has to be called straight after the WinHTTP call it judges,
// before another call can replace the error.
void Check(bool succeeded, const char* what) {
    if (!succeeded) {
        throw std::runtime_error(std::string("control request failed at ") + what + " with " +
                                 std::to_string(GetLastError()));
    }
}

} // namespace

// HTTP header names ignore case, hence _stricmp. When a name occurs twice the first value wins;
// the pointer refers into Headers and lasts only while that list is unchanged.
const std::string* RecordedRequest::Header(const std::string& name) const {
    for (const auto& [headerName, value] : Headers) {
        if (_stricmp(headerName.c_str(), name.c_str()) == 0) {
            return &value;
        }
    }
    return nullptr;
}

// All six ports are required: the first variable that is missing throws, and no object comes to
// be.
SignApiDouble::SignApiDouble()
    : port_(PortFromEnvironment("KORVANE_SIGNAPI_PORT")),
      otherNamePort_(PortFromEnvironment("KORVANE_SIGNAPI_OTHER_NAME_PORT")),
      otherRootPort_(PortFromEnvironment("KORVANE_SIGNAPI_OTHER_ROOT_PORT")),
      switchingPort_(PortFromEnvironment("KORVANE_SIGNAPI_SWITCHING_PORT")),
      closedPort_(PortFromEnvironment("KORVANE_SIGNAPI_CLOSED_PORT")),
      controlPort_(PortFromEnvironment("KORVANE_SIGNAPI_CONTROL_PORT")) {}

// This address and those for the other name, other root, switching and closed ports share host and
// path, so the port alone decides what the client reaches.
Remote::BaseAddress SignApiDouble::Address() const {
    return {true, u"localhost", port_, u"/"};
}

Remote::BaseAddress SignApiDouble::OtherNameAddress() const {
    return {true, u"localhost", otherNamePort_, u"/"};
}

Remote::BaseAddress SignApiDouble::OtherRootAddress() const {
    return {true, u"localhost", otherRootPort_, u"/"};
}

Remote::BaseAddress SignApiDouble::SwitchingAddress() const {
    return {true, u"localhost", switchingPort_, u"/"};
}

// The host name is optional, and without it there is no address. Once it is set, its port variable
// must be set too, or PortFromEnvironment throws.
std::optional<Remote::BaseAddress> SignApiDouble::HostNameAddress() const {
    const char* name = std::getenv("KORVANE_SIGNAPI_HOST_NAME");
    if (name == nullptr) {
        return std::nullopt;
    }
    const std::string host(name);
    return Remote::BaseAddress{true, Core::Base::Text(host.begin(), host.end()),
                               PortFromEnvironment("KORVANE_SIGNAPI_HOST_NAME_PORT"), u"/"};
}

Remote::BaseAddress SignApiDouble::ClosedAddress() const {
    return {true, u"localhost", closedPort_, u"/"};
}

// The method is const because this object stays as it is; the change is made in the server, as
// with the setters below.
void SignApiDouble::Reset() const {
    (void)Control(L"POST", L"/control/reset", "{}");
}

void SignApiDouble::AddDocument(const std::string& json) const {
    (void)Control(L"POST", L"/control/documents", json);
}

void SignApiDouble::AddOverrides(const std::string& json) const {
    (void)Control(L"POST", L"/control/overrides", json);
}

// The value is put between the quotes as it stands, so it must be text that needs no JSON
// escaping. SetConnection has the same rule.
void SignApiDouble::SetEncoding(const std::string& encoding) const {
    (void)Control(L"POST", L"/control/settings", "{\"encoding\":\"" + encoding + "\"}");
}

void SignApiDouble::SetConnection(const std::string& connection) const {
    (void)Control(L"POST", L"/control/settings", "{\"connection\":\"" + connection + "\"}");
}

// Takes finished JSON, not plain text: ["a","b"] is sent as {"switching":["a","b"]}.
void SignApiDouble::SetSwitchingCertificates(const std::string& jsonList) const {
    (void)Control(L"POST", L"/control/settings", "{\"switching\":" + jsonList + "}");
}

int SignApiDouble::Connections(const std::string& server) const {
    const auto counts = Remote::SignApi::ReadAnswerJson(Control(L"GET", L"/control/connections", ""));
    if (!counts || !counts->IsObject()) {
        throw std::runtime_error("the test server's connection counts are not a JSON object");
    }
    const Core::Json::JsonElement* count = counts->Find(server);
    // A server without an entry in the answer counts as 0 connections, not as an error.
    return count == nullptr ? 0 : std::stoi(count->Scalar());
}

std::vector<RecordedRequest> SignApiDouble::Requests() const {
    const std::string record = Control(L"GET", L"/control/requests", "");
    const auto list = Remote::SignApi::ReadAnswerJson(record);
    if (!list || !list->IsArray()) {
        throw std::runtime_error("the test server's record is not a JSON list");
    }
    std::vector<RecordedRequest> requests;
    for (const auto& entry : list->Elements()) {
        // The fields are filled by position, so the order here must follow the order in
        // RecordedRequest. The headers start empty and are added below.
        RecordedRequest request{Utf8(entry.Find("server")),
                                Utf8(entry.Find("method")),
                                Utf8(entry.Find("target")),
                                {},
                                Base64Decoded(Utf8(entry.Find("bodyBase64")))};
        // Each header is a list of name and value, read by position. They are appended in the
        // recorded order and repeated names are kept.
        for (const auto& header : entry.Find("headers")->Elements()) {
            request.Headers.emplace_back(Utf8(&header.Elements().at(0)), Utf8(&header.Elements().at(1)));
        }
        requests.push_back(std::move(request));
    }
    return requests;
}

std::string SignApiDouble::Control(const std::wstring& method, const std::wstring& path,
                                   const std::string& body) const {
    // Proxy use is switched off so that the machine's proxy settings cannot divert the control
    // traffic. The final 0 leaves the session synchronous, so the calls below block until they are
    // done.
    const UniqueInternetHandle session(WinHttpOpen(L"korvane-test-control", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    Check(static_cast<bool>(session), "open");
    const UniqueInternetHandle connection(WinHttpConnect(session.get(), L"127.0.0.1", controlPort_, 0));
    Check(static_cast<bool>(connection), "connect");
    // Without the secure flag this is plain HTTP, unlike the addresses given to the client.
    const UniqueInternetHandle request(WinHttpOpenRequest(connection.get(), method.c_str(), path.c_str(), nullptr,
                                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    Check(static_cast<bool>(request), "request");
    // WinHttpSendRequest takes a non-const pointer but only reads the data, so the cast does not
    // lead to a write. An empty body goes out as null with length 0.
    auto* data =
        body.empty() ? nullptr : const_cast<char*>(body.data()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    Check(WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, static_cast<DWORD>(body.size()),
                             static_cast<DWORD>(body.size()), 0) != FALSE,
          "send");
    Check(WinHttpReceiveResponse(request.get(), nullptr) != FALSE, "receive");
    std::string answer;
    while (true) {
        char buffer[8192];
        DWORD read = 0;
        Check(WinHttpReadData(request.get(), buffer, sizeof buffer, &read) != FALSE, "read");
        // A successful read of zero bytes marks the end of the response. Until then each pass
        // appends up to 8192 bytes, so answers of greater length are put together from several
        // reads.
        if (read == 0) {
            return answer;
        }
        answer.append(buffer, read);
    }
}

std::string OriginOf(const Remote::BaseAddress& address) {
    return (address.Secure ? "https://" : "http://") + Core::Base::Utf8FromUtf16(address.Host) + ":" +
           std::to_string(address.Port);
}

// Wine's ntdll exports wine_get_version and the Windows one does not. The module is already loaded
// in every process, so GetModuleHandleW is enough and there is no reference to release.
bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace Korvane::Pallox::Tests
