/*
 * Builds the help text from a table of lines. The first call of HelpText joins them, and later
 * calls return a reference to the same static text, which C++ lets only one thread initialise.
 */
#include "app/CliApp.h"

#include <array>

namespace Korvane::Pallox::App {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

// The count has to match: a seventeenth line does not compile, while a missing one leaves an empty
// view at the end and so a trailing CR LF. The two install literals have no comma between them and
// form one line.
constexpr std::array<TextView, 16> HelpLines{
    u"korvane-pallox — assinatura com o certificado digital do próprio signatário (QRV)",
    u"",
    u"Sem argumentos (ou com os que o browser passa): host de native messaging pt.korvane.pallox.",
    u"",
    u"Comandos:",
    u"  version [--verbose]",
    u"  list [--all] [--p12 FICHEIRO [--password-file F]]",
    u"  sign (--link URL | --document-id N [--base-url URL]) [--code CÓDIGO | env KORVANE_SIGN_CODE]",
    u"       (--p12 FICHEIRO [--password-file F] | --thumbprint SHA1)",
    u"       [--leaf-only (omissão) | --full-chain] [--yes] [--ca-file PEM] [--timeout S] [--check] [--lang pt|en]",
    u"  install   [--chrome-extension-id ID]... [--edge-extension-id ID]... [--firefox-extension-id ID]... "
    u"[--host-path EXE] [--dry-run]",
    u"  uninstall [--dry-run]",
    u"  manifests --out PASTA [--chrome-extension-id ID]...   (build do MSI: manifestos + fragmento WiX)",
    u"",
    u"O registo é por utilizador (HKCU no Windows; pastas do utilizador no macOS/Linux), sem administrador.",
    u"--yes só existe no CLI: o modo native messaging pede sempre a confirmação na janela nativa.",
};

} // namespace

const Text& CliApp::HelpText() {
    static const Text text = [] {
        Text joined(HelpLines.front());
        // Starts at 1 because the first line is already in joined. The break goes before each
        // further line, so 16 lines get 15 breaks and none at the end.
        for (std::size_t index = 1; index < HelpLines.size(); ++index) {
            joined += u"\r\n";
            joined += HelpLines[index];
        }
        return joined;
    }();
    return text;
}

} // namespace Korvane::Pallox::App
