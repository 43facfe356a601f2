#include "remote/windows/ServerCertificateProbe.h"

#include "platform/win32/ScopeGuard.h"
#include "remote/HttpRequestException.h"
#include "remote/windows/SchannelMethods.h"
#include "remote/windows/SocketConnection.h"

#include <string>
#include <vector>

namespace Korvane::Pallox::Remote {

namespace {

using Schannel = SchannelMethods;

constexpr DWORD ContextRequirements = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                      ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;
// A server that sends more than this has not been finishing a handshake.
constexpr std::size_t MaxHandshakeBytes = 1U << 20U;

// Sends what the security package gave to send, and frees it.
void SendToken(SocketConnection& connection, const SecBuffer& token) {
    const Platform::Win32::ScopeGuard free([&token] {
        if (token.pvBuffer != nullptr) {
            Schannel::FreeContextBuffer(token.pvBuffer);
        }
    });
    if (token.pvBuffer != nullptr && token.cbBuffer != 0) {
        connection.SendAll({static_cast<const std::uint8_t*>(token.pvBuffer), token.cbBuffer});
    }
}

void FreeCredentials(CredHandle* credentials) noexcept {
    Schannel::FreeCredentialsHandle(credentials);
}
void DeleteContext(CtxtHandle* context) noexcept {
    Schannel::DeleteSecurityContext(context);
}
// The package's handles are structures; these own the one each points at.
using CredentialsOwner = Platform::Win32::UniqueHandle<Platform::Win32::HandleTraits<CredHandle*, &FreeCredentials>>;
using ContextOwner = Platform::Win32::UniqueHandle<Platform::Win32::HandleTraits<CtxtHandle*, &DeleteContext>>;

class ClientHandshake {
public:
    ClientHandshake(const HttpOrigin& origin, const RequestBounds& bounds)
        : bounds_(bounds), target_(origin.Host.begin(), origin.Host.end()),
          connection_(origin.Host, origin.Port, bounds) {
        SCHANNEL_CRED settings{};
        settings.dwVersion = SCHANNEL_CRED_VERSION;
        // The caller judges the certificate, against roots of its own.
        settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
        std::wstring package = UNISP_NAME_W;
        TimeStamp expiry{};
        Platform::Win32::ThrowIfFailed(Schannel::AcquireCredentialsHandleW(nullptr, package.data(),
                                                                           SECPKG_CRED_OUTBOUND, nullptr, &settings,
                                                                           nullptr, nullptr, &credentials_, &expiry),
                                       "AcquireCredentialsHandleW", bounds_.Failures);
        credentialsOwner_.reset(&credentials_);
    }
    // The owners point into the object itself.
    ClientHandshake(const ClientHandshake&) = delete;
    ClientHandshake& operator=(const ClientHandshake&) = delete;
    ClientHandshake(ClientHandshake&&) = delete;
    ClientHandshake& operator=(ClientHandshake&&) = delete;
    ~ClientHandshake() = default;

    // Runs the handshake to its end.
    void Complete() {
        std::vector<std::uint8_t> received;
        while (true) {
            SecBuffer input[2] = {{static_cast<unsigned long>(received.size()), SECBUFFER_TOKEN, received.data()},
                                  {0, SECBUFFER_EMPTY, nullptr}};
            SecBufferDesc inputs{SECBUFFER_VERSION, 2, input};
            if (bounds_.MillisecondsLeft() == 0) {
                bounds_.Failures.TimedOut(WSAETIMEDOUT);
            }
            const SECURITY_STATUS status = Step(contextOwner_ ? &inputs : nullptr);
            if (status == SEC_E_OK) {
                return;
            }
            if (status == SEC_I_INCOMPLETE_CREDENTIALS) {
                // The server asks for a client certificate: the handshake goes on without one, on the same input.
                continue;
            }
            if (status == SEC_I_CONTINUE_NEEDED) {
                // What the package did not read belongs to the next message.
                received.erase(received.begin(), input[1].BufferType == SECBUFFER_EXTRA
                                                     ? received.end() - input[1].cbBuffer
                                                     : received.end());
                if (!received.empty()) {
                    continue;
                }
            } else if (status != SEC_E_INCOMPLETE_MESSAGE) {
                Platform::Win32::ThrowIfFailed(status, "InitializeSecurityContextW", bounds_.Failures);
                bounds_.Failures.Failed(static_cast<DWORD>(status));
            }
            if (received.size() > MaxHandshakeBytes || !connection_.Receive(received)) {
                bounds_.Failures.Failed(WSAECONNRESET);
            }
        }
    }

    [[nodiscard]] Platform::Win32::UniqueCertContext ServerCertificate() {
        Platform::Win32::UniqueCertContext certificate;
        Platform::Win32::ThrowIfFailed(
            Schannel::QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, certificate.put()),
            "QueryContextAttributesW", bounds_.Failures);
        return certificate;
    }

    // Tells the server the connection ends (TLS close_notify), so that it does not wait for a request.
    void Close() {
        DWORD shutdown = SCHANNEL_SHUTDOWN;
        SecBuffer token{sizeof shutdown, SECBUFFER_TOKEN, &shutdown};
        SecBufferDesc tokens{SECBUFFER_VERSION, 1, &token};
        if (Schannel::ApplyControlToken(&context_, &tokens) == SEC_E_OK) {
            (void)Step(nullptr);
        }
    }

private:
    // One call of the package, whose output goes to the server at once.
    SECURITY_STATUS Step(SecBufferDesc* inputs) {
        SecBuffer output{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outputs{SECBUFFER_VERSION, 1, &output};
        DWORD attributes = 0;
        TimeStamp expiry{};
        const SECURITY_STATUS status = Schannel::InitializeSecurityContextW(
            &credentials_, contextOwner_ ? &context_ : nullptr, target_.data(), ContextRequirements, 0, 0, inputs, 0,
            &context_, &outputs, &attributes, &expiry);
        if (!contextOwner_ && status >= 0) {
            contextOwner_.reset(&context_);
        }
        SendToken(connection_, output);
        return status;
    }

    const RequestBounds& bounds_;
    std::wstring target_;
    SocketConnection connection_;
    CredHandle credentials_{};
    CtxtHandle context_{};
    CredentialsOwner credentialsOwner_;
    ContextOwner contextOwner_;
};

} // namespace

Platform::Win32::UniqueCertContext PresentedServerCertificate(const HttpOrigin& origin, const RequestBounds& bounds) {
    ClientHandshake handshake(origin, bounds);
    handshake.Complete();
    Platform::Win32::UniqueCertContext certificate = handshake.ServerCertificate();
    try {
        handshake.Close();
    } catch (const Remote::HttpRequestException&) {
        // The certificate is what was wanted; a server that has gone by now changes nothing.
    }
    return certificate;
}

} // namespace Korvane::Pallox::Remote
