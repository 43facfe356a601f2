#pragma once

#include "remote/BaseAddress.h"
#include "remote/HttpTransport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Pallox::Tests {

// One request as the test server received it.
struct RecordedRequest {
    std::string Server;
    std::string Method;
    // The path and query exactly as they came on the request line.
    std::string Target;
    std::vector<Remote::HttpHeader> Headers;
    std::string Body;

    [[nodiscard]] const std::string* Header(const std::string& name) const;
};

// The test server of tests/signapi/signapi_double.py, which runs around this program and names its ports
// in the environment; driven over its plain-HTTP control port on the loopback address.
class SignApiDouble {
public:
    SignApiDouble();

    // The server whose certificate names localhost, or the one whose certificate names another host.
    [[nodiscard]] Remote::BaseAddress Address() const;
    [[nodiscard]] Remote::BaseAddress OtherNameAddress() const;

    void Reset() const;
    // A document of the API (the JSON of signapi_double.Api.add_document).
    void AddDocument(const std::string& json) const;
    // A JSON list of canned answers (signapi_double.State.take_override).
    void AddOverrides(const std::string& json) const;
    void SetEncoding(const std::string& encoding) const;
    [[nodiscard]] std::vector<RecordedRequest> Requests() const;

private:
    [[nodiscard]] std::string Control(const std::wstring& method, const std::wstring& path,
                                      const std::string& body) const;

    std::uint16_t port_;
    std::uint16_t otherNamePort_;
    std::uint16_t controlPort_;
};

// True when this process runs under Wine rather than Windows.
[[nodiscard]] bool RunsUnderWine();

} // namespace Korvane::Pallox::Tests
