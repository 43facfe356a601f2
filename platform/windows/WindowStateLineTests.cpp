/*
 * Compares whole output strings for a table of inputs, so a change of wording, spacing or digit
 * case in the diagnostic line fails here.
 */
#include "platform/windows/WindowStateLine.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

TEST(WindowStateLine, NamesOwnerStyleAndForegroundOutcome) {
    // The owner is expected in upper-case hex without padding (0x1A2BC, and 0x0 for none), the
    // style padded to eight digits (0x8 becomes 0x00000008). The last name has two non-ASCII
    // letters, each expected as two UTF-8 bytes.
    const struct {
        const char16_t* Name;
        std::uint64_t Owner;
        std::uint32_t ExStyle;
        bool Granted;
        const char* Expected;
    } cases[] = {
        {u"password", 0, 0x00040101, true,
         "korvane-pallox: janela password: dona=0x0 exstyle=0x00040101 primeiro-plano=concedido\n"},
        {u"a-assinar", 0x1A2BCULL, 0x8, false,
         "korvane-pallox: janela a-assinar: dona=0x1A2BC exstyle=0x00000008 primeiro-plano=recusado (a piscar)\n"},
        {u"confirmacao", 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFF, true,
         "korvane-pallox: janela confirmacao: dona=0xFFFFFFFFFFFFFFFF exstyle=0xFFFFFFFF primeiro-plano=concedido\n"},
        {u"confirma\u00e7\u00e3o", 0, 0, false,
         "korvane-pallox: janela confirma\xc3\xa7\xc3\xa3o: dona=0x0 exstyle=0x00000000 primeiro-plano=recusado "
         "(a piscar)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowStateLine::Format(c.Name, c.Owner, c.ExStyle, c.Granted), c.Expected);
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
