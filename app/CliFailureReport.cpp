/*
 * Turns a stored exception into the lines the user sees and an exit code. ReportCommandFailure
 * rethrows the pointer and lets the catch clauses sort it by type; what none of them matches is
 * reported with its type name from ShortTypeName and its message. The pointer must hold an
 * exception, because rethrowing a null one is undefined.
 */
#include "app/CliFailureReport.h"

#include "app/MessageText.h"
#include "cli/CliUsageException.h"
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/FailureDescription.h"
#include "remote/HttpRequestException.h"
#include "remote/SignApiException.h"

#include <filesystem>
#include <ios>

namespace Korvane::Pallox::App {

namespace {

int Report(Cli::ITextWriter& error, const std::string& line, int exitCode) {
    error.WriteLine(TextFromMessage(line));
    return exitCode;
}

} // namespace

std::string ShortTypeName(const std::exception_ptr& failure) {
    std::string name = Core::Host::FailureTypeName(failure);
    // The library's inline-namespace tags ("failure[abi:cxx11]") are no part of the name a user reads.
    for (auto tag = name.find("[abi:"); tag != std::string::npos; tag = name.find("[abi:", tag)) {
        const auto end = name.find(']', tag);
        // In "failure[abi:cxx11]" tag is 7 and end is 17, so 11 characters go and "failure" is
        // left. Without a closing bracket the rest of the name is cut. The next search starts at
        // tag again, where the text after the bracket now stands.
        name.erase(tag, end == std::string::npos ? std::string::npos : end - tag + 1);
    }
    return name;
}

int ReportCommandFailure(const std::exception_ptr& failure, Cli::ITextWriter& error) {
    // The first matching clause wins, so a clause for a base class has to stand below those for
    // its derived types. Both filesystem_error and std::ios_base::failure are std::system_error,
    // for example, and a clause for that type above them would take both.
    try {
        std::rethrow_exception(failure);
    } catch (const Cli::CliUsageException& usage) {
        error.WriteLine(TextFromMessage("ERRO: " + usage.Message()));
        error.WriteLine(u"Use «korvane-pallox help».");
        return 2;
    } catch (const Core::Base::PalloxException& refusal) {
        return Report(error, "ERRO: " + refusal.Code() + ": " + refusal.Message(), 1);
    } catch (const Remote::SignApiException& api) {
        return Report(error, "ERRO: " + api.Message(), 1);
    } catch (const Remote::HttpRequestException& network) {
        return Report(error, "ERRO de rede: " + network.Message(), 1);
    } catch (const Core::Base::IOException& io) {
        return Report(error, std::string("ERRO: ") + io.what(), 1);
    } catch (const std::filesystem::filesystem_error& io) {
        return Report(error, std::string("ERRO: ") + io.what(), 1);
    } catch (const std::ios_base::failure& io) {
        return Report(error, std::string("ERRO: ") + io.what(), 1);
    } catch (...) {
        return Report(error, "ERRO inesperado (" + ShortTypeName(failure) + "): " + Core::Host::FailureMessage(failure),
                      1);
    }
}

} // namespace Korvane::Pallox::App
