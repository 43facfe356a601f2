#include "core/protocol/PalloxJsonContext.h"

#include "core/json/StrictJsonReader.h"
#include "core/protocol/JsonMessageReader.h"
#include "core/protocol/JsonMessageWriter.h"

namespace Korvane::Pallox::Core::Protocol {

const PalloxJsonContext& PalloxJsonContext::Default() {
    static const PalloxJsonContext instance;
    return instance;
}

std::optional<RequestEnvelope> PalloxJsonContext::ReadRequestEnvelope(std::span<const std::uint8_t> payload) const {
    return Protocol::ReadRequestEnvelope(Json::ParseStrictJson(payload));
}

std::optional<CommonArguments> PalloxJsonContext::ReadCommonArguments(const JsonElement& arguments) const {
    return Protocol::ReadCommonArguments(arguments);
}

std::optional<SignArguments> PalloxJsonContext::ReadSignArguments(const JsonElement& arguments) const {
    return Protocol::ReadSignArguments(arguments);
}

std::vector<std::uint8_t> PalloxJsonContext::Write(const StatusResult& status) const {
    return WriteJson(status);
}

std::vector<std::uint8_t> PalloxJsonContext::Write(const CertificateListResult& list) const {
    return WriteJson(list);
}

std::vector<std::uint8_t> PalloxJsonContext::Write(const SignResult& result) const {
    return WriteJson(result);
}

std::vector<std::uint8_t> PalloxJsonContext::Write(const ErrorResponse& error) const {
    return WriteJson(error);
}

} // namespace Korvane::Pallox::Core::Protocol
