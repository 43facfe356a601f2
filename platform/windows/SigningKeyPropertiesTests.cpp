/*
 * Pins the exact bytes and digits that SigningKeyProperties produces, using literal expectations
 * so that a change of layout shows up here without a window or a key provider.
 */
#include "platform/windows/SigningKeyProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(SigningKeyProperties, UseContextIsUtf16LittleEndianWithOneNul) {
    EXPECT_THAT(SigningKeyProperties::UseContextBytes(u""), ElementsAre(0, 0));
    // The last character lies outside the 16-bit range and takes two units, D83D and DD11, each
    // stored low byte first.
    EXPECT_THAT(SigningKeyProperties::UseContextBytes(u"a\u2014\U0001F511"),
                ElementsAre('a', 0, 0x14, 0x20, 0x3D, 0xD8, 0x11, 0xDD, 0, 0));
    const Core::Base::Text context = u"Korvane Varirovarove \u2014 assinatura pedida por https://a.example";
    EXPECT_EQ(SigningKeyProperties::UseContextBytes(context).size(), 2 * context.size() + 2);
}

TEST(SigningKeyProperties, WindowHandleIsEightBytesLittleEndian) {
    EXPECT_THAT(SigningKeyProperties::WindowHandleBytes(0x0102030405060708ULL),
                ElementsAreArray({8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(SigningKeyProperties, RefusalShowsTheHresultAsEightUpperCaseDigits) {
    // The first value does not fit a positive int32_t, hence its cast; 0x57 checks the leading
    // zeros, and -1 that a negative value keeps to eight digits.
    const struct {
        std::int32_t HResult;
        const char* Expected;
    } cases[] = {
        {static_cast<std::int32_t>(0x80090029), "(0x80090029)"},
        {0x57, "(0x00000057)"},
        {-1, "(0xFFFFFFFF)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SigningKeyProperties::RefusedLine(c.HResult),
                  std::string("korvane-pallox: o fornecedor da chave recusou a janela-dona ") + c.Expected + ".\n");
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
