#pragma once

#include "remote/BaseAddress.h"
#include "remote/HttpTransport.h"

#include <cstdint>
#include <optional>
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
    // The server whose certificate for localhost comes from another root.
    [[nodiscard]] Remote::BaseAddress OtherRootAddress() const;
    // The server that presents the localhost chain in two handshakes, then the other root's certificate.
    [[nodiscard]] Remote::BaseAddress SwitchingAddress() const;
    // The server for the machine's own host name, when that names a loopback address.
    [[nodiscard]] std::optional<Remote::BaseAddress> HostNameAddress() const;
    // A loopback port on which nothing listens.
    [[nodiscard]] Remote::BaseAddress ClosedAddress() const;

    void Reset() const;
    // A document of the API (the JSON of signapi_double.Api.add_document).
    void AddDocument(const std::string& json) const;
    // A JSON list of canned answers (signapi_double.State.take_override).
    void AddOverrides(const std::string& json) const;
    void SetEncoding(const std::string& encoding) const;
    // Until the next reset: "keep-alive" keeps connections open, "close" ends each one after its answer.
    void SetConnection(const std::string& connection) const;
    // Until the next reset: the switching server's certificates in turn, a JSON list of their names
    // (signapi_double.State.switching).
    void SetSwitchingCertificates(const std::string& jsonList) const;
    [[nodiscard]] std::vector<RecordedRequest> Requests() const;
    // The connections the named server accepted since the last reset, handshakes that failed included.
    [[nodiscard]] int Connections(const std::string& server) const;

private:
    [[nodiscard]] std::string Control(const std::wstring& method, const std::wstring& path,
                                      const std::string& body) const;

    std::uint16_t port_;
    std::uint16_t otherNamePort_;
    std::uint16_t otherRootPort_;
    std::uint16_t switchingPort_;
    std::uint16_t closedPort_;
    std::uint16_t controlPort_;
};

// "https://host:port" of an address.
[[nodiscard]] std::string OriginOf(const Remote::BaseAddress& address);

// True when this process runs under Wine rather than Windows.
[[nodiscard]] bool RunsUnderWine();

} // namespace Korvane::Pallox::Tests
