/*
 * Runs CliApp with fake handlers and string writers and compares exit code, output and error text.
 * The fixture offers two handler sets: Recording notes each call in calls_ and returns a chosen
 * code, Failing writes a line and throws a chosen exception. Run puts a set into a fresh CliApp
 * with fresh writers, so within a test only calls_ carries over from one run to the next. The last
 * tests call ShortTypeName directly and use an error writer that throws.
 */
#include "app/CliApp.h"
#include "app/CliFailureReport.h"
#include "cli/CliUsageException.h"
#include "cli/testing/StringTextWriter.h"
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/OriginPolicy.h"
#include "core/protocol/PalloxProtocol.h"
#include "remote/HttpRequestException.h"
#include "remote/SignApiException.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Korvane::Pallox::App {
namespace {

using Cli::Testing::StringTextWriter;
using Core::Base::Text;

// What a handler saw of its call.
struct Call {
    Text Command;
    std::vector<Text> Args;
    bool Uninstall = false;
    // The default is the opposite of what the sign check expects, so that check fails if the
    // token's answer was not stored.
    bool StopPossible = true;
};

// Holds its own copies of the written text, because the writers in Run are gone once it returns.
struct Outcome {
    int ExitCode;
    Text Output;
    Text Error;
};

class CliAppTest : public ::testing::Test {
protected:
    // The lambdas capture this, so the returned set must not outlive the fixture. All four
    // commands return the same exitCode, and only list writes a line.
    CommandHandlers Recording(int exitCode = 0) {
        CommandHandlers handlers;
        handlers.List = [this, exitCode](const auto& args, Cli::ITextWriter& out) {
            calls_.push_back({u"list", args});
            out.WriteLine(u"listed");
            return exitCode;
        };
        handlers.Install = [this, exitCode](const auto& args, Cli::ITextWriter&, bool uninstall) {
            calls_.push_back({u"install", args, uninstall});
            return exitCode;
        };
        handlers.Manifests = [this, exitCode](const auto& args, Cli::ITextWriter&) {
            calls_.push_back({u"manifests", args});
            return exitCode;
        };
        handlers.Sign = [this, exitCode](const auto& args, Cli::ITextWriter&, const std::stop_token& stopToken) {
            // The false fills Uninstall so that the fourth value lands in StopPossible.
            calls_.push_back({u"sign", args, false, stopToken.stop_possible()});
            return exitCode;
        };
        handlers.HasTaskDialog = [] {
            return true;
        };
        return handlers;
    }

    static Outcome Run(CommandHandlers handlers, const std::vector<Text>& args) {
        StringTextWriter output;
        StringTextWriter error;
        // CliApp keeps references to both writers. They are declared first and outlive this
        // temporary, which ends with the statement.
        const int exitCode = CliApp(std::move(handlers), output, error).RunAsync(args);
        return {exitCode, output.Written(), error.Written()};
    }

    // A handler that writes a line and then fails with this error.
    static CommandHandlers Failing(const std::exception_ptr& failure) {
        CommandHandlers handlers;
        // The body has no return statement, so without -> int the lambda would return void and
        // would not fit the std::function<int(...)> it is assigned to.
        handlers.List = [failure](const auto&, Cli::ITextWriter& out) -> int {
            out.WriteLine(u"partial");
            std::rethrow_exception(failure);
        };
        return handlers;
    }

    // Calls in the order they were made. GoogleTest builds a new fixture for each test, so it
    // starts empty.
    std::vector<Call> calls_;
};

// The version number comes from PalloxProtocol, while the protocol id and the channel prod are
// spelled out, so a build for another channel needs other expectations here.
Text VersionLine() {
    return u"korvane-pallox " + Core::Protocol::PalloxProtocol::Version() + u" (korvane-pallox/1) prod\r\n";
}

TEST_F(CliAppTest, HandsEachCommandTheArgumentsAfterItsWord) {
    // 7, and 3 further down, are codes that ReportCommandFailure does not return, so seeing them
    // shows that the handler's own result comes back unchanged.
    EXPECT_EQ(Run(Recording(7), {u"list", u"--all", u"x"}).ExitCode, 7);
    EXPECT_EQ(Run(Recording(), {u"install", u"--dry-run"}).ExitCode, 0);
    EXPECT_EQ(Run(Recording(), {u"uninstall"}).ExitCode, 0);
    EXPECT_EQ(Run(Recording(3), {u"manifests", u"--out", u"d"}).ExitCode, 3);
    EXPECT_EQ(Run(Recording(), {u"sign", u"--yes"}).ExitCode, 0);
    // ASSERT ends the test here when a call is missing, before the indexing below reads past the
    // vector. Index n is the n-th run above, counted from 0.
    ASSERT_EQ(calls_.size(), 5U);
    EXPECT_EQ(calls_[0].Command, u"list");
    EXPECT_EQ(calls_[0].Args, (std::vector<Text>{u"--all", u"x"}));
    EXPECT_FALSE(calls_[1].Uninstall);
    EXPECT_EQ(calls_[1].Args, std::vector<Text>{u"--dry-run"});
    EXPECT_TRUE(calls_[2].Uninstall);
    EXPECT_TRUE(calls_[2].Args.empty());
    EXPECT_EQ(calls_[3].Args, (std::vector<Text>{u"--out", u"d"}));
    // The command line is never cancelled.
    EXPECT_FALSE(calls_[4].StopPossible);
}

TEST_F(CliAppTest, HelpAndItsSynonymsPrintTheHelpTextWhateverFollows) {
    // The -h case carries an unknown option on purpose: the help branch never parses what follows
    // the word.
    for (const auto& args : std::vector<std::vector<Text>>{{u"help"}, {u"--help"}, {u"-h", u"--bogus", u"x"}}) {
        const Outcome outcome = Run(Recording(), args);
        EXPECT_EQ(outcome.ExitCode, 0);
        // HelpText has no line end of its own; the CR LF comes from WriteLine.
        EXPECT_EQ(outcome.Output, CliApp::HelpText() + u"\r\n");
        EXPECT_EQ(outcome.Error, u"");
    }
    EXPECT_TRUE(calls_.empty());
}

// The text is repeated here in full rather than built from the help lines, so each change of
// wording has to be made in both places. Neighbouring literals without \r\n between them form one
// output line, as with the --lang choices.
TEST_F(CliAppTest, HelpTextIsExact) {
    EXPECT_EQ(
        CliApp::HelpText(),
        u"korvane-pallox — assinatura com o certificado digital do próprio signatário (QRV)\r\n"
        u"\r\n"
        u"Sem argumentos (ou com os que o browser passa): host de native messaging pt.korvane.pallox.\r\n"
        u"\r\n"
        u"Comandos:\r\n"
        u"  version [--verbose]\r\n"
        u"  list [--all] [--p12 FICHEIRO [--password-file F]]\r\n"
        u"  sign (--link URL | --document-id N [--base-url URL]) [--code CÓDIGO | env KORVANE_SIGN_CODE]\r\n"
        u"       (--p12 FICHEIRO [--password-file F] | --thumbprint SHA1)\r\n"
        u"       [--leaf-only (omissão) | --full-chain] [--yes] [--ca-file PEM] [--timeout S] [--check] [--lang "
        u"pt|en]\r\n"
        u"  install   [--chrome-extension-id ID]... [--edge-extension-id ID]... [--firefox-extension-id ID]... "
        u"[--host-path EXE] [--dry-run]\r\n"
        u"  uninstall [--dry-run]\r\n"
        u"  manifests --out PASTA [--chrome-extension-id ID]...   (build do MSI: manifestos + fragmento WiX)\r\n"
        u"\r\n"
        u"O registo é por utilizador (HKCU no Windows; pastas do utilizador no macOS/Linux), sem administrador.\r\n"
        u"--yes só existe no CLI: o modo native messaging pede sempre a confirmação na janela nativa.");
}

TEST_F(CliAppTest, VersionAloneIsOneLine) {
    for (const auto& args : std::vector<std::vector<Text>>{{u"version"}, {u"--version"}}) {
        const Outcome outcome = Run(Recording(), args);
        EXPECT_EQ(outcome.ExitCode, 0);
        EXPECT_EQ(outcome.Output, VersionLine());
        EXPECT_EQ(outcome.Error, u"");
    }
}

// The flag given twice still prints the block once. The task dialog answer is the only part that
// changes with the handlers, so both runs share the text before it.
TEST_F(CliAppTest, VerboseVersionNamesTheBuildOncePerFlag) {
    Text origins;
    for (const Text& origin : Core::Host::OriginPolicy::Production()) {
        // The blank goes before each origin but the first: a and b become "a b", with nothing at
        // the end.
        origins += (origins.empty() ? u"" : u" ") + origin;
    }
    // Ends just before sim or não, which the checks below append. The NENHUMA line holds only for
    // a build whose StoreExtensionIds is empty.
    const Text expected = VersionLine() +
                          u"build: release\r\n"
                          u"canal: prod\r\n"
                          u"host: pt.korvane.pallox\r\n"
                          u"extensões Chrome/Edge autorizadas: NENHUMA (build de produção sem IDs das lojas)\r\n"
                          u"origens: " +
                          origins + u"\r\ncomctl32 v6 (TaskDialogIndirect): ";
    auto withoutTaskDialog = Recording();
    withoutTaskDialog.HasTaskDialog = [] {
        return false;
    };
    EXPECT_EQ(Run(Recording(), {u"version", u"--verbose", u"--verbose"}).Output, expected + u"sim\r\n");
    EXPECT_EQ(Run(withoutTaskDialog, {u"--version", u"--verbose"}).Output, expected + u"não\r\n");
}

TEST_F(CliAppTest, ABadVersionOptionWritesNothingButTheUsageError) {
    struct Case {
        std::vector<Text> Args;
        Text Message;
    };
    // All of these are refused before Version writes its first line, hence the empty output and
    // code 2. An empty value after = still counts as a value, option names are case-sensitive, and
    // a bare -- is an unknown option rather than an end-of-options mark.
    const Case cases[] = {
        {{u"version", u"--verbose=1"}, u"--verbose não leva valor"},
        {{u"version", u"--verbose="}, u"--verbose não leva valor"},
        {{u"version", u"now"}, u"argumento inesperado: now"},
        {{u"--version", u"--Verbose"}, u"opção desconhecida: --Verbose"},
        {{u"version", u"--verbose", u"--"}, u"opção desconhecida: --"},
    };
    for (const Case& test : cases) {
        const Outcome outcome = Run(Recording(), test.Args);
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_EQ(outcome.Output, u"");
        EXPECT_EQ(outcome.Error, u"ERRO: " + test.Message + u"\r\nUse «korvane-pallox help».\r\n");
    }
}

TEST_F(CliAppTest, TurnsEachKindOfFailureIntoItsLinesAndExitCode) {
    // A type local to the test that matches no typed catch clause in ReportCommandFailure, so it
    // takes the catch-all. The expected name shows that the enclosing scopes are dropped too.
    struct LocalFailure : std::logic_error {
        LocalFailure() : std::logic_error("sem acesso") {}
    };
    struct Case {
        std::exception_ptr Failure;
        Text Error;
        int ExitCode;
    };
    // The standard leaves the exact what() text of this exception to the library, so the expected
    // line below is built from denied.what() instead of being spelled out.
    const std::filesystem::filesystem_error denied("cannot open", std::filesystem::path("a.p12"),
                                                   std::make_error_code(std::errc::permission_denied));
    // One entry for each catch clause, with four for the catch-all or near it: a null argument and
    // LocalFailure are unexpected errors with type and message, and the thrown int has a type name
    // but an empty message.
    const Case cases[] = {
        {std::make_exception_ptr(Cli::CliUsageException("--out precisa de um valor")),
         u"ERRO: --out precisa de um valor\r\nUse «korvane-pallox help».\r\n", 2},
        {std::make_exception_ptr(Core::Base::PalloxException("ERR_WRONG_PASSWORD", "password errada")),
         u"ERRO: ERR_WRONG_PASSWORD: password errada\r\n", 1},
        {std::make_exception_ptr(Remote::SignApiException("o pedido expirou")), u"ERRO: o pedido expirou\r\n", 1},
        {std::make_exception_ptr(Remote::HttpRequestException("ligação recusada", 12029)),
         u"ERRO de rede: ligação recusada\r\n", 1},
        {std::make_exception_ptr(Core::Base::IOException("The pipe has been ended.")),
         u"ERRO: The pipe has been ended.\r\n", 1},
        {std::make_exception_ptr(denied), u"ERRO: " + Core::Base::Utf16FromUtf8(denied.what()) + u"\r\n", 1},
        {std::make_exception_ptr(Core::Base::ArgumentNullException("request")),
         u"ERRO inesperado (ArgumentNullException): Value cannot be null. (Parameter 'request')\r\n", 1},
        {std::make_exception_ptr(LocalFailure()), u"ERRO inesperado (LocalFailure): sem acesso\r\n", 1},
        {std::make_exception_ptr(std::ios_base::failure("bad read")), u"ERRO: bad read", 1},
        {std::make_exception_ptr(7), u"ERRO inesperado (int): \r\n", 1},
    };
    for (const Case& test : cases) {
        const Outcome outcome = Run(Failing(test.Failure), {u"list"});
        EXPECT_EQ(outcome.ExitCode, test.ExitCode);
        // What the handler wrote before it failed stays.
        EXPECT_EQ(outcome.Output, u"partial\r\n");
        // Only the start is compared because the library may add its own error text to
        // std::ios_base::failure after "bad read". The other entries give the whole line up to CR
        // LF.
        EXPECT_TRUE(outcome.Error.starts_with(test.Error)) << Core::Base::Utf8FromUtf16(outcome.Error);
    }
}

TEST_F(CliAppTest, ACommandWithoutHandlerIsAnUnexpectedError) {
    // Every handler is empty, so Plugged throws inside the try block of RunAsync.
    // CommandUnavailableException has no catch clause of its own and is reported by the catch-all
    // with its type name.
    const Outcome outcome = Run(CommandHandlers{}, {u"manifests", u"--out", u"d"});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Error,
              u"ERRO inesperado (CommandUnavailableException): o comando manifests não está disponível neste "
              u"executável\r\n");
}

TEST_F(CliAppTest, AMessageThatIsNotUtf8IsReportedWithReplacementCharacters) {
    // The byte E9 starts a sequence that the blank breaks off, which gives one replacement
    // character. C3 A1 decodes to á, and the cut-off F0 9F at the end gives one replacement
    // character per byte, so two.
    const Outcome outcome = Run(
        Failing(std::make_exception_ptr(Core::Base::IOException("caminho \xE9 inv\xC3\xA1lido\xF0\x9F"))), {u"list"});
    EXPECT_EQ(outcome.Error, u"ERRO: caminho \uFFFD inválido\uFFFD\uFFFD\r\n");
}

TEST(CliFailureReport, ShortTypeNamesCarryNoNamespaceOrAbiTag) {
    // This standard type can carry an ABI tag, depending on the library; the second one sits in
    // the project's nested namespaces.
    EXPECT_EQ(ShortTypeName(std::make_exception_ptr(std::ios_base::failure("x"))), "failure");
    EXPECT_EQ(ShortTypeName(std::make_exception_ptr(Remote::SignApiException("x"))), "SignApiException");
}

// A failure while the error lines are written ends the run with that failure.
TEST(CliFailureReport, AFailingErrorStreamIsNotCaught) {
    // Only Write is overridden. The reporter calls WriteLine, so the test relies on the inherited
    // WriteLine reaching this method.
    struct BrokenWriter final : Cli::ITextWriter {
        void Write(Core::Base::TextView) override { throw Core::Base::IOException("stderr closed"); }
    } broken;
    StringTextWriter output;
    CliApp app(CommandHandlers{}, output, broken);
    // Two failures happen in turn: list has no handler, and reporting that throws again. The
    // caller gets the second one, the writer's IOException.
    EXPECT_THROW((void)app.RunAsync({u"list"}), Core::Base::IOException);
}

} // namespace
} // namespace Korvane::Pallox::App
