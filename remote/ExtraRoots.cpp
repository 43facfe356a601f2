#include "remote/ExtraRoots.h"

#include "cli/PathText.h"
#include "core/base/ArgumentErrors.h"
#include "remote/Environment.h"
#include "remote/PemCertificates.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

std::string ReadWholeFile(const Core::Base::Text& path) {
    const std::filesystem::path file = Cli::PathFromText(path);
    std::error_code error;
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open() || !std::filesystem::is_regular_file(file, error)) {
        throw Core::Base::IOException("não foi possível ler o ficheiro de certificados '" +
                                      Core::Base::Utf8FromUtf16(path) + "'");
    }
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace

std::optional<std::vector<CertificateBytes>> LoadExtraRoots(const std::optional<Core::Base::Text>& caFile) {
    const std::optional<Core::Base::Text> path = caFile ? caFile : EnvironmentVariable(u"SSL_CERT_FILE");
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return ReadPemCertificates(ReadWholeFile(*path));
}

} // namespace Korvane::Pallox::Remote
